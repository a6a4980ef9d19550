#pragma once
#include <vector>

#include "FontFixture.h"

// The test font's picture: 'A' is an 8 x 10 red block at (8, 8), 'B' a 4 x 4
// green block at (16, 0), everything else blue; and the metrics to match.
inline std::vector<unsigned char> FontTexturePixels() {
  const unsigned n = FontFixture::kTextureSize;
  std::vector<unsigned char> rgb(n * n * 3);
  for (unsigned y = 0; y < n; ++y) {
    for (unsigned x = 0; x < n; ++x) {
      unsigned char* p = &rgb[(y * n + x) * 3];
      const bool a = x >= 8 && x < 16 && y >= 8 && y < 18;
      const bool b = x >= 16 && x < 20 && y < 4;
      p[0] = a ? 255 : 0;
      p[1] = b ? 255 : 0;
      p[2] = a || b ? 0 : 255;
    }
  }
  return rgb;
}

// Spacing 1, line height 20, space advance 5; 'A' advances 9 and sits 1
// right and 2 down of the pen, 'B' advances 4 with no offset.
inline FontFileBytes TestFont() {
  FontFileBytes font;
  font.spacing = 1;
  font.lineHeight = 20;
  font.glyphs[' '].advance = 5;
  font.glyphs['A'] = {8, 8, 8, 10, 1, 2, 9};
  font.glyphs['B'] = {16, 0, 4, 4, 0, 0, 4};
  return font;
}
