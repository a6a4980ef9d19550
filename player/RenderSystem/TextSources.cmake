# Fonts and glyph atlases, text layout and drawing, the built-in font.
target_sources(RenderSystem PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/XFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XFontManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XFontText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DefaultFontData.cpp
)
target_link_libraries(RenderSystem PRIVATE Freetype::Freetype)
