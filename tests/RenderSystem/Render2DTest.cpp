/*
 * Exercises the 2D batcher from begin to end and judges it by draw-call counts and by pixels read
 * back. After begin, swapTexture picks a slot for a texture, quads are appended to that slot, and
 * end draws the slots that hold quads. Mode 11 takes a colour per vertex, mode 3 does not. The
 * batcher is one shared object whose counters run on between tests, so tests compare differences,
 * and each test closes the batch it opens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Base/Singleton.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderTestSupport.h"

namespace {

struct Colour {
  uint8_t r, g, b, a;
};

// One quad of w x h pixels at (x, y), the whole texture, one colour at all
// four corners (read only in mode 11).
void addQuad(Render2D& batcher, float x, float y, float w, float h, Colour c = {255, 255, 255, 255}) {
  // Corners run top-left, top-right, bottom-right, bottom-left, and the texture coordinates follow
  // the same order.
  const float xs[4] = {x, x + w, x + w, x};
  const float ys[4] = {y, y, y + h, y + h};
  const float ss[4] = {0, 1, 1, 0};
  const float ts[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    batcher.vertex2(xs[i], ys[i]);
    batcher.tex2(ss[i], ts[i]);
    // A reference, so the advance below moves the buffer's own cursor: 4 bytes per vertex, 16 per
    // quad. The bytes are written in mode 3 as well.
    uint8_t*& cursor = batcher.getCurrentBuffer().mColorCursor;
    cursor[0] = c.r;
    cursor[1] = c.g;
    cursor[2] = c.b;
    cursor[3] = c.a;
    cursor += 4;
  }
}

class Render2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes the context current, which creating the textures below depends on.
    beginTestFrame();
    white = makeSolidTexture(255, 255, 255);
    red = makeSolidTexture(255, 0, 0);
  }
  void TearDown() override {
    const unsigned names[2] = {white, red};
    GLPort::tglDeleteTextures(2, names);
  }

  // gtest builds a new fixture for each test, so the instance is looked up again each time and a
  // singleton torn down in between is not kept.
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  unsigned white = 0;
  unsigned red = 0;
};

TEST_F(Render2DTest, TwoTexturesWithVertexColoursDrawOneCallEach) {
  const unsigned long drawsBefore = batcher.getDrawCallCount();
  ASSERT_EQ(batcher.begin(11), 1);
  batcher.swapTexture(red, 0, 0.0f);
  addQuad(batcher, 10, 10, 20, 20);
  batcher.swapTexture(white, 0, 0.0f);
  addQuad(batcher, 40, 10, 20, 20, {0, 0, 255, 255});
  batcher.swapTexture(red, 0, 0.0f);  // back to slot 0, appended after the first quad
  EXPECT_EQ(batcher.getCurrentSlot(), 0u);
  addQuad(batcher, 70, 10, 20, 20, {128, 255, 255, 255});
  batcher.end();
  // Three quads but two draws: the first and third share the red texture's slot.
  EXPECT_EQ(batcher.getDrawCallCount() - drawsBefore, 2u);

  Frame frame;
  EXPECT_RGB(frame, 20, 20, 255, 0, 0);  // red texture, white vertices
  EXPECT_RGB(frame, 50, 20, 0, 0, 255);  // white texture, blue vertices
  EXPECT_RGB(frame, 80, 20, 128, 0, 0);  // red texture, half-red vertices
  EXPECT_RGB(frame, 100, 20, 0, 0, 0);
}

TEST_F(Render2DTest, BeginTwiceKeepsTheOpenBatch) {
  ASSERT_EQ(batcher.begin(3), 1);
  batcher.swapTexture(white, 0, 0.0f);
  // Returns 0 because a batch is open; the mode and texture chosen before stay in force.
  EXPECT_EQ(batcher.begin(11), 0);
  EXPECT_EQ(batcher.getMode(), 3u);
  EXPECT_EQ(batcher.getCurrentBuffer().mTexture, white);
  batcher.end();

  const unsigned long drawsBefore = batcher.getDrawCallCount();
  batcher.begin(3);
  batcher.end();  // no texture selected: nothing drawn
  EXPECT_EQ(batcher.getDrawCallCount(), drawsBefore);
}

TEST_F(Render2DTest, SixthTextureFlushesAndKeepsTheCallersMode) {
  unsigned extra[4];
  for (unsigned& t : extra) t = makeSolidTexture(255, 255, 255);
  const unsigned textures[6] = {white, extra[0], extra[1], extra[2], extra[3], red};
  const unsigned long drawsBefore = batcher.getDrawCallCount();
  batcher.begin(11);
  for (int i = 0; i < 6; ++i) {
    batcher.swapTexture(textures[i], 0, 0.0f);
    addQuad(batcher, 10.0f + 30 * i, 50, 20, 20, {255, 255, 0, 255});
  }
  // There are five slots, so the sixth texture makes swapTexture draw them all before end is
  // called. Red then takes slot 0 of the emptied batch, still in mode 11.
  EXPECT_EQ(batcher.getDrawCallCount() - drawsBefore, 5u);  // the first five, in slot order
  EXPECT_EQ(batcher.getMode(), 11u);
  EXPECT_EQ(batcher.getCurrentSlot(), 0u);
  EXPECT_EQ(batcher.getCurrentBuffer().mTexture, red);
  batcher.end();

  Frame frame;
  EXPECT_RGB(frame, 20, 60, 255, 255, 0);
  EXPECT_RGB(frame, 140, 60, 255, 255, 0);
  // The sixth quad starts at 10 + 30 * 5 = 160 and is 20 wide, so x = 170 is its middle.
  EXPECT_RGB(frame, 170, 60, 255, 0, 0);  // red x yellow: the vertex colours survived
  GLPort::tglDeleteTextures(4, extra);
}

TEST_F(Render2DTest, AModeThreeBatchAfterVertexColoursUsesTheStackColour) {
  batcher.begin(11);
  batcher.swapTexture(white, 0, 0.0f);
  addQuad(batcher, 10, 100, 20, 20, {0, 0, 255, 255});
  batcher.end();
  // GL leaves the current colour undefined after drawing from a colour array, so a mode 3 batch
  // must not depend on what the blue quad left behind.
  batcher.begin(3);
  batcher.swapTexture(white, 0, 0.0f);
  addQuad(batcher, 40, 100, 20, 20);
  batcher.end();

  Frame frame;
  EXPECT_RGB(frame, 20, 110, 0, 0, 255);
  EXPECT_RGB(frame, 50, 110, 255, 255, 255);
}

TEST_F(Render2DTest, ScrollFlagsTranslateTheTextureAndRestoreWrapModes) {
  // Left half red, right half green; scrolled by half its width the
  // quad's left half shows green.
  const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255};
  // Called for the name, the nearest filtering and the binding; the upload below replaces the
  // texels of the texture that is still bound.
  const unsigned halves = makeSolidTexture(0, 0, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // Set to something other than GL's default of repeat, so that the check at the end can tell
  // whether the old wrap mode came back.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);

  batcher.begin(3);
  batcher.swapTexture(halves, Render2D::kScrollHorizontal, 0.5f);
  batcher.swapTexture(white, 0, 0.0f);
  batcher.swapTexture(halves, Render2D::kScrollVertical, 0.0f);  // keeps its first flags
  // Selecting a texture that already has a slot returns to that slot, and the new flags and offset
  // are ignored.
  EXPECT_EQ(batcher.getCurrentBuffer().mFlags, Render2D::kScrollHorizontal);
  addQuad(batcher, 10, 150, 40, 20);
  batcher.end();

  Frame frame;
  EXPECT_RGB(frame, 15, 160, 0, 255, 0);
  // Pixel 45 has its centre at u = 35.5 / 40 = 0.8875. Scrolled by 0.5 that is 1.3875, which wraps
  // to 0.3875, the red half. With clamping it would stay green, so the batch has to draw with
  // repeat.
  EXPECT_RGB(frame, 45, 160, 255, 0, 0);
  // GL reads parameters from the bound texture, so this one is bound again before the query.
  GLPort::tglBindTexture(halves, GL_TEXTURE_2D);
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  // Scrolling goes through the texture matrix; a matrix mode left there would send later
  // model-view changes to the wrong matrix.
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLPort::tglDeleteTextures(1, &halves);
}

int gStats[4];
void countStat(int type, int amount) {
  // Types outside the array are dropped before they can index it.
  if (type >= 0 && type < 4) gStats[type] += amount;
}

TEST_F(Render2DTest, StatisticsGoToTheInstalledSink) {
  std::fill(gStats, gStats + 4, 0);
  RH_SetPerformanceStatSink(countStat);
  batcher.begin(3);
  batcher.swapTexture(white, 0, 0.0f);
  addQuad(batcher, 10, 200, 10, 10);
  addQuad(batcher, 30, 200, 10, 10);
  batcher.swapTexture(red, 0, 0.0f);
  addQuad(batcher, 50, 200, 10, 10);
  batcher.end();
  // SetUp leaves red bound, so drawing white and then red makes two changes and this unbinding
  // makes the third.
  GLPort::tglBindTexture(0, GL_TEXTURE_2D);  // a real change of binding: one swap
  GLPort::tglBindTexture(0, GL_TEXTURE_2D);  // filtered: none
  RH_SetPerformanceStatSink(nullptr);
  batcher.begin(3);
  batcher.swapTexture(white, 0, 0.0f);
  batcher.end();  // no sink: nothing counted

  EXPECT_EQ(gStats[kRenderStatDrawCalls], 2);
  EXPECT_EQ(gStats[kRenderStatTextureSwaps], 3);
  // Three quads of two triangles each.
  EXPECT_EQ(gStats[kRenderStatTriangles], 6);
}

// One-pixel quads covering the screen row by row from the top-left.
void addPixelQuads(Render2D& batcher, unsigned from, unsigned count, bool reserve) {
  // Quad k lands in column k % 480 of row k / 480, so quad 4095 covers pixel (255, 8). With
  // reserve set, room is asked for before each quad, which may flush the batch.
  for (unsigned k = from; k < from + count; ++k) {
    if (reserve) batcher.reserveQuads(1);
    addQuad(batcher, static_cast<float>(k % 480), static_cast<float>(k / 480), 1, 1);
  }
}

TEST_F(Render2DTest, AFullSlotOf4096QuadsDrawsWithoutOverflow) {
  ErrorTraceCapture errors;
  const unsigned long drawsBefore = batcher.getDrawCallCount();
  batcher.begin(3);
  batcher.swapTexture(white, 0, 0.0f);
  // The last reservation finds 4095 quads in the slot and must still fit without a flush, hence
  // the single draw call.
  addPixelQuads(batcher, 0, Render2D::kQuadCapacity, true);
  batcher.end();
  EXPECT_EQ(errors.count("Indices overflow!"), 0);
  EXPECT_EQ(batcher.getDrawCallCount() - drawsBefore, 1u);

  Frame frame;
  EXPECT_RGB(frame, 0, 0, 255, 255, 255);
  EXPECT_RGB(frame, 4095 % 480, 4095 / 480, 255, 255, 255);
  EXPECT_RGB(frame, 4096 % 480, 4096 / 480, 0, 0, 0);
}

TEST_F(Render2DTest, Quad4097IsFlushedWhenRoomIsReserved) {
  ErrorTraceCapture errors;
  const unsigned long drawsBefore = batcher.getDrawCallCount();
  batcher.begin(11);
  batcher.swapTexture(red, 0, 0.0f);
  // The last reservation finds the slot full and draws it. The extra quad then goes into the
  // emptied slot with texture and mode kept, though swapTexture is not called again.
  addPixelQuads(batcher, 0, Render2D::kQuadCapacity + 1, true);
  EXPECT_EQ(batcher.getMode(), 11u);
  batcher.end();
  EXPECT_EQ(errors.count("Indices overflow!"), 0);
  EXPECT_EQ(batcher.getDrawCallCount() - drawsBefore, 2u);

  Frame frame;
  EXPECT_RGB(frame, 4096 % 480, 4096 / 480, 255, 0, 0);
  EXPECT_RGB(frame, 4097 % 480, 4097 / 480, 0, 0, 0);
}

TEST_F(Render2DTest, Quad4097IsRefusedWithoutReservedRoom) {
  ErrorTraceCapture errors;
  batcher.begin(3);
  batcher.swapTexture(white, 0, 0.0f);
  addPixelQuads(batcher, 0, Render2D::kQuadCapacity, false);
  // The colour stream is written straight by callers; keep it within room.
  batcher.getCurrentBuffer().mColorCursor = batcher.getCurrentBuffer().mColors.get();
  // Adds positions and texture coordinates directly, because addQuad would also write colour
  // bytes.
  for (int i = 0; i < 4; ++i) {
    batcher.vertex2(0, 0);
    batcher.tex2(0, 0);
  }
  EXPECT_EQ(batcher.getCurrentBuffer().positionVertices(), Render2D::kVertexCapacity);
  // One trace for the whole refused quad, not one per vertex.
  EXPECT_EQ(errors.count("Indices overflow!"), 1);
  // More than a whole slot can hold, so even a flush could not make room.
  EXPECT_FALSE(batcher.reserveQuads(Render2D::kQuadCapacity + 1));
  batcher.end();
}

}  // namespace
