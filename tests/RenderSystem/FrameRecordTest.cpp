/*
 * Tests the record of a frame's clears and draws, which signs a frame, finds what changed since
 * the last one and lets only that part be drawn again. The fixture's Record plays one small scene,
 * described by a Drawing, in a chosen mode and returns its signature; 0 means the frame has none.
 * A probe goes through the same calls without touching the screen, and its change and hidden count
 * then limit the real drawing. The tests at the end feed hand-made entry lists and regions to the
 * comparison alone, without GL.
 */
#include "RenderSystem/FrameRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Base/Singleton.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/StillFrame.h"
#include "RenderTestSupport.h"

namespace {

struct Drawing {
  float x = 10;
  float second = -1;     // a second quad's left edge, at y 200 (none when negative)
  unsigned cover = 0;    // a texture drawn over the whole screen last (none when 0)
  float coverShort = 0;  // how far that picture stops short of the right edge
  float above = -1;      // a quad's left edge at y 100, drawn after that picture (none when negative)
  unsigned aboveTexture = 0;
  float clear = 0;  // the clear colour's grey
  bool blend = true;
  bool redTexture = true;
  // GLfixed is 16.16 fixed point, so 65536 is 1.0.
  GLfixed green = 65536;  // GL's current colour, green channel
};

class FrameRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    beginTestFrame();
    red = makeSolidTexture(255, 0, 0);
    blue = makeSolidTexture(0, 0, 255);
    // Tells the record whether the texture is opaque. Only an opaque picture over the whole screen
    // may hide what was drawn before it.
    FrameRecord::TextureGiven(red, true);
    FrameRecord::TextureGiven(blue, true);
  }
  void TearDown() override {
    const unsigned names[2] = {red, blue};
    GLPort::tglDeleteTextures(2, names);
    // Record leaves blending and the current colour as its last Drawing set them, so both are put
    // back for whatever test runs next.
    glEnable(GL_BLEND);
    glColor4x(65536, 65536, 65536, 65536);
  }

  // One frame: a clear, then a 20 x 20 quad through the batcher.
  uint64_t Record(FrameRecord::Mode mode, const Drawing& d, bool clearFirst = true,
                  const FrameRecord::Change* only = nullptr, size_t hidden = 0) {
    FrameRecord::Begin(mode, only, hidden, only != nullptr);
    glClearColor(d.clear, d.clear, d.clear, 1.0f);
    // Without a clear at the start, the quads land on the previous picture. The clear then comes
    // after them, just before End, so the frame still has one but too late to count.
    if (clearFirst) RH_ClearScreen();
    if (d.blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    glColor4x(65536, d.green, 65536, 65536);
    batcher.begin(3);
    batcher.swapTexture(d.redTexture ? red : blue, 0, 0.0f);
    const float xs[4] = {d.x, d.x + 20, d.x + 20, d.x}, ys[4] = {10, 10, 30, 30};
    const float ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      batcher.vertex2(xs[i], ys[i]);
      batcher.tex2(ss[i], ts[i]);
    }
    batcher.end();
    // The order matters: the second quad goes under the covering picture, the one at y 100 goes
    // over it.
    if (d.second >= 0) Quad(d.second, 200, 20, 20, red);
    if (d.cover) Quad(0, 0, 480 - d.coverShort, 272, d.cover);
    if (d.above >= 0) Quad(d.above, 100, 20, 20, d.aboveTexture);
    if (!clearFirst) RH_ClearScreen();
    return FrameRecord::End();
  }

  void Quad(float x, float y, float w, float h, unsigned texture) {
    batcher.begin(3);
    batcher.swapTexture(texture, 0, 0.0f);
    const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    const float ss[4] = {0, 1, 1, 0}, ts[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      batcher.vertex2(xs[i], ys[i]);
      batcher.tex2(ss[i], ts[i]);
    }
    batcher.end();
  }

  // A probe of `d`, then its drawing limited to what changed, as the player does.
  FrameRecord::Change ProbeAndDraw(const Drawing& d) {
    const uint64_t probed = Record(FrameRecord::kProbe, d);
    // Change and hidden count describe the latest record, so both are read before the next Record
    // replaces them. The limited drawing must still sign the same as the probe: the signature
    // stands for the whole frame, not for the part that reached the screen.
    const FrameRecord::Change change = FrameRecord::LastChange();
    const size_t hidden = FrameRecord::LastHidden();
    EXPECT_EQ(Record(FrameRecord::kDraw, d, true, &change, hidden), probed);
    return change;
  }

  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  unsigned red = 0;
  unsigned blue = 0;
};

TEST_F(FrameRecordTest, AProbeSignsAsTheDrawnFrameAndLeavesThePictureAlone) {
  const uint64_t drawn = Record(FrameRecord::kDraw, Drawing());
  EXPECT_NE(drawn, 0u);
  EXPECT_EQ(Record(FrameRecord::kDraw, Drawing()), drawn);

  Drawing other;
  other.x = 100;
  other.clear = 1.0f;
  const uint64_t probed = Record(FrameRecord::kProbe, other);
  EXPECT_NE(probed, drawn);
  // Back to the first scene right after probing another one: the signature depends on the frame
  // itself, not on the one before it.
  EXPECT_EQ(Record(FrameRecord::kProbe, Drawing()), drawn);
  // Neither probe cleared nor drew: the first frame's picture stays.
  Frame frame;
  EXPECT_RGB(frame, 20, 20, 255, 0, 0);
  EXPECT_RGB(frame, 110, 20, 0, 0, 0);
  EXPECT_RGB(frame, 300, 200, 0, 0, 0);

  EXPECT_EQ(Record(FrameRecord::kDraw, other), probed);
  Frame redrawn;
  EXPECT_RGB(redrawn, 110, 20, 255, 0, 0);
  EXPECT_RGB(redrawn, 20, 20, 255, 255, 255);
}

TEST_F(FrameRecordTest, EveryChangeToWhatIsDrawnChangesTheSignature) {
  const uint64_t base = Record(FrameRecord::kDraw, Drawing());
  const struct {
    const char* what;
    std::function<void(Drawing&)> change;
  } cases[] = {
      {"the quad one pixel over", [](Drawing& d) { d.x += 1; }},
      {"the clear colour", [](Drawing& d) { d.clear = 0.5f; }},
      {"blending off", [](Drawing& d) { d.blend = false; }},
      {"another texture", [](Drawing& d) { d.redTexture = false; }},
      {"GL's current colour", [](Drawing& d) { d.green = 0; }},
  };
  for (const auto& c : cases) {
    // A new Drawing for each case, so it differs from the base in one thing only.
    Drawing d;
    c.change(d);
    const uint64_t changed = Record(FrameRecord::kProbe, d);
    EXPECT_NE(changed, base) << c.what;
    // Checked separately, because 0, the mark of an unsigned frame, would also differ from the
    // base.
    EXPECT_NE(changed, 0u) << c.what;
  }
  // The cases changed blending, the clear colour and the current colour in GL. None of that may
  // leak into a later frame's signature.
  EXPECT_EQ(Record(FrameRecord::kProbe, Drawing()), base);
}

TEST_F(FrameRecordTest, AFrameThatCannotStandForItsPictureHasNoSignature) {
  // Drawn over what the last frame left, the same draws make another picture.
  EXPECT_EQ(Record(FrameRecord::kDraw, Drawing(), false), 0u);

  FrameRecord::Begin(FrameRecord::kProbe);
  RH_ClearScreen();
  // False tells the caller not to draw, as this is a probe. A draw the record can't describe also
  // costs the frame its signature, even after a proper clear.
  EXPECT_FALSE(FrameRecord::DrawUnseen());
  EXPECT_EQ(FrameRecord::End(), 0u);

  // Unrecorded, every clear and draw reaches GL and nothing is signed.
  FrameRecord::Begin(FrameRecord::kOff);
  EXPECT_TRUE(FrameRecord::Drawing());
  EXPECT_TRUE(FrameRecord::Draw(GL_TRIANGLES, 6, FrameRecord::kFloatXY, true, nullptr, 0));
  EXPECT_EQ(FrameRecord::End(), 0u);
}

TEST_F(FrameRecordTest, AFrameIsDrawnOnlyWhereItChangedAndTheRestOfTheScreenIsKept) {
  Drawing before;
  before.second = 200;
  Record(FrameRecord::kDraw, before);
  // A mark the record does not know of, away from what changes: it stays
  // only if the next frame leaves that part of the screen alone.
  glEnable(GL_SCISSOR_TEST);
  // Scissor rows count from the bottom: 100 to 104 up is 168 to 172 down, which is why the mark is
  // looked for at 301, 170 further on.
  glScissor(300, 100, 4, 4);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  Drawing after = before;
  after.second = 260;
  const FrameRecord::Change change = ProbeAndDraw(after);
  ASSERT_TRUE(change.known);
  ASSERT_EQ(change.regions, 1);
  // The quad's old and new place, 200 to 280 across and 200 to 220 down.
  EXPECT_LE(change.region[0].x0, 200);
  EXPECT_GE(change.region[0].x1, 280);
  // Regions use GL's rows, counted from the bottom, so 200 to 220 down the screen becomes 52 to
  // 72.
  EXPECT_LE(change.region[0].y0, 272 - 220);
  EXPECT_GE(change.region[0].y1, 272 - 200);
  // Keeps the region from passing by being the whole screen: the limit is 6528 pixels, while the
  // two places together span 80 x 20 = 1600.
  EXPECT_LT(change.Area(), 480 * 272 / 20);
  Frame frame;
  EXPECT_RGB(frame, 270, 210, 255, 0, 0);  // the quad's new place
  EXPECT_RGB(frame, 210, 210, 0, 0, 0);    // its old one, cleared
  EXPECT_RGB(frame, 20, 20, 255, 0, 0);    // the quad that stayed
  EXPECT_RGB(frame, 301, 170, 0, 255, 0);  // the mark, kept

  // Nothing changed: no region, and the probe keeps the screen.
  EXPECT_EQ(ProbeAndDraw(after).regions, 0);
}

TEST_F(FrameRecordTest, WhatAnOpaquePictureOfTheWholeScreenCoversIsNeitherDrawnNorCompared) {
  const uint8_t halfTexels[16] = {0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128};
  const unsigned half = makeSolidTexture(0, 0, 255, 128);
  // Fills whichever texture is bound, so it counts on makeSolidTexture having left the new one
  // bound. The 16 bytes are 2 x 2 texels with alpha 128.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, halfTexels);
  FrameRecord::TextureGiven(half, false);
  Drawing covered;
  covered.second = 200;
  covered.cover = half;
  Record(FrameRecord::kProbe, covered);
  EXPECT_EQ(FrameRecord::LastHidden(), 0u) << "a see-through picture hides nothing";

  covered.cover = blue;
  // The picture's right edge falls at 479.4, short of the last column's centre at 479.5, so that
  // column is not covered. With 0.12 the edge is at 479.88, past the centre, and the whole screen
  // counts as covered.
  covered.coverShort = 0.6f;
  Record(FrameRecord::kProbe, covered);
  EXPECT_EQ(FrameRecord::LastHidden(), 0u) << "a picture that misses the last column's centres hides nothing";
  covered.coverShort = 0.12f;
  Record(FrameRecord::kDraw, covered);
  // The clear and both quads lie under the blue picture, which reaches
  // every pixel's centre.
  EXPECT_EQ(FrameRecord::LastHidden(), 3u);
  Drawing moved = covered;
  moved.x = 100;
  moved.clear = 0.5f;
  EXPECT_EQ(ProbeAndDraw(moved).regions, 0) << "a change under the picture changes nothing";
  Frame frame;
  EXPECT_RGB(frame, 20, 20, 0, 0, 255);
  EXPECT_RGB(frame, 110, 20, 0, 0, 255);

  // Drawn with the covered entries left out, the picture is the same.
  Record(FrameRecord::kDraw, Drawing());
  // A hand-made change that covers the whole screen, used with a hidden count of 3 to skip the
  // clear and both quads. The frame just before had no blue in it, so the blue found below can
  // only come from this drawing.
  const FrameRecord::Change whole{true, 1, {FrameRecord::Box{0, 0, 480, 272}}};
  Record(FrameRecord::kDraw, moved, true, &whole, 3);
  Frame drawn;
  EXPECT_RGB(drawn, 20, 20, 0, 0, 255);
  EXPECT_RGB(drawn, 110, 20, 0, 0, 255);
  EXPECT_RGB(drawn, 300, 200, 0, 0, 255);
  GLPort::tglDeleteTextures(1, &half);
}

// Plays a run of frames through StillFrame and counts how often each is walked: one walk either
// draws the frame or finds nothing to draw, two are a probe followed by a drawing. Every row
// changes the same Drawing, so the rows depend on those before them and can't be reordered or
// dropped freely.
TEST_F(FrameRecordTest, AFrameThatChangesWhereTheLastOneDidIsWalkedOnceAndShowsTheWholeDrawing) {
  const unsigned halfRed = makeSolidTexture(255, 0, 0, 128), halfBlue = makeSolidTexture(0, 0, 255, 128);
  FrameRecord::TextureGiven(halfRed, false);
  FrameRecord::TextureGiven(halfBlue, false);
  Drawing d;
  d.second = 200;
  const auto pulse = [&](Drawing& f) { f.redTexture = !f.redTexture; };
  // Swaps between two half-transparent textures. The row that adds this quad starts it on halfRed,
  // so the first swap gives halfBlue.
  const auto seeThroughPulse = [&](Drawing& f) { f.aboveTexture = f.aboveTexture == halfRed ? halfBlue : halfRed; };
  const struct {
    const char* what;
    std::function<void(Drawing&)> change;
    int walks;
    bool kept;
  } frames[] = {
      {"a first frame, drawn whole", [](Drawing&) {}, 1, false},
      {"a pulse", pulse, 1, false},
      {"a pulse again: the next frame is probed", pulse, 1, false},
      {"a pulse where the last frame changed, drawn there", pulse, 1, false},
      {"the pulse and a quad moved beyond it", [&](Drawing& f) { pulse(f), f.second = 260; }, 2, false},
      {"nothing changed, found where the last frame changed", [](Drawing&) {}, 1, true},
      {"nothing changed, probed", [](Drawing&) {}, 1, true},
      {"a pulse after a still frame, probed first", pulse, 2, false},
      {"the pulse drawn where it changed", pulse, 1, false},
      {"an opaque picture of the whole screen, a see-through quad over it",
       [&](Drawing& f) { f.cover = blue, f.above = 300, f.aboveTexture = halfRed; }, 2, false},
      {"the see-through quad pulsing", seeThroughPulse, 1, false},
      {"again", seeThroughPulse, 1, false},
      {"drawn where it changed, leaving out what the picture covers", seeThroughPulse, 1, false},
      {"a covered quad gone: the cover hides less, and the screen is drawn whole",
       [&](Drawing& f) { seeThroughPulse(f), f.second = -1; }, 2, false},
  };
  // The record is shared by all tests, so it is emptied here to make the first row really a first
  // frame.
  FrameRecord::Forget();
  StillFrame still;
  for (const auto& frame : frames) {
    frame.change(d);
    int walks = 0;
    // The last argument is ignored, because Record works out its own flag from whether a change
    // was passed.
    const auto walk = [&](FrameRecord::Mode mode, const FrameRecord::Change* only, size_t hidden, bool) {
      ++walks;
      return Record(mode, d, true, only, hidden);
    };
    // True means the screen already showed this frame and was kept as it was.
    EXPECT_EQ(still.Draw(walk, true), frame.kept) << frame.what;
    EXPECT_EQ(walks, frame.walks) << frame.what;
    // Reads the screen before the same scene is drawn again in full with recording off. Comparing
    // all pixels catches a part wrongly left alone, whatever the walk count says.
    const Frame shown;
    Record(FrameRecord::kOff, d);
    const Frame whole;
    EXPECT_TRUE(shown.Pixels() == whole.Pixels()) << frame.what;
  }
  const unsigned names[2] = {halfRed, halfBlue};
  GLPort::tglDeleteTextures(2, names);
}

// Builds one record entry from a hash and the corners of its box. By default it neither hides what
// lies under it nor depends on depth.
FrameRecord::Entry E(uint64_t hash, int x0, int y0, int x1, int y1, bool covers = false, bool depth = false) {
  return FrameRecord::Entry{hash, FrameRecord::Box{x0, y0, x1, y1}, covers, depth};
}

// Compares lists of entries without drawing. An entry that kept its hash but moved still counts as
// changed, and its old and new boxes join: 10 to 30 and 14 to 34 across give 10 to 34. A change
// under an opaque full-screen entry is dropped, unless a later draw reads depth, which the covered
// draw may have altered.
TEST(FrameRecordCompare, TheRegionsSpanWhatDiffersAndNoMore) {
  using Entries = std::vector<FrameRecord::Entry>;
  const FrameRecord::Entry clear = E(1, 0, 0, 480, 272, true), a = E(2, 10, 10, 30, 30), b = E(3, 400, 200, 420, 220);
  const struct {
    const char* what;
    Entries was, now;
    std::vector<FrameRecord::Box> regions;
  } cases[] = {
      {"the same entries", {clear, a, b}, {clear, a, b}, {}},
      {"one moved", {clear, a, b}, {clear, E(2, 14, 10, 34, 30), b}, {{10, 10, 34, 30}}},
      {"one added between", {clear, a, b}, {clear, a, E(9, 200, 100, 220, 120), b}, {{200, 100, 220, 120}}},
      {"one gone", {clear, a, b}, {clear, b}, {{10, 10, 30, 30}}},
      {"two far apart",
       {clear, a, b},
       {clear, E(7, 10, 10, 30, 30), E(8, 400, 200, 420, 220)},
       {{10, 10, 30, 30}, {400, 200, 420, 220}}},
      {"a change under a picture of the whole screen",
       {clear, a, E(5, 0, 0, 480, 272, true), b},
       {clear, E(7, 10, 10, 30, 30), E(5, 0, 0, 480, 272, true), b},
       {}},
      {"the same, with a draw that reads the depth the change wrote",
       {clear, a, E(5, 0, 0, 480, 272, true), E(3, 400, 200, 420, 220, false, true)},
       {clear, E(7, 10, 10, 30, 30), E(5, 0, 0, 480, 272, true), E(3, 400, 200, 420, 220, false, true)},
       {{10, 10, 30, 30}}},
      {"a new clear colour", {clear, a, b}, {E(4, 0, 0, 480, 272, true), a, b}, {{0, 0, 480, 272}}},
  };
  for (const auto& c : cases) {
    FrameRecord::Change change;
    FrameRecord::Compare(c.was, c.now, change);
    EXPECT_TRUE(change.known) << c.what;
    ASSERT_EQ(change.regions, static_cast<int>(c.regions.size())) << c.what;
    for (int i = 0; i < change.regions; ++i) {
      bool found = false;
      // The regions may come in any order, so each is looked up among the expected ones. The count
      // was checked above.
      for (const FrameRecord::Box& r : c.regions) found = found || r == change.region[i];
      EXPECT_TRUE(found) << c.what << ": region " << i;
    }
  }

  // Many small changes far apart: a few regions apart from each other that
  // hold every changed entry.
  Entries was{clear}, now{clear};
  // Nine 8 x 8 boxes in three staggered rows, each the same place with a new hash; number 4, for
  // example, is at 200, 90.
  for (int i = 0; i < 9; ++i) {
    was.push_back(E(100 + i, i * 50, (i % 3) * 90, i * 50 + 8, (i % 3) * 90 + 8));
    now.push_back(E(200 + i, i * 50, (i % 3) * 90, i * 50 + 8, (i % 3) * 90 + 8));
  }
  FrameRecord::Change change;
  FrameRecord::Compare(was, now, change);
  ASSERT_GE(change.regions, 1);
  ASSERT_LE(change.regions, FrameRecord::kMaxRegions);
  for (int i = 0; i < change.regions; ++i)
    for (int j = i + 1; j < change.regions; ++j) EXPECT_FALSE(change.region[i].Meets(change.region[j]));
  // Starts at 1 because entry 0 is the unchanged clear. A box lies inside a region exactly when
  // joining the two gives the region back.
  for (size_t k = 1; k < now.size(); ++k) {
    bool inside = false;
    for (int i = 0; i < change.regions; ++i)
      inside = inside || change.region[i].Union(now[k].bounds) == change.region[i];
    EXPECT_TRUE(inside) << "entry " << k;
  }
}

TEST(FrameRecordCompare, AChangeIsWithinTheRegionsDrawnOnlyWhenTheyHoldEveryPixelOfIt) {
  using Boxes = std::vector<FrameRecord::Box>;
  // Marks the change as known, even with no boxes, which then means that nothing changed. The list
  // must fit the fixed region array, so at most kMaxRegions boxes.
  const auto change = [](const Boxes& boxes) {
    FrameRecord::Change c;
    c.known = true;
    c.regions = static_cast<int>(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) c.region[i] = boxes[i];
    return c;
  };
  // The first two boxes share the edge at x 50. The box from 40, 12 to 70, 28 lies in neither
  // alone, but its part left of 50 is in the first and the rest in the second. The box ending at
  // 51, 31 fails by a single pixel, the one at 50, 30, where the second box has already ended.
  const Boxes drawn{{10, 10, 50, 50}, {50, 10, 90, 30}, {200, 100, 240, 140}};
  const struct {
    const char* what;
    Boxes boxes;
    bool within;
  } cases[] = {
      {"no change", {}, true},
      {"the same regions", drawn, true},
      {"inside one", {{20, 20, 30, 30}}, true},
      {"across two that meet", {{40, 12, 70, 28}}, true},
      {"one pixel past an edge", {{20, 20, 51, 31}}, false},
      {"in the gap between two", {{60, 30, 70, 40}}, false},
      {"one region in, one out", {{20, 20, 30, 30}, {300, 100, 310, 110}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(change(c.boxes).Within(change(drawn)), c.within) << c.what;
  // A default Change is not known, so it must not pass as an empty one: no regions here means no
  // information, not no change.
  FrameRecord::Change unknown;
  EXPECT_FALSE(unknown.Within(change(drawn))) << "a change not told";
}

}  // namespace
