# Tests of the textures, image decoders, UDI container and image data cache.
target_sources(render_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GLTextureManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageCacheTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageDecodersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UDImageTest.cpp
)
# ScopedTempFolder.h of the foundation's tests; the libraries make fixtures.
target_include_directories(render_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../Base)
target_link_libraries(render_tests PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
