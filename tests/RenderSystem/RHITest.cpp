/*
 * Checks how RHI stores its matrices and viewport and passes them on to GL. World and view are
 * combined into GL's model-view matrix, while the projection is loaded separately. Results are
 * read both from RHI, as float or Fixed, and from GL as 16.16 values, hence the factor 65536.
 * Tests that change the projection or viewport put them back, because the GL context is shared.
 */
#include <gtest/gtest.h>

#include "RenderSystem/RHI.h"
#include "RenderTestSupport.h"

namespace {

RHI::Matrix4 translation(float x, float y, float z) {
  RHI::Matrix4 m;
  // Matrices are column-major, so the translation sits in elements 12 to 14. The elements not
  // written here count on Matrix4 starting at zero.
  m[0] = m[5] = m[10] = m[15] = 1.0f;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

void glMatrix(GLenum which, GLfixed* out) { glGetFixedv(which, out); }

class RHITest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The context has to be current before Init and the tests can reach GL.
    testGL().MakeCurrent();
    RHI::Init();
  }
};

TEST_F(RHITest, ViewAfterWorldIsLoadedAsTheModelView) {
  RHI::SetMatrix(RHI::eView, translation(10, 0, 0).data());
  GLfixed modelView[16];
  glMatrix(GL_MODELVIEW_MATRIX, modelView);
  EXPECT_EQ(modelView[12], 10 * 65536);

  RHI::Matrix4 scale;
  scale[0] = scale[5] = scale[10] = 2.0f;
  scale[15] = 1.0f;
  RHI::SetMatrix(RHI::eWorld, scale.data());
  float worldView[16];
  RHI::GetWorldViewMatrix(worldView);
  EXPECT_EQ(worldView[0], 2.0f);
  // In the opposite order the translation would be doubled to 20.
  EXPECT_EQ(worldView[12], 10.0f);  // scaled first, then translated
  glMatrix(GL_MODELVIEW_MATRIX, modelView);
  EXPECT_EQ(modelView[0], 2 * 65536);
  EXPECT_EQ(modelView[12], 10 * 65536);

  RHI::SetMatrixIdentity(RHI::eWorld);
  RHI::GetWorldViewMatrix(worldView);
  EXPECT_EQ(worldView[0], 1.0f);
  EXPECT_EQ(worldView[12], 10.0f);
}

TEST_F(RHITest, ProjectionGoesToGLProjection) {
  RHI::SetMatrix(RHI::eProjection, translation(0, -3, 0).data());
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  // Setting the projection leaves GL in projection mode, and the test pins that down.
  EXPECT_EQ(mode, GL_PROJECTION);
  GLfixed projection[16];
  glMatrix(GL_PROJECTION_MATRIX, projection);
  EXPECT_EQ(projection[13], -3 * 65536);
  RHI::SetMatrixIdentity(RHI::eProjection);
}

TEST_F(RHITest, WorldViewAndUnknownModesChangeNothing) {
  RHI::SetMatrix(RHI::eView, translation(5, 0, 0).data());
  RHI::SetMatrix(RHI::eWorldView, translation(99, 0, 0).data());
  RHI::SetMatrix(static_cast<RHI::MatrixMode>(7), translation(99, 0, 0).data());
  float m[16];
  // The combined matrix is derived from view and world, so it still shows the view's 5 and not the
  // 99 passed in directly.
  RHI::GetMatrix(RHI::eWorldView, m);
  EXPECT_EQ(m[12], 5.0f);

  float untouched[16];
  // The value -7 appears in no matrix used here, so a write by GetMatrix would show.
  for (float& v : untouched) v = -7.0f;
  RHI::GetMatrix(static_cast<RHI::MatrixMode>(7), untouched);
  EXPECT_EQ(untouched[0], -7.0f);
  EXPECT_EQ(untouched[15], -7.0f);
}

TEST_F(RHITest, FixedOverloadsConvertBothWays) {
  Fixed in[16];
  // Fixed has 12 fractional bits: raw 4096 is 1.0, and 0.5 comes back as raw 2048.
  in[0] = in[5] = in[10] = in[15] = Fixed::FromRaw(4096);
  in[12] = Fixed(0.5f);
  in[13] = Fixed(-0.5f);
  RHI::SetMatrix(RHI::eWorld, in);
  float asFloat[16];
  RHI::GetMatrix(RHI::eWorld, asFloat);
  EXPECT_EQ(asFloat[0], 1.0f);
  Fixed out[16];
  RHI::GetMatrix(RHI::eWorld, out);
  EXPECT_EQ(out[12].raw(), 2048);
  EXPECT_EQ(out[13].raw(), -2048);
  RHI::SetMatrixIdentity(RHI::eWorld);
}

TEST_F(RHITest, ViewportRoundTrip) {
  // Four different numbers, so that swapped fields would be noticed.
  const RHI::Viewport small{10, 20, 100, 50};
  RHI::SetViewport(&small);
  RHI::Viewport read{0, 0, 0, 0};
  RHI::GetViewport(&read);
  EXPECT_EQ(read.x, 10);
  EXPECT_EQ(read.y, 20);
  EXPECT_EQ(read.width, 100);
  EXPECT_EQ(read.height, 50);
  const RHI::Viewport full{0, 0, 480, 272};
  RHI::SetViewport(&full);
}

}  // namespace
