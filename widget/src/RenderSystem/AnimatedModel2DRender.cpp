/*
 * Gathers quads in memory, one slot per texture, and draws each slot with a single indexed call.
 * The order is begin, then swapTexture and addQuad as often as needed, then end, and the colour
 * and texture flags chosen in begin hold for the whole batch. Slots are drawn in the order their
 * textures were first used, not in the order of the quads, so overlapping quads of different
 * textures may need separate batches. All slots share one set of buffer objects, which is refilled
 * before each draw.
 */
#include "RenderSystem/AnimatedModel2DRender.h"

#include <GLES/gl.h>

#include <cstdio>
#include <cstring>

namespace {

// Sixteen bytes of 255, one opaque white RGBA colour for each of the four corners.
const uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

// The batcher's programming-error lines; drawing goes on after them.
void ReportMisuse(const char* condition) {
  std::printf("Assertion failed: %s\n", condition);
  std::fflush(stdout);
}

}  // namespace

AnimatedModel2DRender::BatchBuffer::~BatchBuffer() {
  delete[] mVertices;
  delete[] mTexCoords;
  delete[] mColors;
}

void AnimatedModel2DRender::BatchBuffer::init() {
  // The arrays are allocated once and then reused; a repeated call only rewinds them.
  if (mVertices == nullptr) {
    mVertices = new int32_t[kVertexBytes / 4];
    mTexCoords = new int32_t[kTexCoordBytes / 4];
    mColors = new uint8_t[kColorBytes];
  }
  rewind();
}

void AnimatedModel2DRender::BatchBuffer::rewind() {
  // Moving the write positions back is enough to empty the slot, since quadCount is derived from
  // mVertexPos.
  mVertexPos = mVertices;
  mTexCoordPos = mTexCoords;
  mColorPos = mColors;
}

AnimatedModel2DRender::AnimatedModel2DRender() {
  GLuint names[4] = {0, 0, 0, 0};
  glGenBuffers(4, names);
  mVertexBuffer = names[0];
  mTexCoordBuffer = names[1];
  mIndexBuffer = names[2];
  mColorBuffer = names[3];
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  // Storage is reserved for one full slot without data, as drawSlots uploads the slots one after
  // another.
  glBufferData(GL_ARRAY_BUFFER, kVertexBytes, nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, mTexCoordBuffer);
  glBufferData(GL_ARRAY_BUFFER, kTexCoordBytes, nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, mColorBuffer);
  glBufferData(GL_ARRAY_BUFFER, kColorBytes, nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  GLushort* indices = new GLushort[MAX_QUAD_NUM * 6];
  for (unsigned q = 0; q < MAX_QUAD_NUM; ++q) {
    // Corners run around the quad and are split into two triangles: quad 1 uses 4, 5, 6 and 6, 7,
    // 4. The highest index is 5999, which fits in 16 bits, and the pattern never changes, so it is
    // uploaded once.
    const GLushort first = static_cast<GLushort>(q * 4);
    GLushort* tri = indices + q * 6;
    tri[0] = first;
    tri[1] = first + 1;
    tri[2] = first + 2;
    tri[3] = first + 2;
    tri[4] = first + 3;
    tri[5] = first;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, kIndexBytes, indices, GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  delete[] indices;

  for (Slot& slot : mBatches) slot.buffer.init();
  mTextureFlag = 1;
}

AnimatedModel2DRender::~AnimatedModel2DRender() {
  const GLuint names[4] = {mVertexBuffer, mTexCoordBuffer, mIndexBuffer, mColorBuffer};
  for (GLuint name : names)
    if (name != 0) glDeleteBuffers(1, &name);
}

void AnimatedModel2DRender::begin(int colour, int texture) {
  if (mOpen) return;
  for (Slot& slot : mBatches) {
    slot.buffer.rewind();
    slot.buffer.mTexID = 0;
    slot.used = 0;
  }
  mUsedBatchCount = 0;
  mCurrentBatch = 0;
  mColorFlag = colour != 0 ? 1 : 0;
  mTextureFlag = texture != 0 ? 1 : 0;
  // Untextured quads all go into slot 0, which no swapTexture names.
  if (!mTextureFlag) mUsedBatchCount = 1;
  mDrawCount = 0;
  mOpen = 1;
}

int AnimatedModel2DRender::swapTexture(unsigned texID) {
  if (texID == 0) {
    ReportMisuse("texID");
    return 1;
  }
  if (mUsedBatchCount == 0) {
    mBatches[0].buffer.mTexID = texID;
    mBatches[0].used = 1;
    mUsedBatchCount = 1;
    return 1;
  }
  // Runs of quads with the same texture end here without a search.
  if (mBatches[mCurrentBatch].buffer.mTexID == texID) return 1;
  for (unsigned i = 0; i < mUsedBatchCount; ++i) {
    if (mBatches[i].buffer.mTexID == texID) {
      mCurrentBatch = i;
      return 1;
    }
  }
  if (mUsedBatchCount >= MAX_TEXTURE_SWAP) {
    ReportMisuse("usedBatchCount <= MAX_TEXTURE_SWAP && \"reach max texture swap buffer!! need expends the buffer! \"");
    // Draw what the ten slots hold and start over with this texture alone.
    flush();
    // Unlike an ordinary flush, the textures are forgotten too, so the new one takes slot 0.
    for (Slot& slot : mBatches) {
      slot.buffer.mTexID = 0;
      slot.used = 0;
    }
    mUsedBatchCount = 0;
  }
  const unsigned next = mUsedBatchCount;
  mBatches[next].buffer.mTexID = texID;
  mBatches[next].used = 1;
  mCurrentBatch = next;
  ++mUsedBatchCount;
  return 1;
}

void AnimatedModel2DRender::addQuad(const int32_t vertices[8], const int32_t texCoords[8], const uint8_t colors[16]) {
  BatchBuffer* batch = &mBatches[mCurrentBatch].buffer;
  if ((batch->quadCount() + 1) * 4 >= MAX_VERTEX_NUM) {
    // A slot draws fewer than 6000 vertices: the quad goes into the next batch.
    ReportMisuse("numVertex<MAX_VERTEX_NUM");
    // The flush draws and empties every slot but keeps their textures, so the batch pointer taken
    // above still names the right slot. With 1499 quads stored, the next would make 6000 vertices
    // and lands here.
    flush();
  }
  std::memcpy(batch->mVertexPos, vertices, 32);
  batch->mVertexPos += 8;
  std::memcpy(batch->mTexCoordPos, texCoords, 32);
  batch->mTexCoordPos += 8;
  // Without the colour flag any colours passed in are dropped and no colour data is uploaded.
  if (mColorFlag) {
    std::memcpy(batch->mColorPos, colors != nullptr ? static_cast<const void*>(colors) : kWhite, 16);
    batch->mColorPos += 16;
  }
}

void AnimatedModel2DRender::end() {
  // The batch closes even if no texture was ever chosen. The slots are not rewound here but by the
  // next begin, which must come before more quads are added.
  mOpen = 0;
  if (mUsedBatchCount == 0) return;
  drawSlots();
  mUsedBatchCount = 0;
}

void AnimatedModel2DRender::flush() {
  drawSlots();
  for (Slot& slot : mBatches) slot.buffer.rewind();
}

void AnimatedModel2DRender::drawSlots() {
  glDisableClientState(GL_NORMAL_ARRAY);
  if (mColorFlag)
    glEnableClientState(GL_COLOR_ARRAY);
  else
    glDisableClientState(GL_COLOR_ARRAY);
  if (mTextureFlag) {
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  } else {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);

  for (unsigned i = 0; i < mUsedBatchCount; ++i) {
    const BatchBuffer& batch = mBatches[i].buffer;
    const unsigned quads = batch.quadCount();
    // A texture that was selected but received no quads costs no draw call.
    if (quads == 0) continue;
    // Three quads make 12 vertices: 96 bytes of positions, 96 of texture coordinates, 48 of
    // colours, and 18 indices.
    const GLsizeiptr vertexCount = static_cast<GLsizeiptr>(quads) * 4;
    if (mTextureFlag) glBindTexture(GL_TEXTURE_2D, batch.mTexID);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexCount * 8, batch.mVertices);
    // The null pointer means offset 0 in the buffer bound at this moment, so each array's buffer
    // has to be bound before its pointer call.
    glVertexPointer(2, GL_FIXED, 0, nullptr);
    if (mTextureFlag) {
      glBindBuffer(GL_ARRAY_BUFFER, mTexCoordBuffer);
      glBufferSubData(GL_ARRAY_BUFFER, 0, vertexCount * 8, batch.mTexCoords);
      glTexCoordPointer(2, GL_FIXED, 0, nullptr);
    }
    if (mColorFlag) {
      glBindBuffer(GL_ARRAY_BUFFER, mColorBuffer);
      glBufferSubData(GL_ARRAY_BUFFER, 0, vertexCount * 4, batch.mColors);
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, nullptr);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++mDrawCount;
  }

  // Left bound, these buffers would make later code that passes client memory pointers have them
  // read as buffer offsets.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
