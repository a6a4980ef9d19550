# Tests of the fonts, glyph atlases and text layout and drawing.
target_sources(render_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/XFontManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XFontTextTest.cpp
)
