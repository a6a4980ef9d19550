# Sprites: the shared sprite data and its manager, the animation controller
# and the sprite instances; key sounds go to the sound system through the
# calls it fills in (AnimationSounds).
target_sources(RenderSystem PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedModel2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedModel2DLit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedSpriteData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedSpriteDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationSounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteAtlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteInstanceCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteTrace.cpp
)
