target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListenerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WbWidgetInstanceTest.cpp
)
