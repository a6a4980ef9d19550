# The save-file container; the command test runs the built storyloom-tool.
target_sources(foundation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BinaryAccessTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerProfileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveCommandsTest.cpp
)
target_compile_definitions(foundation_tests PRIVATE STORYLOOM_TOOL_PATH="$<TARGET_FILE:storyloom-tool>")
add_dependencies(foundation_tests storyloom-tool)
