# The spread monitor's tests: the book and spread descriptions, their twins,
# loading and opening spreads, the notification entry.
target_sources(istage_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ISSpreadLoadTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISSpreadMonitorTest.cpp
)

# The XML readers' fuzz target over a fixed corpus (the fuzzing itself is
# built with clang, tests/fuzz).
add_executable(spread_xml_corpus_tests ${CMAKE_CURRENT_LIST_DIR}/SpreadXmlCorpusTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/fuzz/SpreadXmlFuzz.cpp)
target_link_libraries(spread_xml_corpus_tests PRIVATE IStageCore GTest::gtest_main)
gtest_discover_tests(spread_xml_corpus_tests DISCOVERY_TIMEOUT 60)
# The activity flow over the activity runtime.
target_sources(istage_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SpreadMonitorActivityFlowTest.cpp)
# The reader's rules against "title check": the same lines, over damaged
# copies of The Lantern Fox and every sample.
target_sources(istage_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ISSpreadRulesTest.cpp)
target_compile_definitions(istage_core_tests PRIVATE STORYLOOM_TOOL_PATH="$<TARGET_FILE:storyloom-tool>"
  SAMPLES_DIR="${CMAKE_SOURCE_DIR}/samples" SAMPLE_TITLE="${CMAKE_SOURCE_DIR}/samples/TheLanternFox"
  PARTS_ALONE="${CMAKE_SOURCE_DIR}/tests/fixtures/PartsAlone")
add_dependencies(istage_core_tests storyloom-tool)
