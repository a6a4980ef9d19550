/*
 * Checks that warming up the draw state leaves no trace: the screen shows the clear colour, GL
 * reports no error, and a textured quad drawn next through the batcher comes out right. That last
 * part would fail if the state port's idea of GL's state no longer matched GL.
 */
#include "RenderSystem/DrawStateWarmer.h"

#include <gtest/gtest.h>

#include "Base/Singleton.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderTestSupport.h"

namespace {

TEST(DrawStateWarmer, LeavesAClearedScreenAndTheStatePortInStepWithGL) {
  beginTestFrame();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  DrawStateWarmer::Warm();
  Frame warmed;
  EXPECT_RGB(warmed, 1, 1, 0, 0, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // A picture drawn next through the batcher shows as it would have.
  const unsigned green = makeSolidTexture(0, 255, 0);
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  batcher.begin(3);
  batcher.swapTexture(green, 0, 0.0f);
  // Corners of a square from 10 to 30 both ways, so the pixel at 20, 20 must be green and the one
  // at 40, 20 still black.
  const float xs[4] = {10, 30, 30, 10}, ys[4] = {10, 10, 30, 30}, ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    batcher.vertex2(xs[i], ys[i]);
    batcher.tex2(ss[i], ts[i]);
  }
  batcher.end();
  Frame drawn;
  EXPECT_RGB(drawn, 20, 20, 0, 255, 0);
  EXPECT_RGB(drawn, 40, 20, 0, 0, 0);
  GLPort::tglDeleteTextures(1, &green);
}

}  // namespace
