target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameStateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WbLoggingTest.cpp
)
