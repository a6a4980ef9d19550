target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WafReaderTest.cpp
)
