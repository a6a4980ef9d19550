/*
 * Collects textured quads in CPU arrays, one slot per texture, and draws them when the batch ends.
 * begin empties the slots, swapTexture picks or takes one, the writers advance its cursors, and
 * end uploads each used slot into shared GL buffers and draws it. A cursor's distance from its
 * array start is the only record of how full a stream is. Slots are drawn in the order they were
 * taken, not the order quads arrived: quads for textures A, B, A draw both A groups before B. When
 * slots or room run out, the batch is drawn and reopened midway.
 */
#include "RenderSystem/Render2D.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTexture.h"
#include "RenderSystem/QuadIndices.h"
#include "RenderSystem/RH.h"

namespace {
const char kTraceSource[] = "RenderSystem/Render2D";
const unsigned kOverflowTraceLine = 274;
const unsigned kWordsPerVertex = 2;
const unsigned kColorBytesPerVertex = 4;
// 16384 vertices of two words give 32768 words, or 131072 bytes; the asserts below tie this to the
// GL buffer sizes, so a capacity change must touch both.
const unsigned kStreamWords = Render2D::kVertexCapacity * kWordsPerVertex;
const unsigned kColorBytes = Render2D::kVertexCapacity * kColorBytesPerVertex;

static_assert(kStreamWords * sizeof(int32_t) == Render2D::kPositionBufferBytes, "position buffer holds a slot");
static_assert(kStreamWords * sizeof(int32_t) == Render2D::kTexCoordBufferBytes, "coordinate buffer holds a slot");
static_assert(kColorBytes == Render2D::kColorBufferBytes, "colour buffer holds a slot");

std::unique_ptr<int32_t[]> makeStream() {
  std::unique_ptr<int32_t[]> words(new int32_t[kStreamWords + Render2D::kGuardWords]);
  std::memset(words.get() + kStreamWords, Render2D::kGuardByte, Render2D::kGuardWords * sizeof(int32_t));
  return words;
}

// Rewinding the cursors is what empties a slot; the old array contents stay and are overwritten.
void resetCursors(Render2D::BatchBuffer& slot) {
  slot.mPositionCursor = slot.mPositions.get();
  slot.mTexCoordCursor = slot.mTexCoords.get();
  slot.mColorCursor = slot.mColors.get();
}

void takeTexture(Render2D::BatchBuffer& slot, unsigned texture, unsigned flags, float offset) {
  slot.mTexture = texture;
  slot.mInUse = 1;
  slot.mFlags = flags;
  slot.mOffset = offset;
}

// Leaves the new buffer bound, so the caller has to unbind when it is done.
void createBuffer(unsigned& name, GLenum target, unsigned bytes, const void* data, GLenum usage) {
  glGenBuffers(1, &name);
  if (target == GL_ARRAY_BUFFER)
    GLPort::tglBindVertexBuffer(name);
  else
    GLPort::tglBindIndexBuffer(name);
  glBufferData(target, bytes, data, usage);
}
}  // namespace

unsigned Render2D::BatchBuffer::positionVertices() const {
  return static_cast<unsigned>(mPositionCursor - mPositions.get()) / kWordsPerVertex;
}

unsigned Render2D::BatchBuffer::texCoordVertices() const {
  return static_cast<unsigned>(mTexCoordCursor - mTexCoords.get()) / kWordsPerVertex;
}

unsigned Render2D::BatchBuffer::colorVertices() const {
  return static_cast<unsigned>(mColorCursor - mColors.get()) / kColorBytesPerVertex;
}

// The fullest stream decides, since a quad needs room in each. With 16380 positions written and
// fewer of the others, (16384 - 16380) / 4 leaves one quad; with 16381 it leaves none.
unsigned Render2D::BatchBuffer::freeQuads() const {
  const unsigned used = std::max(positionVertices(), std::max(texCoordVertices(), colorVertices()));
  return (kVertexCapacity - used) / kVerticesPerQuad;
}

Render2D::Render2D() {
  for (BatchBuffer& slot : mSlots) {
    slot.mPositions = makeStream();
    slot.mTexCoords = makeStream();
    slot.mColors.reset(new uint8_t[kColorBytes + kColorGuardBytes]);
    std::memset(slot.mColors.get() + kColorBytes, kGuardByte, kColorGuardBytes);
    resetCursors(slot);
  }

  std::unique_ptr<uint16_t[]> indices(new uint16_t[kIndexCapacity]);
  fillQuadIndices(indices.get(), kQuadCapacity);
  // Null data only reserves storage; drawSlot fills it later. The indices never change, so they
  // are uploaded once here, and 16384 vertices keep each index within 16 bits.
  createBuffer(mPositionBuffer, GL_ARRAY_BUFFER, kPositionBufferBytes, nullptr, GL_DYNAMIC_DRAW);
  createBuffer(mTexCoordBuffer, GL_ARRAY_BUFFER, kTexCoordBufferBytes, nullptr, GL_DYNAMIC_DRAW);
  createBuffer(mColorBuffer, GL_ARRAY_BUFFER, kColorBufferBytes, nullptr, GL_DYNAMIC_DRAW);
  createBuffer(mIndexBuffer, GL_ELEMENT_ARRAY_BUFFER, kIndexCapacity * sizeof(uint16_t), indices.get(), GL_STATIC_DRAW);
  // With a buffer still bound, GL would read a later client-memory pointer as an offset into that
  // buffer.
  GLPort::tglBindVertexBuffer(0);
  GLPort::tglBindIndexBuffer(0);
}

Render2D::~Render2D() {
  const unsigned buffers[] = {mPositionBuffer, mTexCoordBuffer, mColorBuffer, mIndexBuffer};
  for (unsigned name : buffers)
    if (name) GLPort::tglDeleteBuffers(1, &name);
}

int Render2D::begin(unsigned mode) {
  if (mOpen) return 0;
  for (BatchBuffer& slot : mSlots) {
    resetCursors(slot);
    slot.mTexture = 0;
    slot.mInUse = 0;
    slot.mOverflowTraced = false;
  }
  mMode = mode;
  mCurrentSlot = 0;
  mOpen = 1;
  return 1;
}

int Render2D::swapTexture(unsigned texture, unsigned flags, float const& offset) {
  // The first texture of a batch takes slot 0, which begin has already made current.
  if (!mSlots[0].mInUse) {
    takeTexture(mSlots[0], texture, flags, offset);
    return 1;
  }
  if (mSlots[mCurrentSlot].mTexture == texture) return 1;
  // Slots are matched by texture name alone, so a slot keeps the flags and offset of the call that
  // took it.
  for (unsigned i = 0; i < kSlotCount; ++i) {
    if (mSlots[i].mInUse && mSlots[i].mTexture == texture) {
      mCurrentSlot = i;
      return 1;
    }
  }
  for (unsigned i = 1; i < kSlotCount; ++i) {
    if (!mSlots[i].mInUse) {
      takeTexture(mSlots[i], texture, flags, offset);
      mCurrentSlot = i;
      return 1;
    }
  }
  // All five taken: the batch goes on in the caller's mode, so per-vertex
  // colours survive the flush.
  const unsigned mode = mMode;
  // end must come first, because begin refuses while the batch is open. begin also makes slot 0
  // current again, so the texture goes there.
  end();
  begin(mode);
  takeTexture(mSlots[0], texture, flags, offset);
  return 1;
}

int Render2D::swapTexture(GLTexture* texture, unsigned flags, float const& offset) {
  return swapTexture(texture ? texture->GetID() : 0u, flags, offset);
}

bool Render2D::reserveQuads(unsigned quads) {
  if (!mOpen || quads > kQuadCapacity) {
    traceOverflow(getCurrentBuffer());
    return false;
  }
  const BatchBuffer& slot = getCurrentBuffer();
  if (slot.freeQuads() >= quads) return true;
  // Copied before the flush because slot refers to live storage, and begin resets its texture to
  // 0.
  const unsigned texture = slot.mTexture;
  const unsigned flags = slot.mFlags;
  const float offset = slot.mOffset;
  const unsigned mode = mMode;
  end();
  begin(mode);
  takeTexture(mSlots[0], texture, flags, offset);
  return true;
}

void Render2D::traceOverflow(BatchBuffer& slot) {
  // One trace per slot and batch: begin clears the mark, so a loop writing into a full stream does
  // not repeat the message for each vertex.
  if (slot.mOverflowTraced) return;
  slot.mOverflowTraced = true;
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(kTraceSource, kOverflowTraceLine, true, true, false, "[Render2D] Indices overflow!\n");
}

void Render2D::vertex2(float x, float y) {
  BatchBuffer& slot = getCurrentBuffer();
  // Tested before either word is written, so a vertex goes in whole or not at all and the guard
  // words stay untouched.
  if (slot.positionVertices() >= kVertexCapacity) return traceOverflow(slot);
  *slot.mPositionCursor++ = tMath::FloatToGLFixed(x);
  *slot.mPositionCursor++ = tMath::FloatToGLFixed(y);
}

void Render2D::tex2(float s, float t) {
  BatchBuffer& slot = getCurrentBuffer();
  if (slot.texCoordVertices() >= kVertexCapacity) return traceOverflow(slot);
  *slot.mTexCoordCursor++ = tMath::FloatToGLFixed(s);
  *slot.mTexCoordCursor++ = tMath::FloatToGLFixed(t);
}

int Render2D::end() {
  mOpen = 0;
  // Quads written without any swapTexture call are not drawn, since no slot was marked in use.
  if (!mSlots[0].mInUse) return 1;
  GLPort::tglBindIndexBuffer(mIndexBuffer);
  for (BatchBuffer& slot : mSlots) {
    // Slots are taken from the lowest free index up, so the first unused one ends the list.
    if (!slot.mInUse) break;
    drawSlot(slot);
  }
  GLPort::tglBindIndexBuffer(0);
  GLPort::tglBindVertexBuffer(0);
  return 1;
}

void Render2D::drawSlot(BatchBuffer& slot) {
  RH_AddPerformanceStat(kRenderStatTextureSwaps, 1);
  glBindTexture(GL_TEXTURE_2D, slot.mTexture);
  GLPort::tglTextureBound(slot.mTexture);

  const bool scroll = (slot.mFlags & (kScrollHorizontal | kScrollVertical)) != 0;
  GLint wrapS = GL_REPEAT;
  GLint wrapT = GL_REPEAT;
  // Scrolling moves the coordinates through the texture matrix, leaving the stream unchanged.
  // Repeat wrapping lets shifted coordinates pass the texture's edge. Wrap modes belong to the
  // texture object, so they are saved here and put back after the draw. If both scroll flags are
  // set, only the horizontal one acts.
  if (scroll) {
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    const GLfixed offset = tMath::FloatToGLFixed(slot.mOffset);
    if (slot.mFlags & kScrollHorizontal)
      glTranslatex(offset, 0, 0);
    else
      glTranslatex(0, offset, 0);
  }

  // Positions are bounded by the stream capacity, so the indices never run
  // past the index buffer.
  const unsigned vertices = slot.positionVertices();
  // An incomplete quad is dropped: 10 vertices give 2 quads, 12 indices and 4 triangles. The
  // position count also sizes the other uploads, so callers must write as many texture coordinates
  // and colours as positions when those streams are on.
  const unsigned quads = vertices / kVerticesPerQuad;
  const unsigned indices = quads * kIndicesPerQuad;
  RH_AddPerformanceStat(kRenderStatTriangles, static_cast<int>(indices / 3));

  GLPort::tglDisableClientState_ColorArray();
  GLPort::tglDisableClientState_NormalArray();
  if (mMode & kStreamPositions) {
    GLPort::tglEnableClientState_VertexArray();
    // The pointer call records whichever buffer is bound at that moment, so each stream binds its
    // buffer before its upload and pointer; the null pointer means offset 0 in it.
    GLPort::tglBindVertexBuffer(mPositionBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertices * kWordsPerVertex * sizeof(int32_t), slot.mPositions.get());
    glVertexPointer(2, GL_FIXED, 0, nullptr);
  }
  if (mMode & kStreamTexCoords) {
    GLPort::tglEnableClientState_TextureCoordArray();
    GLPort::tglBindVertexBuffer(mTexCoordBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertices * kWordsPerVertex * sizeof(int32_t), slot.mTexCoords.get());
    glTexCoordPointer(2, GL_FIXED, 0, nullptr);
  } else {
    GLPort::tglDisableClientState_TextureCoordArray();
  }
  if (mMode & kStreamColors) {
    GLPort::tglEnableClientState_ColorArray();
    GLPort::tglBindVertexBuffer(mColorBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertices * kColorBytesPerVertex, slot.mColors.get());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
  } else {
    GLPort::tglDisableClientState_ColorArray();
  }
  const size_t streamBytes = vertices * kWordsPerVertex * sizeof(int32_t);
  // Decides how often the loop below draws. Without a position stream there is no geometry to hand
  // over, so the draw runs once or not at all, as DrawUnseen answers.
  FrameRecord::Passes passes =
      !(mMode & kStreamPositions)
          ? FrameRecord::Passes(FrameRecord::DrawUnseen() ? 1 : 0)
          : FrameRecord::Draw(GL_TRIANGLES, indices, FrameRecord::kFixedXY, true, slot.mPositions.get(), streamBytes,
                              (mMode & kStreamTexCoords) ? slot.mTexCoords.get() : nullptr, streamBytes,
                              (mMode & kStreamColors) ? slot.mColors.get() : nullptr, vertices * kColorBytesPerVertex);
  while (passes.Next()) {
    RH_AddPerformanceStat(kRenderStatDrawCalls, 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_SHORT, nullptr);
  }
  // Goes up once per slot, whereas the statistic in the loop counts each pass.
  ++mDrawCallCount;
  // GL leaves the current colour undefined after a draw with the colour array enabled, so it is
  // applied again.
  if (mMode & kStreamColors) GLPort::tglApplyColor4();

  if (scroll) {
    // The pop must run while the matrix mode is still GL_TEXTURE, and the wrap calls while this
    // slot's texture is still bound.
    glPopMatrix();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    // Back to the mode every other drawing expects, so that a caller's
    // next matrix call does not land on the texture matrix.
    glMatrixMode(GL_MODELVIEW);
  }
}
