/*
 * Collects vertices one at a time into CPU arrays and draws them in batches from matching GL
 * buffers. Begin picks the primitive, the format and a fresh range of the arrays; Transmit copies
 * each vertex in and draws whenever a chunk fills; End draws the remainder and switches the arrays
 * off. Both sides share mStart, the first vertex of the current range, and mCount, the vertices in
 * it, so one index means the same vertex in every array. Each batch goes through FrameRecord,
 * which decides how many passes it is drawn in. The outline helpers at the end are small users of
 * the same Begin, Transmit, End sequence.
 */
#include "RenderSystem/GLDynamicRender.h"

#include <GLES/gl.h>

#include <cstring>

#include "Base/Math/fixed/FixedPoint.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLPort.h"

namespace {
// Words (or bytes for colour bytes) per vertex of each array; the position
// array has room for the 3-D form.
const unsigned kPositionRoom = 4;
const unsigned kNormalWords = 3;
const unsigned kColorWordsPerVertex = 4;
const unsigned kColorBytesPerVertex = 4;
const unsigned kTexCoordWords = 2;
}  // namespace

GLDynamicRender::GLDynamicRender() = default;

GLDynamicRender::~GLDynamicRender() { ShutDown(); }

// Allocates once: mPositions doubles as the "already set up" flag, so a repeated call returns at
// once, and a call after ShutDown builds everything again.
int GLDynamicRender::Init() {
  if (mPositions) return 1;
  mPositions.reset(new int32_t[mCapacity * kPositionRoom]());
  mNormals.reset(new int32_t[mCapacity * kNormalWords]());
  mColorWords.reset(new int32_t[mCapacity * kColorWordsPerVertex]());
  mColorBytes.reset(new uint8_t[mCapacity * kColorBytesPerVertex]());
  mTexCoords.reset(new int32_t[mCapacity * kTexCoordWords]());
  // Buffer i is given bytes[i], so these sizes must stay in the order of the attribute enum. Only
  // the colour bytes go without the factor 4, being one byte per component.
  const unsigned bytes[eAttributeCount] = {
      mCapacity * kPositionRoom * 4,    mCapacity * kNormalWords * 4,         mCapacity * kTexCoordWords * 4,
      mCapacity * kColorBytesPerVertex, mCapacity * kColorWordsPerVertex * 4,
  };
  glGenBuffers(eAttributeCount, mBuffers);
  for (int i = 0; i < eAttributeCount; ++i) {
    GLPort::tglBindVertexBuffer(mBuffers[i]);
    glBufferData(GL_ARRAY_BUFFER, bytes[i], nullptr, GL_DYNAMIC_DRAW);
  }
  GLPort::tglBindVertexBuffer(0);
  moveCursorsToStart();
  return 1;
}

// May run more than once, as the destructor also calls it: names already zeroed are skipped.
// Clearing mOpen abandons an open batch without drawing it.
void GLDynamicRender::ShutDown() {
  for (unsigned& name : mBuffers) {
    if (name) GLPort::tglDeleteBuffers(1, &name);
    name = 0;
  }
  mPositions.reset();
  mNormals.reset();
  mColorWords.reset();
  mColorBytes.reset();
  mTexCoords.reset();
  mPositionCursor = mNormalCursor = mColorWordCursor = mTexCoordCursor = nullptr;
  mColorByteCursor = nullptr;
  mOpen = 0;
}

// The fewest vertices that make one primitive. Other primitives, GL_LINE_LOOP among them, give 0,
// which lets End draw whatever non-empty batch it holds.
unsigned GLDynamicRender::GetMinRequireNum(unsigned primitive) {
  switch (primitive) {
    case GL_POINTS:
      return 1;
    case GL_LINES:
    case GL_LINE_STRIP:
      return 2;
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
      return 3;
  }
  return 0;
}

// Strips and fans share vertices, so 6 vertices make 4 triangles there but 2 as GL_TRIANGLES. The
// zero checks keep the unsigned subtraction from wrapping.
unsigned GLDynamicRender::GetPrimitiveNum(unsigned primitive, unsigned vertices) {
  switch (primitive) {
    case GL_POINTS:
      return vertices;
    case GL_LINES:
      return vertices / 2;
    case GL_LINE_STRIP:
      return vertices ? vertices - 1 : 0;
    case GL_TRIANGLES:
      return vertices / 3;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
      return vertices >= 2 ? vertices - 2 : 0;
  }
  return 0;
}

// The position stride depends on the format, so this must run again whenever mFormat or mStart
// changes.
void GLDynamicRender::moveCursorsToStart() {
  if (!mPositions) return;
  mPositionCursor = mPositions.get() + mStart * positionWords();
  mNormalCursor = mNormals.get() + mStart * kNormalWords;
  mColorWordCursor = mColorWords.get() + mStart * kColorWordsPerVertex;
  mColorByteCursor = mColorBytes.get() + mStart * kColorBytesPerVertex;
  mTexCoordCursor = mTexCoords.get() + mStart * kTexCoordWords;
}

int GLDynamicRender::Begin(unsigned primitive, unsigned format) {
  if (mOpen || !(format & (kPosition2D | kPosition3D))) return 0;
  // A renderer made on demand draws without waiting for start-up.
  Init();
  mFormat = format;
  mPrimitive = primitive;
  // Separate triangles carry nothing over between batches, so a chunk must hold whole ones: 100
  // becomes 102. The larger chunk stays for later batches of every primitive.
  if (primitive == GL_TRIANGLES && mChunk % 3 != 0) mChunk += 3 - mChunk % 3;
  mMinimum = GetMinRequireNum(primitive);
  // Moves past the range used last rather than writing over it, and wraps when a full chunk would
  // no longer fit. With a capacity of 1000 and chunks of 300, the starts run 0, 300, 600, then 0
  // again, since 900 + 300 is too many.
  mStart += mChunk;
  if (mStart + mChunk > mCapacity) mStart = 0;
  mCount = 0;
  mOpen = 1;
  moveCursorsToStart();
  GLPort::tglEnableClientState_VertexArray();
  return 1;
}

// Has no bounds check of its own: it relies on Transmit drawing as soon as mCount reaches mChunk.
// Colour bytes win over colour words when the format names both, as they do in save and draw.
void GLDynamicRender::append(VertexRef const* v) {
  const unsigned words = positionWords();
  std::memcpy(mPositionCursor, v->position, words * 4);
  mPositionCursor += words;
  if (mFormat & kNormal) {
    std::memcpy(mNormalCursor, v->normal, kNormalWords * 4);
    mNormalCursor += kNormalWords;
  }
  if (mFormat & kColorBytes) {
    std::memcpy(mColorByteCursor, v->colorBytes, kColorBytesPerVertex);
    mColorByteCursor += kColorBytesPerVertex;
  } else if (mFormat & kColorWords) {
    std::memcpy(mColorWordCursor, v->colorWords, kColorWordsPerVertex * 4);
    mColorWordCursor += kColorWordsPerVertex;
  }
  if (mFormat & kTexCoord) {
    std::memcpy(mTexCoordCursor, v->texCoord, kTexCoordWords * 4);
    mTexCoordCursor += kTexCoordWords;
  }
  ++mCount;
}

// Copies the values, not the pointers, because the caller's vertex may be gone by the time the
// next batch needs it.
void GLDynamicRender::save(VertexRef const* v) {
  std::memcpy(mSaved.position, v->position, positionWords() * 4);
  if (mFormat & kNormal) std::memcpy(mSaved.normal, v->normal, sizeof mSaved.normal);
  if (mFormat & kColorBytes)
    std::memcpy(mSaved.colorBytes, v->colorBytes, sizeof mSaved.colorBytes);
  else if (mFormat & kColorWords)
    std::memcpy(mSaved.colorWords, v->colorWords, sizeof mSaved.colorWords);
  if (mFormat & kTexCoord) std::memcpy(mSaved.texCoord, v->texCoord, sizeof mSaved.texCoord);
}

void GLDynamicRender::Transmit(VertexRef const* vertex) {
  // A vertex missing an attribute of the format is dropped rather than read.
  if (!mOpen || !vertex || !vertex->position || ((mFormat & kNormal) && !vertex->normal) ||
      ((mFormat & kColorBytes) && !vertex->colorBytes) ||
      ((mFormat & (kColorBytes | kColorWords)) == kColorWords && !vertex->colorWords) ||
      ((mFormat & kTexCoord) && !vertex->texCoord))
    return;
  append(vertex);
  if (mCount < mChunk) {
    // A strip needs its last two vertices again in the next batch, and the last is still at hand
    // then, so the one before it is kept. A fan keeps its centre, the first vertex.
    if ((mPrimitive == GL_TRIANGLE_STRIP && mCount == mChunk - 1) || (mPrimitive == GL_TRIANGLE_FAN && mCount == 1))
      save(vertex);
    return;
  }
  draw();
  mStart += mChunk;
  if (mStart + mChunk > mCapacity) mStart = 0;
  moveCursorsToStart();
  mCount = 0;
  // Repeats the vertices that join the batches. With chunks of 6, a strip draws 0 to 5 and
  // restarts with 4, 5, so vertex 6 completes triangle 4, 5, 6; a fan restarts with 0, 5 and goes
  // on with 0, 5, 6. These go through append, not Transmit, so the saved fan centre is not
  // replaced.
  if (mPrimitive == GL_LINE_STRIP) {
    append(vertex);
  } else if (mPrimitive == GL_TRIANGLE_STRIP || mPrimitive == GL_TRIANGLE_FAN) {
    VertexRef saved;
    saved.position = mSaved.position;
    saved.normal = mSaved.normal;
    saved.colorWords = mSaved.colorWords;
    saved.texCoord = mSaved.texCoord;
    saved.colorBytes = mSaved.colorBytes;
    append(&saved);
    append(vertex);
  }
}

void GLDynamicRender::draw() {
  const unsigned words = positionWords();
  GLPort::tglEnableClientState_VertexArray();
  GLPort::tglBindVertexBuffer(mBuffers[ePosition]);
  glBufferSubData(GL_ARRAY_BUFFER, mStart * words * 4, mCount * words * 4, mPositions.get() + mStart * words);
  // With a buffer bound, the null pointer means offset 0. The range is chosen by mStart in
  // glDrawArrays instead, which works for all the arrays at once.
  glVertexPointer(static_cast<GLint>(words), GL_FIXED, 0, nullptr);
  if (mFormat & kNormal) {
    GLPort::tglEnableClientState_NormalArray();
    GLPort::tglBindVertexBuffer(mBuffers[eNormal]);
    glBufferSubData(GL_ARRAY_BUFFER, mStart * kNormalWords * 4, mCount * kNormalWords * 4,
                    mNormals.get() + mStart * kNormalWords);
    glNormalPointer(GL_FIXED, 0, nullptr);
  }
  if (mFormat & kColorBytes) {
    GLPort::tglEnableClientState_ColorArray();
    GLPort::tglBindVertexBuffer(mBuffers[eColorBytes]);
    glBufferSubData(GL_ARRAY_BUFFER, mStart * kColorBytesPerVertex, mCount * kColorBytesPerVertex,
                    mColorBytes.get() + mStart * kColorBytesPerVertex);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
  } else if (mFormat & kColorWords) {
    GLPort::tglEnableClientState_ColorArray();
    GLPort::tglBindVertexBuffer(mBuffers[eColorWords]);
    glBufferSubData(GL_ARRAY_BUFFER, mStart * kColorWordsPerVertex * 4, mCount * kColorWordsPerVertex * 4,
                    mColorWords.get() + mStart * kColorWordsPerVertex);
    glColorPointer(4, GL_FIXED, 0, nullptr);
  }
  if (mFormat & kTexCoord) {
    GLPort::tglEnableClientState_TextureCoordArray();
    GLPort::tglBindVertexBuffer(mBuffers[eTexCoord]);
    glBufferSubData(GL_ARRAY_BUFFER, mStart * kTexCoordWords * 4, mCount * kTexCoordWords * 4,
                    mTexCoords.get() + mStart * kTexCoordWords);
    glTexCoordPointer(2, GL_FIXED, 0, nullptr);
  }
  const void* colours = nullptr;
  size_t colourBytes = 0;
  if (mFormat & kColorBytes) {
    colours = mColorBytes.get() + mStart * kColorBytesPerVertex;
    colourBytes = mCount * kColorBytesPerVertex;
  } else if (mFormat & kColorWords) {
    colours = mColorWords.get() + mStart * kColorWordsPerVertex;
    colourBytes = mCount * kColorWordsPerVertex * 4;
  }
  // The record reads the CPU copies, not the GL buffers, so these pointers must cover exactly the
  // range being drawn. The loop may run no times, once, or once per changed region.
  for (FrameRecord::Passes passes = FrameRecord::Draw(
           mPrimitive, mCount, words == 2 ? FrameRecord::kFixedXY : FrameRecord::kFixedXYZ, false,
           mPositions.get() + mStart * words, mCount * words * 4, colours, colourBytes,
           (mFormat & kTexCoord) ? mTexCoords.get() + mStart * kTexCoordWords : nullptr, mCount * kTexCoordWords * 4);
       passes.Next();)
    glDrawArrays(mPrimitive, static_cast<GLint>(mStart), static_cast<GLsizei>(mCount));
  ++mDrawCallCount;
  // GL leaves the current colour undefined after drawing with a colour array enabled.
  if (mFormat & (kColorBytes | kColorWords)) GLPort::tglApplyColor4();
}

void GLDynamicRender::End() {
  if (!mOpen) return;
  // The minimum drops a remainder that is only carried-over vertices: a strip that ended exactly
  // on a full chunk has 2 left, which make no triangle.
  if (mCount > 0 && mCount >= mMinimum) draw();
  // Left bound, the buffer would turn a later draw's client array pointers into offsets.
  GLPort::tglBindVertexBuffer(0);
  GLPort::tglDisableClientState_VertexArray();
  GLPort::tglDisableClientState_NormalArray();
  GLPort::tglDisableClientState_TextureCoordArray();
  GLPort::tglDisableClientState_ColorArray();
  mOpen = 0;
}

namespace {
// Must not be called while a batch is open: Begin would refuse, and the corners would join that
// batch. Texturing is on when it returns, whatever it was before.
void drawOutline(GLDynamicRender& renderer, unsigned primitive, const float* xy, int corners,
                 tMath::tVector<float, 4> const& colour) {
  const int32_t colourWords[4] = {tMath::FloatToGLFixed(colour.x), tMath::FloatToGLFixed(colour.y),
                                  tMath::FloatToGLFixed(colour.z), tMath::FloatToGLFixed(colour.w)};
  glDisable(GL_TEXTURE_2D);
  renderer.Begin(primitive, GLDynamicRender::kPosition2D | GLDynamicRender::kColorWords);
  for (int i = 0; i < corners; ++i) {
    // These locals last only for one turn of the loop, which is enough because Transmit copies
    // them before it returns.
    const int32_t position[2] = {tMath::FloatToGLFixed(xy[2 * i]), tMath::FloatToGLFixed(xy[2 * i + 1])};
    GLDynamicRender::VertexRef vertex;
    vertex.position = position;
    vertex.colorWords = colourWords;
    renderer.Transmit(&vertex);
  }
  renderer.End();
  glEnable(GL_TEXTURE_2D);
}
}  // namespace

void GLDynamicRender::DrawLine(float x0, float y0, float x1, float y1, tMath::tVector<float, 4> const& colour) {
  const float xy[4] = {x0, y0, x1, y1};
  drawOutline(*this, GL_LINES, xy, 2, colour);
}

void GLDynamicRender::DrawRectangle(float x0, float y0, float x1, float y1, tMath::tVector<float, 4> const& colour) {
  // Corners go round the perimeter, and GL_LINE_LOOP adds the closing edge from (x0, y1) back to
  // (x0, y0).
  const float xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
  drawOutline(*this, GL_LINE_LOOP, xy, 4, colour);
}
