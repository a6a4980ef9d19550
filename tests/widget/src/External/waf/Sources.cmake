# The archive reader; the command test runs the built larkspur-tool (set up by ConfigSystem's list).
target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WafCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WafReaderTest.cpp
)
