# Textures, image decoders, the UDI container and the image data cache.
target_sources(RenderSystem PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BMPData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DDSDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLTextureManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageDecoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImgCacheItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UDImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserDefineImage.cpp
)
