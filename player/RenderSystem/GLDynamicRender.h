#pragma once
#include <cstdint>
#include <memory>

#include "Base/Math/float/tVector.h"

// Immediate-style drawing of small primitives built vertex by vertex. Vertices
// gather in CPU arrays and stream through five small buffers, one per
// attribute; a batch longer than a chunk is drawn chunk by chunk, strips and
// fans carrying their shared vertices across.
class GLDynamicRender {
 public:
  // Vertex format flags.
  static constexpr unsigned kPosition2D = 1;
  static constexpr unsigned kPosition3D = 2;  // only without kPosition2D
  static constexpr unsigned kNormal = 4;
  static constexpr unsigned kColorBytes = 8;
  static constexpr unsigned kColorWords = 16;  // only without kColorBytes
  static constexpr unsigned kTexCoord = 32;

  static constexpr unsigned kDefaultChunk = 32;
  // Two chunks of the largest size (33, a multiple of 3 for triangles), so a
  // full chunk always fits and batches alternate between the two halves.
  static constexpr unsigned kCapacity = 66;

  // The attributes of one vertex, as GL fixed-point words or bytes; only the
  // pointers of the batch's format are read.
  struct VertexRef {
    int32_t const* position = nullptr;
    int32_t const* normal = nullptr;
    int32_t const* colorWords = nullptr;
    int32_t const* texCoord = nullptr;
    void const* unused = nullptr;
    uint8_t const* colorBytes = nullptr;
  };

  GLDynamicRender();
  ~GLDynamicRender();
  GLDynamicRender(const GLDynamicRender&) = delete;
  GLDynamicRender& operator=(const GLDynamicRender&) = delete;

  // Arrays and buffers; a second call keeps the first ones. Returns 1.
  int Init();
  void ShutDown();

  // 0, changing nothing, while a batch is open or without a position flag.
  int Begin(unsigned primitive, unsigned format);
  void Transmit(VertexRef const* vertex);
  void End();

  static unsigned GetMinRequireNum(unsigned primitive);
  static unsigned GetPrimitiveNum(unsigned primitive, unsigned vertices);

  // Untextured; texturing is on again afterwards.
  void DrawLine(float x0, float y0, float x1, float y1, tMath::tVector<float, 4> const& colour);
  void DrawRectangle(float x0, float y0, float x1, float y1, tMath::tVector<float, 4> const& colour);

  bool isOpen() const { return mOpen != 0; }
  unsigned getStart() const { return mStart; }
  unsigned getChunk() const { return mChunk; }
  unsigned getPrimitive() const { return mPrimitive; }
  unsigned getFormat() const { return mFormat; }
  // Draws issued since construction.
  unsigned long getDrawCallCount() const { return mDrawCallCount; }

 private:
  enum Attribute { ePosition, eNormal, eTexCoord, eColorBytes, eColorWords, eAttributeCount };

  struct SavedVertex {
    int32_t position[3];
    int32_t normal[3];
    int32_t colorWords[4];
    int32_t texCoord[2];
    uint8_t colorBytes[4];
  };

  unsigned positionWords() const { return (mFormat & kPosition2D) ? 2 : 3; }
  void append(VertexRef const* vertex);
  void save(VertexRef const* vertex);
  void draw();
  void moveCursorsToStart();

  int32_t mOpen = 0;
  unsigned mFormat = 0;
  unsigned mStart = 0;
  unsigned mCapacity = kCapacity;
  unsigned mChunk = kDefaultChunk;
  unsigned mCount = 0;
  unsigned mPrimitive = 0;
  unsigned mMinimum = 1;
  SavedVertex mSaved = {};
  unsigned mBuffers[eAttributeCount] = {};
  std::unique_ptr<int32_t[]> mPositions;
  std::unique_ptr<int32_t[]> mNormals;
  std::unique_ptr<int32_t[]> mColorWords;
  std::unique_ptr<uint8_t[]> mColorBytes;
  std::unique_ptr<int32_t[]> mTexCoords;
  int32_t* mPositionCursor = nullptr;
  int32_t* mNormalCursor = nullptr;
  int32_t* mColorWordCursor = nullptr;
  uint8_t* mColorByteCursor = nullptr;
  int32_t* mTexCoordCursor = nullptr;
  unsigned long mDrawCallCount = 0;
};
