# The configuration tree; the command test runs the built larkspur-tool.
target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConfigCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigFileTest.cpp
)
target_compile_definitions(widget_recorder_tests PRIVATE LARKSPUR_TOOL_PATH="$<TARGET_FILE:larkspur-tool>")
target_include_directories(widget_recorder_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/Base)
add_dependencies(widget_recorder_tests larkspur-tool)
