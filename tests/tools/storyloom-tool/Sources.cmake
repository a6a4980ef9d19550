# The tool's own command line; the test runs the built storyloom-tool.
target_sources(foundation_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ToolCommandTest.cpp)
target_compile_definitions(foundation_tests PRIVATE STORYLOOM_TOOL_PATH="$<TARGET_FILE:storyloom-tool>"
  LARKSPUR_TOOL_PATH="$<TARGET_FILE:larkspur-tool>")
add_dependencies(foundation_tests storyloom-tool larkspur-tool)
# "title check" over the sample titles and damaged copies of one.
target_sources(foundation_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TitleCheckTest.cpp)
target_link_libraries(foundation_tests PRIVATE ZLIB::ZLIB)
# "game check" over the sample titles and copies with one fault in a game.
target_sources(foundation_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GameCheckTest.cpp)
target_compile_definitions(foundation_tests PRIVATE SAMPLES_DIR="${CMAKE_SOURCE_DIR}/samples"
  SAMPLE_TITLE="${CMAKE_SOURCE_DIR}/samples/TheLanternFox" GUIDE="${CMAKE_SOURCE_DIR}/docs/authoring.md"
  PARTS_ALONE="${CMAKE_SOURCE_DIR}/tests/fixtures/PartsAlone")
