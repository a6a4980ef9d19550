target_sources(widget_presentation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/YGUIRawImageTest.cpp
)
