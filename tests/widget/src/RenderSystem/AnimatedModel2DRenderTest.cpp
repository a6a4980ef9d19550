/*
 * Draws coloured quads through the batch renderer and reads the pixels back to check grouping,
 * order and flushing. Quads go into a slot per texture between begin() and end(), and the slots
 * are drawn in the order in which their textures were first used. A slot or a slot table that is
 * full is drawn early, which shows in the draw count and in a message on stdout. The tests share
 * one renderer instance, so a batch that is begun must also be ended.
 */
#include "RenderSystem/AnimatedModel2DRender.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderSystem/GLTexture.h"
#include "WidgetTestGL.h"

namespace {

// 1.0 in the 16.16 fixed-point format that OpenGL ES 1.x takes for coordinates and colours.
const int32_t kOne = 65536;

// Four equal pixels of three bytes, so sampling gives the same colour anywhere on the quad. Hold
// the result until the batch has been drawn, since the batch is handed nothing but the texture's
// GL name.
std::unique_ptr<GLTexture> SolidTexture(unsigned char r, unsigned char g, unsigned char b) {
  const unsigned char rgb[12] = {r, g, b, r, g, b, r, g, b, r, g, b};
  std::unique_ptr<GLTexture> texture(new GLTexture());
  texture->Load((void*)rgb, 2, 2, 24, "solid");
  return texture;
}

// One whole-texture quad over (x, y, w, h), corners left-top, left-bottom,
// right-bottom, right-top.
void AddQuad(AnimatedModel2DRender& batch, int x, int y, int w, int h, const uint8_t* colors = nullptr) {
  // Positions are whole pixels in fixed point. With x 10 and w 20, the left edge is 655360 and the
  // right edge 1966080.
  const int32_t v[8] = {x * kOne,       y * kOne,       x * kOne,       (y + h) * kOne,
                        (x + w) * kOne, (y + h) * kOne, (x + w) * kOne, y * kOne};
  const int32_t t[8] = {0, 0, 0, kOne, kOne, kOne, kOne, 0};
  batch.addQuad(v, t, colors);
}

class AnimatedModel2DRenderTest : public ::testing::Test {
 protected:
  // The instance is created once and survives from test to test. A batch left open would swallow
  // the next test's begin(), because a begin() on an open batch is ignored.
  void SetUp() override {
    BeginWidgetTestFrame();
    if (!AnimatedModel2DRender::sExists()) AnimatedModel2DRender::sCreate();
  }
  AnimatedModel2DRender& batch() { return AnimatedModel2DRender::sInstance(); }
};

TEST_F(AnimatedModel2DRenderTest, QuadsAreDrawnGroupedByTextureInFirstUseOrder) {
  auto red = SolidTexture(255, 0, 0);
  auto blue = SolidTexture(0, 0, 255);
  batch().begin(0, 1);
  batch().swapTexture(red->GetTexID());
  AddQuad(batch(), 10, 10, 20, 20);
  batch().swapTexture(blue->GetTexID());
  AddQuad(batch(), 10, 10, 20, 20);
  batch().swapTexture(red->GetTexID());
  AddQuad(batch(), 20, 10, 20, 20);  // written last, yet drawn before the blue quad
  EXPECT_EQ(batch().getUsedBatchCount(), 2u);
  EXPECT_EQ(batch().getBatch(0).quadCount(), 2u);
  batch().end();
  EXPECT_EQ(batch().getDrawCount(), 2u);
  EXPECT_FALSE(batch().isOpen());
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 15, 15, 0, 0, 255);
  // Both red quads and the blue one cover x 25. Drawn in the order written, the second red quad
  // would win here; grouped by texture, blue comes last.
  EXPECT_WIDGET_RGB(frame, 25, 15, 0, 0, 255);
  EXPECT_WIDGET_RGB(frame, 35, 15, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 45, 15, 0, 0, 0);
}

TEST_F(AnimatedModel2DRenderTest, UntexturedBatchDrawsFromSlotZero) {
  // Without textures no swapTexture() call is needed: the quads land in slot 0 and take the
  // current GL colour.
  batch().begin(0, 0);
  glColor4x(0, kOne, 0, kOne);
  AddQuad(batch(), 50, 50, 10, 10);
  AddQuad(batch(), 70, 50, 10, 10);
  batch().end();
  EXPECT_EQ(batch().getDrawCount(), 1u);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 55, 55, 0, 255, 0);
  EXPECT_WIDGET_RGB(frame, 75, 55, 0, 255, 0);
  EXPECT_WIDGET_RGB(frame, 65, 55, 0, 0, 0);
}

TEST_F(AnimatedModel2DRenderTest, EndRightAfterBeginDrawsNothing) {
  batch().begin(0, 1);
  batch().end();
  EXPECT_EQ(batch().getDrawCount(), 0u);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 240, 136, 0, 0, 0);
}

TEST_F(AnimatedModel2DRenderTest, SecondBeginKeepsTheOpenBatch) {
  auto red = SolidTexture(255, 0, 0);
  batch().begin(0, 1);
  batch().swapTexture(red->GetTexID());
  AddQuad(batch(), 0, 0, 4, 4);
  // Had this begin() taken effect, the quad above would be lost and texturing switched off.
  batch().begin(1, 0);
  EXPECT_EQ(batch().getBatch(0).quadCount(), 1u);
  batch().end();
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 1, 1, 255, 0, 0);
}

TEST_F(AnimatedModel2DRenderTest, ColourBatchTintsEachVertex) {
  auto white = SolidTexture(255, 255, 255);
  const uint8_t yellow[16] = {255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255};
  batch().begin(1, 1);
  batch().swapTexture(white->GetTexID());
  AddQuad(batch(), 100, 100, 10, 10, yellow);
  AddQuad(batch(), 120, 100, 10, 10);  // no colours given: white, arrays kept in step
  batch().end();
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 105, 105, 255, 255, 0);
  EXPECT_WIDGET_RGB(frame, 125, 105, 255, 255, 255);
}

TEST_F(AnimatedModel2DRenderTest, AFullSlotIsDrawnBeforeTheNextQuad) {
  auto red = SolidTexture(255, 0, 0);
  batch().begin(0, 1);
  batch().swapTexture(red->GetTexID());
  // 1499 quads of one pixel each across the top rows.
  for (int i = 0; i < 1499; ++i) AddQuad(batch(), i % 480, i / 480, 1, 1);
  // 1499 quads still fit into one slot, so end() draws them in a single call and prints nothing.
  testing::internal::CaptureStdout();
  batch().end();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(batch().getDrawCount(), 1u);

  BeginWidgetTestFrame();
  batch().begin(0, 1);
  batch().swapTexture(red->GetTexID());
  for (int i = 0; i < 1499; ++i) AddQuad(batch(), i % 480, i / 480, 1, 1);
  testing::internal::CaptureStdout();
  // The 1500th quad finds the slot full. The message is printed, the 1499 quads are drawn, and the
  // slot starts again with this quad alone, which makes two draws after end().
  AddQuad(batch(), 200, 200, 10, 10);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Assertion failed: numVertex<MAX_VERTEX_NUM\n");
  EXPECT_EQ(batch().getBatch(0).quadCount(), 1u);
  batch().end();
  EXPECT_EQ(batch().getDrawCount(), 2u);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 0, 0, 255, 0, 0);
  // 1498 - 3 * 480 = 58, so the last quad before the flush is at column 58 of row 3.
  EXPECT_WIDGET_RGB(frame, 58, 3, 255, 0, 0);  // quad 1498
  EXPECT_WIDGET_RGB(frame, 205, 205, 255, 0, 0);
}

TEST_F(AnimatedModel2DRenderTest, AnEleventhTextureFlushesTheTen) {
  std::unique_ptr<GLTexture> textures[11];
  // The red values run from 20 to 220 in steps of 20, so a pixel tells which texture was drawn
  // there.
  for (int i = 0; i < 11; ++i) textures[i] = SolidTexture(static_cast<unsigned char>(20 * (i + 1)), 0, 0);
  batch().begin(0, 1);
  for (int i = 0; i < 10; ++i) {
    batch().swapTexture(textures[i]->GetTexID());
    AddQuad(batch(), 10 * i, 0, 10, 10);
  }
  testing::internal::CaptureStdout();
  // All ten slots are taken. They are drawn now and the eleventh texture gets the first slot,
  // leaving one used slot and 10 + 1 = 11 draws in the end.
  batch().swapTexture(textures[10]->GetTexID());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Assertion failed: usedBatchCount <= MAX_TEXTURE_SWAP"), std::string::npos) << out;
  AddQuad(batch(), 100, 0, 10, 10);
  EXPECT_EQ(batch().getUsedBatchCount(), 1u);
  batch().end();
  EXPECT_EQ(batch().getDrawCount(), 11u);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 5, 5, 20, 0, 0);
  EXPECT_WIDGET_RGB(frame, 95, 5, 200, 0, 0);
  EXPECT_WIDGET_RGB(frame, 105, 5, 220, 0, 0);
}

TEST_F(AnimatedModel2DRenderTest, ZeroTextureNameIsReported) {
  batch().begin(0, 1);
  testing::internal::CaptureStdout();
  // Texture name 0 is reported and takes no slot.
  batch().swapTexture(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Assertion failed: texID\n");
  EXPECT_EQ(batch().getUsedBatchCount(), 0u);
  batch().end();
}

}  // namespace
