#pragma once
#include <GLES/gl.h>

#include <cstdint>
#include <vector>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"

// The one GL context of the widget's drawing tests, made on first use and
// torn down after the last test (with the batcher and texture manager, which
// free GL objects, when a test left them).
Morvanta::Zuli::ZuliOpenGLConfig& WidgetTestGL();

// Black screen, full viewport, pixel projection with (0, 0) at the top left,
// white colour, modulate, no blending.
void BeginWidgetTestFrame();

struct WidgetRgba {
  int r, g, b, a;
};

// The picture read back after everything drawn so far.
class WidgetFrame {
 public:
  WidgetFrame();
  WidgetRgba at(int x, int y) const;

 private:
  std::vector<uint8_t> mRgba;
};

#define EXPECT_WIDGET_RGB(frame, x, y, R, G, B)                              \
  do {                                                                       \
    const WidgetRgba px_ = (frame).at((x), (y));                             \
    EXPECT_NEAR(px_.r, (R), 2) << "red at (" << (x) << ", " << (y) << ")";   \
    EXPECT_NEAR(px_.g, (G), 2) << "green at (" << (x) << ", " << (y) << ")"; \
    EXPECT_NEAR(px_.b, (B), 2) << "blue at (" << (x) << ", " << (y) << ")";  \
  } while (0)

// Draws GL texture `texID` whole over the rectangle (x, y, w, h).
void DrawWidgetTestTexture(unsigned texID, int x, int y, int w, int h);
