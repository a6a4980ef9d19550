target_sources(widget_presentation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageLoaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedModel2DRenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedModel2DTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedSpriteDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLTextureManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderStateStackTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetTestGL.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XFontManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XFontTextTest.cpp
)
