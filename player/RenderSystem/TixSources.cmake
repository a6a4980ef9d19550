# Tiled images: the ".tal" banks, the tiling database, the batch cache and
# the Tix_ functions.
target_sources(RenderSystem PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TiTextureInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TiTilingTextureBank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TilingMapFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TixGcCacheManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Tix.cpp
)
