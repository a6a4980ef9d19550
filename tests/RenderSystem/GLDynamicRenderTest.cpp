/*
 * Draws through the dynamic vertex batcher and reads pixels back, with vertices going from Begin
 * through Transmit to End. Batches longer than one chunk are drawn in several pieces, and the
 * pixel tests look at the places where two pieces meet. The fixture opens a frame and works on one
 * shared renderer, so its chunk size, buffer half and draw counter outlast a single test. The
 * other tests check the batcher's own answers: refused Begins, buffer offsets and primitive
 * counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Singleton.h"
#include "RenderSystem/GLDynamicRender.h"
#include "RenderTestSupport.h"

namespace {

class GLDynamicRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    beginTestFrame();
    renderer.Init();
  }

  // An untextured vertex at (x, y) in opaque white colour words.
  void send(float x, float y) {
    // GL_FIXED has 16 fraction bits, so 65536 is 1.0 and the four words make opaque white.
    static const int32_t kWhite[4] = {65536, 65536, 65536, 65536};
    const int32_t position[2] = {tMath::FloatToGLFixed(x), tMath::FloatToGLFixed(y)};
    // The vertex only points at the position and the colour; position is a local, so the renderer
    // has to take its values before send returns.
    GLDynamicRender::VertexRef v;
    v.position = position;
    v.colorWords = kWhite;
    renderer.Transmit(&v);
  }

  void beginWhite(unsigned primitive) {
    // The vertices carry no texture coordinates, so texturing is off until endWhite turns it back
    // on for the tests that follow.
    glDisable(GL_TEXTURE_2D);
    ASSERT_EQ(renderer.Begin(primitive, GLDynamicRender::kPosition2D | GLDynamicRender::kColorWords), 1);
  }

  void endWhite() {
    renderer.End();
    glEnable(GL_TEXTURE_2D);
  }

  // A singleton, not a fresh object: draw counts are compared as differences because earlier tests
  // have already moved the counter.
  GLDynamicRender& renderer = Singleton<GLDynamicRender, Tag_Singleton_Manual>::instance();
};

TEST_F(GLDynamicRenderTest, DrawsLinesAndRectangleOutlines) {
  // The .5 coordinates run through pixel centres: y = 20.5 lights row 20 alone, which is why row
  // 22 must stay black.
  renderer.DrawLine(0.0f, 20.5f, 100.0f, 20.5f, tMath::tVector<float, 4>(1, 0, 0, 1));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  renderer.DrawRectangle(10.5f, 30.5f, 60.5f, 80.5f, tMath::tVector<float, 4>(0, 1, 0, 1));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(renderer.isOpen());

  Frame frame;
  EXPECT_RGB(frame, 50, 20, 255, 0, 0);
  EXPECT_RGB(frame, 50, 22, 0, 0, 0);
  EXPECT_RGB(frame, 30, 30, 0, 255, 0);  // top edge
  EXPECT_RGB(frame, 30, 80, 0, 255, 0);  // bottom edge
  EXPECT_RGB(frame, 10, 55, 0, 255, 0);  // left edge, closed by the loop
  EXPECT_RGB(frame, 60, 55, 0, 255, 0);  // right edge
  EXPECT_RGB(frame, 35, 55, 0, 0, 0);    // outline only
}

TEST_F(GLDynamicRenderTest, BeginRefusesNestedBatchesAndFormatsWithoutPosition) {
  // A normal and a texture coordinate without either position flag are refused with 0, and the
  // renderer stays closed.
  EXPECT_EQ(renderer.Begin(GL_LINES, GLDynamicRender::kNormal | GLDynamicRender::kTexCoord), 0);
  EXPECT_FALSE(renderer.isOpen());
  ASSERT_EQ(renderer.Begin(GL_LINE_STRIP, GLDynamicRender::kPosition2D), 1);
  // A Begin inside an open batch is refused too, and it must leave the first batch's primitive and
  // format as they were.
  EXPECT_EQ(renderer.Begin(GL_POINTS, GLDynamicRender::kPosition3D), 0);
  EXPECT_EQ(renderer.getPrimitive(), static_cast<unsigned>(GL_LINE_STRIP));
  EXPECT_EQ(renderer.getFormat(), GLDynamicRender::kPosition2D);
  const unsigned long draws = renderer.getDrawCallCount();
  renderer.End();  // too few vertices: nothing drawn, arrays off
  EXPECT_EQ(renderer.getDrawCallCount(), draws);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  // Starts at -1 so that the 0 below can only come from GL: End has unbound the vertex buffer.
  GLint buffer = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  EXPECT_EQ(buffer, 0);
}

TEST_F(GLDynamicRenderTest, BatchesAlternateBetweenTheBufferHalves) {
  renderer.Begin(GL_LINES, GLDynamicRender::kPosition2D);
  const unsigned first = renderer.getStart();
  renderer.End();
  renderer.Begin(GL_LINES, GLDynamicRender::kPosition2D);
  const unsigned second = renderer.getStart();
  renderer.End();
  // The shared renderer may begin in either half, so the order is left open. One half starts at 0
  // and the other at the chunk size, hence the sum equals the chunk either way.
  EXPECT_NE(first, second);
  EXPECT_TRUE(first == 0 || second == 0);
  EXPECT_EQ(first + second, renderer.getChunk());
}

TEST(GLDynamicRenderFresh, TrianglesRaiseTheChunkToAMultipleOfThree) {
  // A separate object, because a triangle batch in another test may already have raised the shared
  // renderer's chunk.
  GLDynamicRender fresh;
  fresh.Init();
  EXPECT_EQ(fresh.getChunk(), GLDynamicRender::kDefaultChunk);
  fresh.Begin(GL_LINES, GLDynamicRender::kPosition2D);
  EXPECT_EQ(fresh.getStart(), 32u);  // the first batch after start-up
  fresh.End();
  fresh.Begin(GL_TRIANGLES, GLDynamicRender::kPosition2D);
  // 33 is the next multiple of three above 32; with it a full chunk holds 11 whole triangles and
  // none is split between two draws.
  EXPECT_EQ(fresh.getChunk(), 33u);
  fresh.End();
}

TEST_F(GLDynamicRenderTest, StripsAndFansContinueAcrossChunks) {
  // A band of 40 strip vertices: chunks of 32 and 10 with the shared edge.
  unsigned long draws = renderer.getDrawCallCount();
  beginWhite(GL_TRIANGLE_STRIP);
  // Vertices step 10 pixels to the right and alternate between y = 100 and 120. The first draw
  // takes vertices 0 to 31; the second repeats 30 and 31 and adds 32 to 39, which makes 10.
  for (int i = 0; i < 40; ++i) send(10.0f * i, i % 2 ? 120.0f : 100.0f);
  endWhite();
  EXPECT_EQ(renderer.getDrawCallCount() - draws, 2u);

  // A line strip of 33 vertices: the last segment comes from the carried vertex.
  draws = renderer.getDrawCallCount();
  beginWhite(GL_LINE_STRIP);
  // The first 32 vertices reach x = 310. The second draw holds just vertex 31 again and vertex 32,
  // the segment from 310 to 320.
  for (int i = 0; i < 33; ++i) send(10.0f * i, 150.5f);
  endWhite();
  EXPECT_EQ(renderer.getDrawCallCount() - draws, 2u);

  // A fan of 40 rim vertices round (400, 200): the centre is carried over.
  beginWhite(GL_TRIANGLE_FAN);
  send(400.0f, 200.0f);
  // Step 39 is a full turn, so the last rim vertex falls on the first and closes the disc. Centre
  // and rim are 41 vertices, more than one chunk.
  for (int i = 0; i <= 39; ++i) {
    const float angle = 2.0f * 3.14159265f * i / 39.0f;
    send(400.0f + 40.0f * std::cos(angle), 200.0f + 40.0f * std::sin(angle));
  }
  endWhite();

  Frame frame;
  // Vertices 30, 31 and 32 stand at x = 300, 310 and 320, so 305 and 315 lie on both sides of the
  // chunk border. The strip ends at 390, which leaves 395 black.
  for (int x : {5, 155, 305, 315, 375}) EXPECT_RGB(frame, x, 110, 255, 255, 255);
  EXPECT_RGB(frame, 395, 110, 0, 0, 0);
  EXPECT_RGB(frame, 305, 150, 255, 255, 255);
  EXPECT_RGB(frame, 315, 150, 255, 255, 255);  // between vertices 32 and 33
  EXPECT_RGB(frame, 325, 150, 0, 0, 0);
  EXPECT_RGB(frame, 430, 198, 255, 255, 255);  // the last sector of the fan
  EXPECT_RGB(frame, 370, 200, 255, 255, 255);
}

TEST_F(GLDynamicRenderTest, FullTriangleChunksStayInsideTheBuffers) {
  // Several batches of 12 triangles, so that some chunks of 33 start at
  // vertex 33 and fill up.
  for (int batch = 0; batch < 4; ++batch) {
    beginWhite(GL_TRIANGLES);
    // 12 triangles are 36 vertices: a full chunk of 33 and a rest of 3, so the 12th triangle at x
    // = 230 is drawn on its own.
    for (int t = 0; t < 12; ++t) {
      const float x = 10.0f + 20.0f * t;
      const float y = 200.0f + 15.0f * batch;
      send(x, y);
      send(x + 10.0f, y);
      send(x, y + 10.0f);
    }
    endWhite();
  }
  Frame frame;
  for (int batch = 0; batch < 4; ++batch) {
    EXPECT_RGB(frame, 12, 202 + 15 * batch, 255, 255, 255);
    EXPECT_RGB(frame, 232, 202 + 15 * batch, 255, 255, 255);  // the 12th triangle
  }
}

TEST(GLDynamicRenderCounts, PrimitiveCountsAndMinimums) {
  struct Case {
    unsigned primitive, vertices, primitives, minimum;
  };
  // Left-over vertices are dropped: 5 vertices make 2 lines and 7 make 2 triangles. Strips and
  // fans give n - 1 lines or n - 2 triangles, and GL_LINE_LOOP is expected to answer 0 to both
  // questions.
  const Case cases[] = {
      {GL_POINTS, 5, 5, 1},    {GL_LINES, 5, 2, 2},          {GL_LINE_STRIP, 5, 4, 2},   {GL_LINE_LOOP, 5, 0, 0},
      {GL_TRIANGLES, 7, 2, 3}, {GL_TRIANGLE_STRIP, 5, 3, 3}, {GL_TRIANGLE_FAN, 5, 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GLDynamicRender::GetPrimitiveNum(c.primitive, c.vertices), c.primitives) << c.primitive;
    EXPECT_EQ(GLDynamicRender::GetMinRequireNum(c.primitive), c.minimum) << c.primitive;
  }
}

}  // namespace
