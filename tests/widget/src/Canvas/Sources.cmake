target_sources(widget_presentation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CanvasLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MV/WbCanvasLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MV/WbCanvasRenderTest.cpp
)
