#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// What a frame drew, entry by entry: each clear and each draw with the GL
// state it drew under, the data it drew from and the part of the surface it
// can touch. Two frames that start with a clear of the whole screen and make
// the same entries show the same picture; where their entries differ, the
// pictures can differ only inside those entries' bounds, before and after.
// So a frame is first probed (its entries made without drawing), then drawn
// only inside the regions that changed, scissored, and not at all when
// nothing did; the rest of the surface keeps the picture it holds. Draws
// that an opaque picture of the whole screen covers are left out.
class FrameRecord {
 public:
  enum Mode { kOff, kProbe, kDraw };
  // How a draw's first array holds its positions.
  enum Shape { kFloatXY, kFixedXY, kFixedXYZ };
  static constexpr int kMaxRegions = 4;

  // A rectangle of the surface in GL's window coordinates (y up), [x0, x1) x [y0, y1).
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box Union(const Box& o) const;
    bool operator==(const Box& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
  };
  struct Entry {
    uint64_t hash;
    Box bounds;
    bool covers;  // leaves every pixel of the surface as it alone decides
    bool depth;   // reads the depth buffer
  };
  // How a frame's entries differ from those of the picture on screen.
  struct Change {
    bool known = false;  // false: the picture on screen or this frame cannot be compared
    int regions = 0;     // 0: the same picture
    Box region[kMaxRegions];
    long Area() const;
    // Whether every pixel of this change lies inside `drawn`'s regions.
    bool Within(const Change& drawn) const;
  };

  // The surface the frames draw on.
  static void SetSurface(int width, int height);
  // Its pixels.
  static long SurfaceArea();

  // A frame recorded in `mode`. In kDraw, `only` (when given) limits the
  // drawing to its regions, and the first `hidden` entries are not drawn.
  // `again` when the frame was probed before: the scene is walked a second
  // time in the frame.
  static void Begin(Mode mode, const Change* only = nullptr, size_t hidden = 0, bool again = false);
  // Whether this walk of the scene repeats one made earlier in the same
  // frame: what a render callback steps once a frame (a loader's next step)
  // it leaves alone, and it draws what the first walk left.
  static bool Again() { return sAgain; }
  // The frame's signature; 0 when it cannot stand for the picture (a draw
  // before the first clear, or a draw whose data the record cannot read).
  // A drawn frame becomes the picture on screen.
  static uint64_t End();
  // How the frame just ended differs from the picture on screen before it.
  static const Change& LastChange() { return sChange; }
  // How many of the frame's first entries an opaque picture of the whole
  // screen covers.
  static size_t LastHidden() { return sHidden; }
  // The picture on screen is unknown: the next comparison is not made.
  static void Forget();
  // Whether the picture on screen is known: that of the last frame drawn or
  // found unchanged.
  static bool Known();
  // False while probing: the caller leaves its GL draw and upload out.
  static bool Drawing() { return sMode != kProbe; }

  // glClear, recorded.
  static void Clear(unsigned mask);

  // The passes a recorded draw is made in: none while probing or where the
  // draw is covered or meets no changed region, one for each region it meets.
  class Passes {
   public:
    explicit Passes(unsigned mask) : mMask(mask) {}
    // Sets the scissor to the next region; false when none is left.
    bool Next();
    explicit operator bool() const { return mMask != 0; }

   private:
    unsigned mMask;
  };
  // A draw about to be made of `count` vertices or indices from up to three
  // arrays (null when unused), the first of them the positions, laid out as
  // `shape`; `quads` when the draw's indices make each four vertices a quad
  // as fillQuadIndices does.
  static Passes Draw(unsigned primitive, unsigned count, Shape shape, bool quads, const void* a, size_t aBytes,
                     const void* b = nullptr, size_t bBytes = 0, const void* c = nullptr, size_t cBytes = 0);
  // A draw from data the record does not see (a buffer filled earlier): the
  // frame counts as changed.
  static bool DrawUnseen();
  // Texture `name` was given pixels; `opaque` when every texel's alpha is 1.
  static void TextureGiven(unsigned name, bool opaque);

  // The regions in which two frames' entries differ, after what each one's
  // last covering entry hides; false when more than `kMaxRegions` regions
  // would each be small, as one region spanning them.
  static void Compare(const std::vector<Entry>& was, const std::vector<Entry>& now, Change& change);

 private:
  static void FoldState(Entry& entry, Shape shape, bool quads, const void* positions, size_t bytes, unsigned primitive);
  static unsigned PassMask(const Entry& entry);
  static void Add(const Entry& entry);

  static Mode sMode;
  static uint64_t sHash;
  static bool sCleared;
  static bool sDepthCleared;
  static bool sValid;
  static bool sRegions;
  static bool sAgain;
  static Change sOnly;
  static size_t sHiddenLimit;
  static size_t sHidden;
  static Change sChange;
  static int sAppScissor[4];
};
