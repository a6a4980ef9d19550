# Tests of the sprite data, the animation controller and the sprite instances.
target_sources(render_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedSpriteDataTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationControllerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedModel2DTest.cpp
)
