# Tests of the tiled images: banks, the tiling database, drawing and hit tests.
target_sources(render_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TixTest.cpp
)
target_include_directories(render_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../Base)
