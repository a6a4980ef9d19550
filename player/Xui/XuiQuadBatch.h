#pragma once
#include <cstdint>
#include <memory>

struct FixedQuad;

namespace Xui {

// Textured quads of consecutive pictures and texts, gathered into one draw.
// While a quads-only render callback runs (see XuiRenderDelegate), a
// picture's quad or a text's glyph quads wait here as long as their
// texture, colour and viewport are those of the quads before them, their
// matrices only move and scale and they lie inside the viewport; any other
// quad, a blend or clip change, any other callback and
// the end of the render walk draw what waits first.
//
// Every pixel is the one the quad draws alone. A waiting quad is drawn with
// the very clip and texture coordinates GL computes when it draws the quad
// alone: its fixed-point corners read as GL reads them (the value times
// 1/65535), the projection and world-view matrices as GL holds them, their
// product in GL's order, one product and one sum per coordinate; then through
// identity matrices, which change nothing. A draw holds at most
// kQuadCapacity quads: GL draws a longer run of triangles in parts, and where
// they overlap their colours can come out a level apart from the same
// triangles drawn one after the other.
class XuiQuadBatch {
 public:
  // Corners top-left, top-right, bottom-right, bottom-left, and their texture
  // coordinates, in the picture's own space.
  struct Quad {
    float x0, y0, x1, y1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };
  static constexpr unsigned kQuadCapacity = 16;

  static XuiQuadBatch& Instance();
  ~XuiQuadBatch();
  XuiQuadBatch(XuiQuadBatch const&) = delete;
  XuiQuadBatch& operator=(XuiQuadBatch const&) = delete;

  // False when the quad cannot wait (no quads-only callback runs, a batch of
  // the quad batcher is open, the colour stack is not GL's colour, the
  // matrices turn or reach into depth, a corner lies outside the viewport):
  // the caller draws it now, after what waited.
  // The quad is on the texture GL names `textureId` (0: none, drawn nothing).
  bool Add(unsigned textureId, Quad const& quad);
  // A run of quads on the texture GL names `textureId`, as GL reads them
  // from a fixed-point array, corners in the order drawn: all wait, or none
  // does and the caller draws the run now, after what waited.
  bool Add(unsigned textureId, FixedQuad const* quads, unsigned count);
  // Draws what waits; GL's matrices, colour and bindings are left as they were.
  void Flush();
  // Quads waiting.
  unsigned Pending() const { return mCount; }
  // Draws made of the waiting quads since the start.
  unsigned long Draws() const { return mDraws; }

 private:
  XuiQuadBatch();
  static void FlushInstance();

  unsigned mTextureId = 0;
  std::int32_t mColour[4] = {};
  unsigned mCount = 0;
  unsigned long mDraws = 0;
  // The viewport the waiting quads were placed in.
  std::int32_t mViewport[4] = {};
  // Two clip coordinates and two texture coordinates per corner, six
  // indices per quad.
  std::unique_ptr<float[]> mPositions;
  std::unique_ptr<float[]> mTexCoords;
  std::unique_ptr<std::uint16_t[]> mIndices;
};

}  // namespace Xui
