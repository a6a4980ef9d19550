#pragma once
#include <cstdint>

#include "Base/Singleton.h"

// Collects textured quads in client arrays grouped by texture and draws each
// texture's quads with one upload and one indexed draw from vertex buffer
// objects. Made after the GL context exists, destroyed before it goes.
class AnimatedModel2DRender : public Singleton<AnimatedModel2DRender, Tag_Singleton_Manual> {
 public:
  static const unsigned MAX_TEXTURE_SWAP = 10;
  static const unsigned MAX_QUAD_NUM = 1500;
  // The draw takes fewer vertices than this per slot, so 1499 quads.
  static const unsigned MAX_VERTEX_NUM = 6000;
  static const unsigned kVertexBytes = MAX_QUAD_NUM * 32;
  static const unsigned kTexCoordBytes = MAX_QUAD_NUM * 32;
  static const unsigned kColorBytes = MAX_QUAD_NUM * 16;
  static const unsigned kIndexBytes = MAX_QUAD_NUM * 12;

  // One texture's quads: 16.16 fixed-point positions and texture
  // coordinates, RGBA byte colours, and the write position in each.
  class BatchBuffer {
   public:
    BatchBuffer() = default;
    ~BatchBuffer();
    BatchBuffer(const BatchBuffer&) = delete;
    BatchBuffer& operator=(const BatchBuffer&) = delete;

    void init();
    void rewind();
    unsigned quadCount() const { return static_cast<unsigned>(mVertexPos - mVertices) / 8; }

    int32_t* mVertices = nullptr;
    int32_t* mTexCoords = nullptr;
    uint8_t* mColors = nullptr;
    int32_t* mVertexPos = nullptr;
    int32_t* mTexCoordPos = nullptr;
    uint8_t* mColorPos = nullptr;
    uint32_t mTexID = 0;
  };

  AnimatedModel2DRender();
  ~AnimatedModel2DRender();
  AnimatedModel2DRender(const AnimatedModel2DRender&) = delete;
  AnimatedModel2DRender& operator=(const AnimatedModel2DRender&) = delete;

  // Ignored while a batch is open.
  void begin(int colour, int texture);
  // Makes the slot of `texID` current; returns 1.
  int swapTexture(unsigned texID);
  // Appends one quad to the current slot: four (x, y) and four (s, t) pairs
  // in 16.16 fixed point, corners in drawing order, and with a colour batch
  // four RGBA colours (white when none are given). A full slot, or a full
  // set of slots, is drawn first and the batch goes on empty.
  void addQuad(const int32_t vertices[8], const int32_t texCoords[8], const uint8_t colors[16] = nullptr);
  void end();

  bool isOpen() const { return mOpen != 0; }
  unsigned getUsedBatchCount() const { return mUsedBatchCount; }
  unsigned getCurrentBatchIndex() const { return mCurrentBatch; }
  const BatchBuffer& getBatch(unsigned slot) const { return mBatches[slot].buffer; }
  // Indexed draws made by the last end() (and the flushes before it).
  unsigned getDrawCount() const { return mDrawCount; }

 private:
  struct Slot {
    BatchBuffer buffer;
    uint32_t used = 0;
  };

  // Draws every used slot and leaves the batch open, empty, with its slots.
  void flush();
  void drawSlots();

  uint32_t mVertexBuffer = 0;
  uint32_t mTexCoordBuffer = 0;
  uint32_t mIndexBuffer = 0;
  uint32_t mColorBuffer = 0;
  uint32_t mOpen = 0;
  uint32_t mUsedBatchCount = 0;
  uint32_t mCurrentBatch = 0;
  uint32_t mColorFlag = 0;
  uint32_t mTextureFlag = 0;
  Slot mBatches[MAX_TEXTURE_SWAP];
  unsigned mDrawCount = 0;
};
