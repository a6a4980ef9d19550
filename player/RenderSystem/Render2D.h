#pragma once
#include <cstdint>
#include <memory>

class GLTexture;

// The textured-quad batcher. A batch gathers quads for up to five textures,
// one slot each, and draws every slot with one indexed draw when it ends.
// Callers write quads either with vertex2/tex2 or straight into the current
// slot's cursors, after reserveQuads has made room.
class Render2D {
 public:
  static constexpr unsigned kSlotCount = 5;
  static constexpr unsigned kQuadCapacity = 4096;  // per slot, and the index buffer's quads
  static constexpr unsigned kVerticesPerQuad = 4;
  static constexpr unsigned kIndicesPerQuad = 6;
  static constexpr unsigned kVertexCapacity = kQuadCapacity * kVerticesPerQuad;
  static constexpr unsigned kIndexCapacity = kQuadCapacity * kIndicesPerQuad;
  static constexpr unsigned kPositionBufferBytes = 131072;
  static constexpr unsigned kTexCoordBufferBytes = 131072;
  static constexpr unsigned kColorBufferBytes = 65536;
  // Guard words after the position and texture coordinate arrays, and guard
  // bytes after the colour array; written once, never read.
  static constexpr unsigned kGuardWords = 2;
  static constexpr unsigned kColorGuardBytes = 4;
  static constexpr uint8_t kGuardByte = 0xCD;

  // Stream bits of the batch mode.
  static constexpr unsigned kStreamPositions = 1;
  static constexpr unsigned kStreamTexCoords = 2;
  static constexpr unsigned kStreamColors = 8;
  // Slot flags: scroll the texture horizontally, or else vertically.
  static constexpr unsigned kScrollHorizontal = 2;
  static constexpr unsigned kScrollVertical = 4;

  struct BatchBuffer {
    std::unique_ptr<int32_t[]> mPositions;  // two 16.16 words per vertex
    std::unique_ptr<int32_t[]> mTexCoords;  // two 16.16 words per vertex
    std::unique_ptr<uint8_t[]> mColors;     // red, green, blue, alpha per vertex
    int32_t* mPositionCursor = nullptr;
    int32_t* mTexCoordCursor = nullptr;
    uint8_t* mColorCursor = nullptr;
    unsigned mTexture = 0;  // GL texture name
    int32_t mInUse = 0;
    unsigned mFlags = 0;
    float mOffset = 0.0f;
    bool mOverflowTraced = false;

    unsigned positionVertices() const;
    unsigned texCoordVertices() const;
    unsigned colorVertices() const;
    // Whole quads every stream still has room for.
    unsigned freeQuads() const;
  };

  Render2D();
  ~Render2D();
  Render2D(const Render2D&) = delete;
  Render2D& operator=(const Render2D&) = delete;

  // 0, changing nothing, while a batch is open.
  int begin(unsigned mode);
  // Makes `texture`'s slot current. A sixth texture draws the batch and
  // opens a new one in the same mode. Always 1.
  int swapTexture(unsigned texture, unsigned flags, float const& offset);
  // The texture's GL name, made resident first; null selects no texture.
  int swapTexture(GLTexture* texture, unsigned flags, float const& offset);
  // Ensures the current slot can take `quads` more quads, drawing the batch
  // and reopening it with the same texture when it cannot. False, with a
  // trace, when no batch is open or `quads` exceeds a slot's capacity.
  bool reserveQuads(unsigned quads);
  // Append one value to the current slot; a full stream refuses it with a
  // trace.
  void vertex2(float x, float y);
  void tex2(float s, float t);
  int end();

  BatchBuffer& getCurrentBuffer() { return mSlots[mCurrentSlot]; }
  bool isOpen() const { return mOpen != 0; }
  unsigned getMode() const { return mMode; }
  unsigned getCurrentSlot() const { return mCurrentSlot; }
  // Draw calls issued since construction.
  unsigned long getDrawCallCount() const { return mDrawCallCount; }

 private:
  void drawSlot(BatchBuffer& slot);
  void traceOverflow(BatchBuffer& slot);

  unsigned mPositionBuffer = 0;
  unsigned mTexCoordBuffer = 0;
  unsigned mColorBuffer = 0;
  unsigned mIndexBuffer = 0;
  int32_t mOpen = 0;
  unsigned mCurrentSlot = 0;
  BatchBuffer mSlots[kSlotCount];
  unsigned mMode = 0;
  unsigned long mDrawCallCount = 0;
};
