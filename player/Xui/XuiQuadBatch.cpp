#include "Xui/XuiQuadBatch.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstring>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Singleton.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/QuadIndices.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "Xui/Core/XuiMessaging.h"

// Every product and sum below is rounded on its own, as GL rounds them; the
// build compiles this file without contraction into fused multiply-adds.

namespace Xui {

namespace {

const unsigned kCorners = 4;
// GL reads a fixed-point vertex or texture coordinate as the value times
// this, not over 65536.
const float kFixedRead = static_cast<float>(1.0 / 65535.0);

Render2D& Batcher() { return Singleton<Render2D, Tag_Singleton_Manual>::instance(); }

// GL's current colour as the colour stack last sent it.
void CurrentColour(std::int32_t* rgba) {
  float const* c = GLPort::tglGetColor4();
  for (int i = 0; i < 4; ++i) rgba[i] = tMath::FloatToGLFixed(c[i]);
}

// A fixed-point coordinate as GL reads it.
float AsGLReadsIt(std::int32_t value) {
  float const fixed = static_cast<float>(value);
  return fixed * kFixedRead;
}

// Entry (row, col) of a x b, both in GL's column order, summed in GL's order.
float ProductEntry(float const* a, float const* b, int row, int col) {
  float sum = a[row] * b[col * 4];
  float term = a[4 + row] * b[col * 4 + 1];
  sum = sum + term;
  term = a[8 + row] * b[col * 4 + 2];
  sum = sum + term;
  term = a[12 + row] * b[col * 4 + 3];
  return sum + term;
}

// A projection x world-view product that only moves and scales x and y in
// the plane: corners in z = 0 stay there with w = 1, and x and y do not mix,
// so the terms GL adds beside x's and y's own are exact zeros.
bool PlainProduct(float const* m) {
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(m[i])) return false;
  return m[1] == 0 && m[2] == 0 && m[3] == 0 && m[4] == 0 && m[6] == 0 && m[7] == 0 && m[14] == 0 && m[15] == 1;
}

// One clip coordinate of a plain product: one product, then one sum.
float Clip(float coordinate, float scale, float offset) {
  float const product = coordinate * scale;
  return product + offset;
}

}  // namespace

XuiQuadBatch& XuiQuadBatch::Instance() {
  static XuiQuadBatch batch;
  return batch;
}

XuiQuadBatch::XuiQuadBatch()
    : mPositions(new float[kQuadCapacity * kCorners * 2]),
      mTexCoords(new float[kQuadCapacity * kCorners * 2]),
      mIndices(new std::uint16_t[kQuadCapacity * kIndicesPerQuad]) {
  fillQuadIndices(mIndices.get(), kQuadCapacity);
  XuiSetQuadFlush(&XuiQuadBatch::FlushInstance);
}

XuiQuadBatch::~XuiQuadBatch() { XuiSetQuadFlush(nullptr); }

void XuiQuadBatch::FlushInstance() { Instance().Flush(); }

bool XuiQuadBatch::Add(unsigned textureId, Quad const& quad) {
  std::int32_t const x0 = tMath::FloatToGLFixed(quad.x0), x1 = tMath::FloatToGLFixed(quad.x1);
  std::int32_t const y0 = tMath::FloatToGLFixed(quad.y0), y1 = tMath::FloatToGLFixed(quad.y1);
  std::int32_t const u0 = tMath::FloatToGLFixed(quad.u0), u1 = tMath::FloatToGLFixed(quad.u1);
  std::int32_t const v0 = tMath::FloatToGLFixed(quad.v0), v1 = tMath::FloatToGLFixed(quad.v1);
  FixedQuad const fixed = {{x0, y0, x1, y0, x1, y1, x0, y1}, {u0, v0, u1, v0, u1, v1, u0, v1}};
  return Add(textureId, &fixed, 1);
}

bool XuiQuadBatch::Add(unsigned textureId, FixedQuad const* quads, unsigned count) {
  if (textureId == 0 || !XuiQuadsMayWait() || GLPort::GGLState.mColorBatches > 0 || Batcher().isOpen()) {
    Flush();
    return false;
  }
  float projection[16], world[16], product[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, world);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) product[col * 4 + row] = ProductEntry(projection, world, row, col);
  if (!PlainProduct(product)) {
    Flush();
    return false;
  }
  // A corner outside the viewport has GL clip the quad's triangles, and
  // clipped triangles are drawn in a way a batch does not repeat.
  for (unsigned q = 0; q < count; ++q)
    for (unsigned c = 0; c < kCorners; ++c) {
      float const x = Clip(AsGLReadsIt(quads[q].position[2 * c]), product[0], product[12]);
      float const y = Clip(AsGLReadsIt(quads[q].position[2 * c + 1]), product[5], product[13]);
      if (!(x >= -1 && x <= 1 && y >= -1 && y <= 1)) {
        Flush();
        return false;
      }
    }
  std::int32_t colour[4];
  CurrentColour(colour);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (mCount > 0 && (textureId != mTextureId || std::memcmp(colour, mColour, sizeof colour) != 0 ||
                     std::memcmp(viewport, mViewport, sizeof viewport) != 0))
    Flush();
  for (unsigned q = 0; q < count; ++q) {
    if (mCount == kQuadCapacity) Flush();
    if (mCount == 0) {
      mTextureId = textureId;
      std::memcpy(mColour, colour, sizeof colour);
      std::memcpy(mViewport, viewport, sizeof viewport);
    }
    float* position = &mPositions[mCount * kCorners * 2];
    float* texCoord = &mTexCoords[mCount * kCorners * 2];
    for (unsigned c = 0; c < kCorners; ++c) {
      *position++ = Clip(AsGLReadsIt(quads[q].position[2 * c]), product[0], product[12]);
      *position++ = Clip(AsGLReadsIt(quads[q].position[2 * c + 1]), product[5], product[13]);
      *texCoord++ = AsGLReadsIt(quads[q].texCoord[2 * c]);
      *texCoord++ = AsGLReadsIt(quads[q].texCoord[2 * c + 1]);
    }
    ++mCount;
  }
  return true;
}

void XuiQuadBatch::Flush() {
  if (mCount == 0) return;
  unsigned const count = mCount;
  mCount = 0;
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  // Loaded back as read: the same values, where a push could overflow a
  // caller's stack.
  float projection[16], world[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, world);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  std::int32_t current[4];
  CurrentColour(current);
  bool const recolour = std::memcmp(current, mColour, sizeof current) != 0;
  if (recolour) glColor4x(mColour[0], mColour[1], mColour[2], mColour[3]);
  RH_AddPerformanceStat(kRenderStatTextureSwaps, 1);
  glBindTexture(GL_TEXTURE_2D, mTextureId);
  GLPort::tglTextureBound(mTextureId);
  GLPort::tglBindVertexBuffer(0);
  GLPort::tglBindIndexBuffer(0);
  GLPort::tglDisableClientState_ColorArray();
  GLPort::tglDisableClientState_NormalArray();
  GLPort::tglEnableClientState_VertexArray();
  GLPort::tglEnableClientState_TextureCoordArray();
  glVertexPointer(2, GL_FLOAT, 0, mPositions.get());
  glTexCoordPointer(2, GL_FLOAT, 0, mTexCoords.get());
  RH_AddPerformanceStat(kRenderStatTriangles, static_cast<int>(count * 2));
  size_t const bytes = count * kCorners * 2 * sizeof(float);
  for (FrameRecord::Passes passes = FrameRecord::Draw(GL_TRIANGLES, count * kIndicesPerQuad, FrameRecord::kFloatXY,
                                                      true, mPositions.get(), bytes, mTexCoords.get(), bytes);
       passes.Next();) {
    RH_AddPerformanceStat(kRenderStatDrawCalls, 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * kIndicesPerQuad), GL_UNSIGNED_SHORT, mIndices.get());
  }
  ++mDraws;
  if (recolour) GLPort::tglApplyColor4();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(world);
  glMatrixMode(static_cast<GLenum>(mode));
}

}  // namespace Xui
