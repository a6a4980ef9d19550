target_sources(widget_presentation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioDeviceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundProjectTest.cpp
)
# The tests write and read their sound files with libsndfile; the command
# test runs the built larkspur-tool.
target_link_libraries(widget_presentation_tests PRIVATE PkgConfig::SNDFILE)
target_compile_definitions(widget_presentation_tests PRIVATE LARKSPUR_TOOL_PATH="$<TARGET_FILE:larkspur-tool>")
target_include_directories(widget_presentation_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/Base)
add_dependencies(widget_presentation_tests larkspur-tool)
