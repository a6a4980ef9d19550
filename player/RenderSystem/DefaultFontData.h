#pragma once
#include "RenderSystem/XFont.h"

// The built-in default font: a prebuilt metrics block and its UDI glyph
// image, constant data of the program (generated into DefaultFontData.cpp).
extern const char kDefaultFontName[];  // "[DefaultFont]"
extern const unsigned char kDefaultFontMetrics[];
extern const unsigned kDefaultFontMetricsSize;
extern const unsigned char kDefaultFontTexture[];
extern const unsigned kDefaultFontTextureSize;

// The request that loads the built-in font from memory.
inline FontInitParam DefaultFontInitParam() {
  return FontInitParam{
      kDefaultFontName,       nullptr, nullptr, kDefaultFontMetrics, kDefaultFontMetricsSize, kDefaultFontTexture,
      kDefaultFontTextureSize};
}
