target_sources(widget_presentation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/YGUIAnimationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIControlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIGridTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIMenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIRawImageTest.cpp
)
