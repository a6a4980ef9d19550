#pragma once
#include <GLES/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"

// The one GL context of the rendering tests, made by the test environment.
Morvanta::Zuli::ZuliOpenGLConfig& testGL();

struct Rgba {
  int r, g, b, a;
};

// The picture, read back after everything drawn so far.
class Frame {
 public:
  Frame() {
    glFinish();
    testGL().ReadFrame(mRgba);
  }
  // (x, y) from the top-left corner.
  Rgba at(int x, int y) const {
    const uint8_t* p = &mRgba[(static_cast<size_t>(y) * Morvanta::Zuli::ZuliOpenGLConfig::kWidth + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
  }
  const std::vector<uint8_t>& Pixels() const { return mRgba; }

 private:
  std::vector<uint8_t> mRgba;
};

// Black screen, full viewport, the 2-D pixel mode.
void beginTestFrame();
// A 2 x 2 texture of one colour, bound through the GL state port.
unsigned makeSolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// Error traces seen while the guard lives.
class ErrorTraceCapture {
 public:
  ErrorTraceCapture();
  ~ErrorTraceCapture();
  int count(const std::string& text) const;
  static std::vector<std::string> sMessages;
};

#define EXPECT_RGB(frame, x, y, R, G, B)                                     \
  do {                                                                       \
    const Rgba px_ = (frame).at((x), (y));                                   \
    EXPECT_NEAR(px_.r, (R), 2) << "red at (" << (x) << ", " << (y) << ")";   \
    EXPECT_NEAR(px_.g, (G), 2) << "green at (" << (x) << ", " << (y) << ")"; \
    EXPECT_NEAR(px_.b, (B), 2) << "blue at (" << (x) << ", " << (y) << ")";  \
  } while (0)
