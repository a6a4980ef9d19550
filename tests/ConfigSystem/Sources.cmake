# The configuration tree; the command test runs the built storyloom-tool.
target_sources(foundation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ConfigBinaryReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigXmlReaderTest.cpp
)
target_compile_definitions(foundation_tests PRIVATE STORYLOOM_TOOL_PATH="$<TARGET_FILE:storyloom-tool>")
add_dependencies(foundation_tests storyloom-tool)
