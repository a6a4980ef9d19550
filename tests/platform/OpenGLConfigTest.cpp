/*
 * Draws with fixed-point OpenGL ES calls and reads the frame back as RGBA bytes, to check its
 * orientation and that each configuration keeps its own picture. The drawing helper takes no
 * target: it draws into the configuration that is current, which is the newest one alive.
 */
#include <GLES/gl.h>

#include <gtest/gtest.h>

#include "Morvanta/Zuli/ZuliOpenGLConfig.h"

using Morvanta::Zuli::ZuliOpenGLConfig;

namespace {

// GLfixed has 16 fraction bits, so 65536 is 1.0.
const GLfixed kOne = 65536;

void Pixel(const std::vector<uint8_t>& rgba, int x, int y, uint8_t out[3]) {
  // Four bytes a pixel, row by row: with a width of 480, (10, 10) starts at byte 19240.
  const size_t at = (static_cast<size_t>(y) * ZuliOpenGLConfig::kWidth + x) * 4;
  out[0] = rgba[at];
  out[1] = rgba[at + 1];
  out[2] = rgba[at + 2];
}

void ClearAndDrawQuad(GLfixed r, GLfixed g, GLfixed b) {
  glClearColorx(0, 0, kOne, kOne);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom 272 and top 0 make y grow downwards from the top left.
  glOrthox(0, 480 * kOne, 272 * kOne, 0, -kOne, kOne);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfixed v[] = {10 * kOne, 10 * kOne, 20 * kOne, 10 * kOne, 10 * kOne, 30 * kOne, 20 * kOne, 30 * kOne};
  glColor4x(r, g, b, kOne);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FIXED, 0, v);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisableClientState(GL_VERTEX_ARRAY);
}

TEST(OpenGLConfig, FixedPointDrawingReadsBackTopDown) {
  ZuliOpenGLConfig gl(4, 12);
  ASSERT_TRUE(gl.IsValid());
  EXPECT_EQ(ZuliOpenGLConfig::Current(), &gl);
  ClearAndDrawQuad(kOne, 0, 0);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(gl.ReadFrame(rgba));
  ASSERT_EQ(rgba.size(), 480u * 272u * 4u);
  uint8_t p[3];
  Pixel(rgba, 10, 10, p);  // (10, 10) from the top-left is inside the quad
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[2], 0);
  Pixel(rgba, 20, 30, p);  // just outside
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[2], 255);
  // In a bottom-up frame, row 260 would hold picture row 271 - 260 = 11, which is inside the red
  // quad.
  Pixel(rgba, 15, 260, p);
  EXPECT_EQ(p[2], 255) << "rows must not come out bottom-up";
}

TEST(OpenGLConfig, NewestConfigurationIsShownAndTheOlderReturns) {
  ZuliOpenGLConfig below(4, 12);
  ClearAndDrawQuad(0, kOne, 0);
  {
    ZuliOpenGLConfig above(4, 12);
    ASSERT_TRUE(above.IsValid());
    EXPECT_EQ(ZuliOpenGLConfig::Current(), &above);
    ClearAndDrawQuad(kOne, 0, 0);
  }
  ASSERT_EQ(ZuliOpenGLConfig::Current(), &below);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(below.ReadFrame(rgba));
  uint8_t p[3];
  // Both quads cover this point, so red here would be the upper configuration's picture.
  Pixel(rgba, 12, 12, p);
  EXPECT_EQ(p[1], 255) << "the lower application's picture is intact";
  EXPECT_EQ(p[0], 0);
}

}  // namespace
