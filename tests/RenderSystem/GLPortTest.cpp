/*
 * Exercises the layer that keeps a copy of GL state and a stack of colours, and compares it with
 * what GL itself reports. A push derives a new colour from the top of the stack and sends it to
 * GL; a pop sends the entry below, and a colour batch holds both back until its last end. Binds
 * and array switches reach GL only when they differ from the copy. That state is global, so each
 * test must pop what it pushed and leave the base colour for the next.
 */
#include <gtest/gtest.h>

#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "Base/Singleton.h"
#include "RenderTestSupport.h"

namespace {

// Asks GL and not the colour stack, so a colour that was stacked but not sent shows up. The result
// has 16 fraction bits: 65536 is an alpha of 1.
GLfixed currentAlphaInGL() {
  GLfixed colour[4] = {0, 0, 0, 0};
  glGetFixedv(GL_CURRENT_COLOR, colour);
  return colour[3];
}

GLint boundTextureInGL() {
  // -1 is no texture name, so a query that wrote nothing could not pass for "nothing bound", which
  // is 0.
  GLint name = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return name;
}

// Draws an untextured square at (x, y) in GL's current colour.
void drawPlainQuad(float x, float y, float size = 20.0f) {
  // The corners go round the square, as a triangle fan needs them.
  const GLfixed v[8] = {tMath::FloatToGLFixed(x), tMath::FloatToGLFixed(y),        tMath::FloatToGLFixed(x + size),
                        tMath::FloatToGLFixed(y), tMath::FloatToGLFixed(x + size), tMath::FloatToGLFixed(y + size),
                        tMath::FloatToGLFixed(x), tMath::FloatToGLFixed(y + size)};
  glDisable(GL_TEXTURE_2D);
  // With a buffer bound, GL would read the pointer below as an offset into it; v lies in client
  // memory, so buffer 0 is needed. The calls go through GLPort to keep its copy in step.
  GLPort::tglBindVertexBuffer(0);
  GLPort::tglEnableClientState_VertexArray();
  glVertexPointer(2, GL_FIXED, 0, v);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  GLPort::tglDisableClientState_VertexArray();
  glEnable(GL_TEXTURE_2D);
}

TEST(GLPortColorStack, StartsOpaqueWhite) {
  // Reads the base entry, which is there before any push.
  EXPECT_EQ(GLPort::tglGetAlpha(), 1.0f);
  const float* c = GLPort::tglGetColor4();
  EXPECT_EQ(c[0], 1.0f);
  EXPECT_EQ(c[1], 1.0f);
  EXPECT_EQ(c[2], 1.0f);
  EXPECT_EQ(c[3], 1.0f);
}

TEST(GLPortColorStack, NestedAlphaReachesGLAndPopsRestoreIt) {
  beginTestFrame();
  // Each push multiplies the alpha on top: 1 x 0.5 x 0.5 = 0.25, which GL holds as 0.25 x 65536 =
  // 16384.
  GLPort::tglPushMulAlpha(0.5f);
  GLPort::tglPushMulAlpha(0.5f);
  EXPECT_EQ(GLPort::tglGetAlpha(), 0.25f);
  EXPECT_EQ(currentAlphaInGL(), 16384);
  drawPlainQuad(100, 100);
  GLPort::tglPopAlpha();
  EXPECT_EQ(currentAlphaInGL(), 32768);
  GLPort::tglPopAlpha();
  EXPECT_EQ(currentAlphaInGL(), 65536);
  EXPECT_EQ(GLPort::tglGetAlpha(), 1.0f);
  drawPlainQuad(200, 100);

  Frame frame;
  EXPECT_RGB(frame, 110, 110, 64, 64, 64);  // white over black at a quarter
  EXPECT_RGB(frame, 210, 110, 255, 255, 255);
}

TEST(GLPortColorStack, AColourBatchKeepsTheStackAndSendsOnlyItsTopAtTheEnd) {
  beginTestFrame();
  GLPort::tglPushMulAlpha(0.5f);
  GLPort::tglBeginColorBatch();
  // Batches nest, so the second begin needs an end of its own before anything is sent.
  GLPort::tglBeginColorBatch();
  GLPort::tglPushMulAlpha(0.5f);
  EXPECT_EQ(GLPort::tglGetAlpha(), 0.25f) << "the stack is kept";
  EXPECT_EQ(currentAlphaInGL(), 32768) << "but not sent";
  GLPort::tglPopAlpha();
  // The entry below is still 0.5, so the new top is 0.5 x 0.25 = 0.125, or 8192 in GL.
  GLPort::tglPushMulAlpha(0.25f);
  GLPort::tglEndColorBatch();
  EXPECT_EQ(currentAlphaInGL(), 32768) << "an inner end sends nothing";
  GLPort::tglEndColorBatch();
  EXPECT_EQ(currentAlphaInGL(), 8192) << "the last end sends the top";
  // If this extra end were counted, the depth would go wrong and the pop below might no longer
  // reach GL.
  GLPort::tglEndColorBatch();
  GLPort::tglPopAlpha();
  EXPECT_EQ(currentAlphaInGL(), 32768) << "an unmatched end changes nothing";
  GLPort::tglPopAlpha();
  EXPECT_EQ(currentAlphaInGL(), 65536);
}

TEST(GLPortColorStack, PushVariantsComputeTheNewEntry) {
  GLPort::tglPushColor4(0.2f, 0.4f, 0.6f, 0.5f);
  // Replaces the alpha and keeps red, green and blue: the result is 0.3, not 0.5 x 0.3.
  GLPort::tglPushAlpha(0.3f);
  const float* c = GLPort::tglGetColor4();
  EXPECT_FLOAT_EQ(c[0], 0.2f);
  EXPECT_FLOAT_EQ(c[1], 0.4f);
  EXPECT_FLOAT_EQ(c[2], 0.6f);
  EXPECT_FLOAT_EQ(c[3], 0.3f);

  // The inherited fade multiplies the requested alpha, in float and in Fixed.
  GLPort::tglPushColor4MA(1.0f, 0.0f, 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(GLPort::tglGetAlpha(), 0.15f);
  GLPort::tglPushColor4MA(Fixed(1.0f), Fixed(1.0f), Fixed(1.0f), Fixed(0.5f));
  // Fixed has 12 fraction bits, so raw 4096 is 1.0 and the raw 2048 pushed below is 0.5. Comparing
  // raw values pins down the rounding of each product as well.
  EXPECT_EQ(GLPort::tglGetAlphax().raw(), (Fixed(0.15f) * Fixed(0.5f)).raw());
  GLPort::tglPushMulAlpha(Fixed::FromRaw(2048));
  EXPECT_EQ(GLPort::tglGetAlphax().raw(), (Fixed(0.15f) * Fixed(0.5f) * Fixed(0.5f)).raw());

  Fixed const* x = GLPort::tglGetColor4x();
  EXPECT_EQ(x[0].raw(), 4096);
  EXPECT_EQ(GLPort::tglGetColor4x(), x);  // one static array

  // The five pushes above used different functions but share one stack, so a single kind of pop
  // undoes them all.
  for (int i = 0; i < 5; ++i) GLPort::tglPopColor4();
  EXPECT_EQ(GLPort::tglGetAlpha(), 1.0f);
  EXPECT_EQ(GLPort::GGLState.mColorStack.topIndex, 0);
}

TEST(GLPortColorStack, DeepNestingSaturatesAndStaysBalanced) {
  ErrorTraceCapture errors;
  const int kPushes = 20;
  // 15 of the 20 pushes find a place, which gives 0.5 to the 15th power, 1 / 32768. The other 5
  // leave the top unchanged.
  for (int i = 0; i < kPushes; ++i) GLPort::tglPushMulAlpha(0.5f);
  // The base plus 15 nested entries; the rest were refused with one trace.
  EXPECT_EQ(GLPort::GGLState.mColorStack.nextIndex, GLPort::kColorStackDepth);
  EXPECT_FLOAT_EQ(GLPort::tglGetAlpha(), 1.0f / 32768.0f);
  EXPECT_EQ(errors.count("Colour stack overflow"), 1);
  // Refused pushes are still counted, so the first 5 of these 19 pops only use up that count. The
  // remaining 14 remove real entries and leave the first one, 0.5.
  for (int i = 0; i < kPushes - 1; ++i) GLPort::tglPopAlpha();
  EXPECT_FLOAT_EQ(GLPort::tglGetAlpha(), 0.5f);  // the first push's entry survived
  GLPort::tglPopAlpha();
  EXPECT_EQ(GLPort::tglGetAlpha(), 1.0f);
  EXPECT_EQ(currentAlphaInGL(), 65536);

  GLPort::tglPopAlpha();  // one too many: the base stays
  EXPECT_EQ(errors.count("Colour stack underflow"), 1);
  EXPECT_EQ(GLPort::GGLState.mColorStack.topIndex, 0);
  EXPECT_EQ(GLPort::tglGetAlpha(), 1.0f);
}

TEST(GLPortShadow, RedundantBindsAndArraySwitchesAreFiltered) {
  GLuint seven = 0;
  glGenTextures(1, &seven);
  // Starts from no texture, so that binding the new name is certain to be a change. A result of 1
  // means the call went on to GL, 0 that it was filtered out.
  GLPort::tglBindTexture(0, GL_TEXTURE_2D);
  EXPECT_EQ(GLPort::tglBindTexture(seven, GL_TEXTURE_2D), 1u);
  EXPECT_EQ(GLPort::tglBindTexture(seven, GL_TEXTURE_2D), 0u);
  EXPECT_EQ(boundTextureInGL(), static_cast<GLint>(seven));

  EXPECT_EQ(GLPort::tglEnableClientState_ColorArray(), 1u);
  EXPECT_EQ(GLPort::tglEnableClientState_ColorArray(), 0u);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_EQ(GLPort::tglDisableClientState_ColorArray(), 1u);
  EXPECT_EQ(GLPort::tglDisableClientState_ColorArray(), 0u);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  GLPort::tglDeleteTextures(1, &seven);
}

TEST(GLPortShadow, StaysTrueAfterABatcherBindsDirectly) {
  beginTestFrame();
  const unsigned a = makeSolidTexture(255, 0, 0);
  const unsigned b = makeSolidTexture(0, 255, 0);
  // From here the copy holds a, while the batcher below binds b.
  GLPort::tglBindTexture(a, GL_TEXTURE_2D);

  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  batcher.begin(3);
  batcher.swapTexture(b, 0, 0.0f);
  batcher.reserveQuads(1);
  for (int i = 0; i < 4; ++i) {
    // Corners 0 to 3 are (0, 0), (10, 0), (10, 10) and (0, 10).
    batcher.vertex2(i == 1 || i == 2 ? 10.0f : 0.0f, i >= 2 ? 10.0f : 0.0f);
    batcher.tex2(0.0f, 0.0f);
  }
  batcher.end();
  EXPECT_EQ(boundTextureInGL(), static_cast<GLint>(b));

  // Without the batcher's report the shadow would still hold a and skip this.
  EXPECT_EQ(GLPort::tglBindTexture(a, GL_TEXTURE_2D), 1u);
  EXPECT_EQ(boundTextureInGL(), static_cast<GLint>(a));
  // The batcher's client arrays and buffers went through the shadow too.
  EXPECT_EQ(GLPort::GGLState.mVertexArrayOn != 0, glIsEnabled(GL_VERTEX_ARRAY) != 0);
  EXPECT_EQ(GLPort::GGLState.mTexCoordArrayOn != 0, glIsEnabled(GL_TEXTURE_COORD_ARRAY) != 0);
  EXPECT_EQ(GLPort::GGLState.mColorArrayOn != 0, glIsEnabled(GL_COLOR_ARRAY) != 0);
  // The bound buffer is compared by name, since a wrong entry here would make a later bind be
  // skipped and vertices be read from the wrong place.
  GLint arrayBuffer = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
  EXPECT_EQ(static_cast<GLint>(GLPort::GGLState.mBoundVertexBuffer), arrayBuffer);

  const unsigned names[2] = {a, b};
  GLPort::tglDeleteTextures(2, names);
}

TEST(GLPortShadow, ADeletedAndReusedNameIsBoundAgain) {
  unsigned first = makeSolidTexture(255, 0, 0);
  EXPECT_EQ(boundTextureInGL(), static_cast<GLint>(first));
  // GL falls back to texture 0 when the bound one is deleted. The copy must forget the name as
  // well, or a new texture given the same name would count as bound already and never be.
  GLPort::tglDeleteTextures(1, &first);
  EXPECT_EQ(boundTextureInGL(), 0);

  GLuint second = 0;
  glGenTextures(1, &second);  // GL may hand out the same name again
  EXPECT_EQ(GLPort::tglBindTexture(second, GL_TEXTURE_2D), 1u);
  EXPECT_EQ(boundTextureInGL(), static_cast<GLint>(second));
  GLPort::tglDeleteTextures(1, &second);
}

TEST(RenderFrame, Set2DModeMapsPixelsFromTheTopLeft) {
  beginTestFrame();
  // The matrix is stored by columns: elements 0 and 5 scale x and y, 12 and 13 shift them. 2 / 480
  // is about 273 in fixed point; the tolerance of 2 allows for rounding.
  GLfixed projection[16];
  glGetFixedv(GL_PROJECTION_MATRIX, projection);
  // glOrthox(0, 480, 272, 0, -1, 1): y is flipped.
  EXPECT_NEAR(projection[0], 65536 * 2 / 480, 2);
  EXPECT_NEAR(projection[5], -65536 * 2 / 272, 2);
  EXPECT_NEAR(projection[12], -65536, 2);
  EXPECT_NEAR(projection[13], 65536, 2);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

  GLPort::tglPushColor4(1.0f, 0.0f, 0.0f, 1.0f);
  // A square of one pixel: its right and lower neighbours must stay black. Row 261 is 271 - 10,
  // where it would land if y were not flipped.
  drawPlainQuad(10, 10, 1);
  GLPort::tglPopColor4();

  Frame frame;
  EXPECT_RGB(frame, 10, 10, 255, 0, 0);
  EXPECT_RGB(frame, 11, 10, 0, 0, 0);
  EXPECT_RGB(frame, 10, 11, 0, 0, 0);
  EXPECT_RGB(frame, 10, 261, 0, 0, 0);  // not mirrored to the bottom
}

}  // namespace
