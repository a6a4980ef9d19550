/*
 * Checks the swept overlap tests between boxes and segments on small encounters worked out by
 * hand. Shapes are passed where they stand at the end of a step, together with the motion that
 * brought them there, so the functions look backwards for the first contact. A hit reports in
 * mTime how much of the step to undo and gives a back-off vector for either shape; a miss must
 * leave the output as it was. The table tests call twice, with end points or arguments swapped,
 * and demand exactly equal results.
 */
#include "GE2D/Collision2D.h"

#include <gtest/gtest.h>

namespace {

using Box = tMath::tAABB<float, 2>;
using Seg = tMath::tLineSeg2<float>;
using Vec2 = tMath::tVector<float, 2>;

// A box of the given size around a centre.
Box At(float cx, float cy, float w = 10, float h = 10) { return Box(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2); }

// The motions are already contained in the shapes' positions: a box at 0 with a = (4, 0) began the
// step at -4. t is the length of the step, in the unit mTime comes back in. Without b the second
// shape stands still.
Collision2DInput Moving(Vec2 a, Vec2 b = Vec2(), float t = 1) { return Collision2DInput{a, b, t}; }

// An output whose fields tell whether a test wrote them.
Collision2DOutput Marked() { return Collision2DOutput{Vec2(-7, -7), Vec2(-7, -7), -7}; }

TEST(Collision2D, StillBoxesTouchingAreApartOverlappingHaveNoTime) {
  Collision2DOutput out = Marked();
  EXPECT_FALSE(collision_AABB_AABB(At(0, 0), At(10, 0), Moving(Vec2()), &out));
  EXPECT_EQ(out.mTime, -7) << "a miss writes nothing";

  // The edges lie at 5 and 4.5, so the boxes overlap by 0.5. With no motion there is no earlier
  // contact to return to: the hit comes with zero back-offs, which do not separate the boxes.
  ASSERT_TRUE(collision_AABB_AABB(At(0, 0), At(9.5f, 0), Moving(Vec2()), &out));
  EXPECT_EQ(out.mTime, 0);
  EXPECT_EQ(out.mBackOffA, Vec2());
  EXPECT_EQ(out.mBackOffB, Vec2());
}

TEST(Collision2D, MovedBoxBacksOffToFirstContact) {
  // Moved by (+4, 0) and now 1 deep into the still box.
  Collision2DOutput out = Marked();
  ASSERT_TRUE(collision_AABB_AABB(At(0, 0), At(9, 0), Moving(Vec2(4, 0)), &out));
  // The right edge at 5 is 1 past the left edge at 4, and 1 of the 4 units moved is a quarter of
  // the step. The added 1e-6 goes back slightly further than exact contact.
  EXPECT_FLOAT_EQ(out.mTime, 0.25f + 1e-6f);
  // 4 * 0.250001 = 1.000004. The vector points along the motion, so subtracting it takes the box
  // back to contact.
  EXPECT_FLOAT_EQ(out.mBackOffA.x, 1.000004f);
  EXPECT_EQ(out.mBackOffA.y, 0);
  EXPECT_EQ(out.mBackOffB, Vec2());

  // The same step measured in milliseconds scales the time, not the back-off.
  ASSERT_TRUE(collision_AABB_AABB(At(0, 0), At(9, 0), Moving(Vec2(4, 0), Vec2(), 16), &out));
  // A quarter of 16 is 4, and the 1e-6 is added to the time without being scaled. The back-off is
  // then 4 / 16 * 4.000001, closer to 1 than before, so it is compared with a tolerance.
  EXPECT_FLOAT_EQ(out.mTime, 4 + 1e-6f);
  EXPECT_NEAR(out.mBackOffA.x, 1, 1e-5);
}

TEST(Collision2D, ZeroStepNullOutputAndTunnelling) {
  Collision2DOutput out = Marked();
  // The boxes coincide, yet a step of zero length is a miss whatever the overlap.
  EXPECT_FALSE(collision_AABB_AABB(At(0, 0), At(0, 0), Moving(Vec2(1, 0), Vec2(), 0), &out));
  EXPECT_FALSE(collision_AABB_Line(At(0, 0), Seg(0, -5, 0, 5), Moving(Vec2(1, 0), Vec2(), 0), &out));
  EXPECT_EQ(out.mTime, -7);

  // The output may be null when just the yes or no is wanted.
  EXPECT_TRUE(collision_AABB_AABB(At(0, 0), At(9, 0), Moving(Vec2(4, 0)), nullptr));
  // From clear on the left to clear on the right of a box 1 wide.
  EXPECT_TRUE(collision_AABB_AABB(At(20, 0), At(0, 0, 1, 10), Moving(Vec2(40, 0)), nullptr));
  // This box began at 10 with its left edge at 5, already past the other's right edge at 0.5, so
  // its path never meets it. With a motion of 40 it began at -20 and passed right through.
  EXPECT_FALSE(collision_AABB_AABB(At(20, 0), At(0, 0, 1, 10), Moving(Vec2(10, 0)), nullptr));
}

TEST(Collision2D, BoxAgainstSegment) {
  struct Case {
    char const* what;
    Box box;
    Seg seg;
    Vec2 motion;
    bool hit;
  };
  // The segment that cuts the corner runs along x + y = 8.5, inside the corner at (5, 5), while
  // both its ends lie outside the box. A check of the end points alone would miss it.
  Case const cases[] = {
      {"vertical segment crossed", At(0, 0), Seg(3, -20, 3, 20), Vec2(4, 0), true},
      {"vertical segment short of the box", At(0, 0), Seg(6, -20, 6, 20), Vec2(4, 0), false},
      {"box passes beside the end", At(0, 0), Seg(3, 20, 3, 40), Vec2(4, 0), false},
      {"diagonal misses the corner", At(0, 0), Seg(6, 10, 10, 6), Vec2(), false},
      {"diagonal cuts the corner", At(0, 0), Seg(3, 5.5f, 5.5f, 3), Vec2(), true},
      {"zero-length segment inside", At(0, 0), Seg(1, 1, 1, 1), Vec2(), true},
      {"zero-length segment outside", At(0, 0), Seg(8, 1, 8, 1), Vec2(), false},
  };
  for (Case const& c : cases) {
    Collision2DOutput forward = Marked(), backward = Marked();
    Seg const reversed(c.seg.p1, c.seg.p0);
    EXPECT_EQ(collision_AABB_Line(c.box, c.seg, Moving(c.motion), &forward), c.hit) << c.what;
    EXPECT_EQ(collision_AABB_Line(c.box, reversed, Moving(c.motion), &backward), c.hit) << c.what;
    EXPECT_EQ(forward.mTime, backward.mTime) << c.what << ": point order changes nothing";
    EXPECT_EQ(forward.mBackOffA, backward.mBackOffA) << c.what;
  }
  // Moved 4 right onto a vertical segment 1 inside its right edge.
  Collision2DOutput out = Marked();
  ASSERT_TRUE(collision_AABB_Line(At(0, 0), Seg(4, -20, 4, 20), Moving(Vec2(4, 0)), &out));
  EXPECT_FLOAT_EQ(out.mTime, 0.25f + 1e-6f);
  EXPECT_FLOAT_EQ(out.mBackOffA.x, 1.000004f);
}

TEST(Collision2D, SegmentAgainstBoxMirrorsBoxAgainstSegment) {
  // The same encounter told from the other side: same answer, back-offs swapped.
  struct Case {
    char const* what;
    Box box;
    Seg seg;
    Vec2 boxMotion;
    Vec2 segMotion;
  };
  // In the row where both move, the approach is 4 in all and the overlap 5 - 3 = 2, so contact
  // lies half a step back.
  Case const cases[] = {
      {"box moved onto a still wall", At(0, 0), Seg(4, -20, 4, 20), Vec2(4, 0), Vec2()},
      {"wall moved onto a still box", At(0, 0), Seg(4, -20, 4, 20), Vec2(), Vec2(-3, 0)},
      {"both moved into each other", At(0, 0), Seg(3, -20, 3, 20), Vec2(2, 0), Vec2(-2, 0)},
      {"diagonal slid onto the corner", At(0, 0), Seg(3, 5.5f, 5.5f, 3), Vec2(), Vec2(-1, -1)},
      {"short of each other", At(0, 0), Seg(6, -20, 6, 20), Vec2(0.5f, 0), Vec2()},
      {"floor met from above", At(0, 0, 10, 10), Seg(-20, 4, 20, 4), Vec2(0, 3), Vec2()},
  };
  for (Case const& c : cases) {
    Collision2DOutput boxFirst = Marked(), segFirst = Marked();
    // The table holds no expected answer. The box-first result is the reference, so these rows
    // prove agreement between the two functions and not which encounters hit.
    bool const hit = collision_AABB_Line(c.box, c.seg, Moving(c.boxMotion, c.segMotion), &boxFirst);
    EXPECT_EQ(collision_Line_AABB(c.seg, c.box, Moving(c.segMotion, c.boxMotion), &segFirst), hit) << c.what;
    EXPECT_EQ(segFirst.mTime, boxFirst.mTime) << c.what;
    EXPECT_EQ(segFirst.mBackOffA, boxFirst.mBackOffB) << c.what;
    EXPECT_EQ(segFirst.mBackOffB, boxFirst.mBackOffA) << c.what;
  }
  Collision2DOutput out = Marked();
  EXPECT_FALSE(collision_Line_AABB(Seg(3, -20, 3, 20), At(0, 0), Moving(Vec2(1, 0), Vec2(), 0), &out));
  EXPECT_EQ(out.mTime, -7);
}

TEST(Collision2D, SegmentAgainstSegment) {
  struct Case {
    char const* what;
    Seg a;
    Seg b;
    Vec2 motionA;
    bool hit;
  };
  // Contact without crossing is a miss here: collinear overlap, a resting end and two equal points
  // all count as apart. Motion changes that for parallel segments: the one now at x 1 came from -3
  // and passed the wall at 0, while the one now at -1 stopped short of it.
  Case const cases[] = {
      {"crossing", Seg(-5, 0, 5, 0), Seg(0, -5, 0, 5), Vec2(), true},
      {"the end of one short of the other", Seg(-5, 0, 5, 0), Seg(6, -5, 6, 5), Vec2(), false},
      {"parallel apart", Seg(0, 0, 10, 0), Seg(0, 2, 10, 2), Vec2(), false},
      {"on one line only touch", Seg(0, 0, 10, 0), Seg(5, 0, 15, 0), Vec2(), false},
      {"an end resting on the other", Seg(-5, 0, 5, 0), Seg(0, 0, 0, 5), Vec2(), false},
      {"swept across a parallel one", Seg(1, -5, 1, 5), Seg(0, -5, 0, 5), Vec2(4, 0), true},
      {"swept up to a parallel one", Seg(-1, -5, -1, 5), Seg(0, -5, 0, 5), Vec2(4, 0), false},
      {"a point swept across a wall", Seg(1, 0, 1, 0), Seg(0, -5, 0, 5), Vec2(4, 0), true},
      {"a point swept beside the wall's end", Seg(1, 100, 1, 100), Seg(0, -5, 0, 5), Vec2(4, 0), false},
      {"two points", Seg(1, 1, 1, 1), Seg(1, 1, 1, 1), Vec2(), false},
  };
  for (Case const& c : cases) {
    Seg const reversed(c.b.p1, c.b.p0);
    Collision2DOutput forward = Marked(), backward = Marked();
    EXPECT_EQ(collision_Line_Line(c.a, c.b, Moving(c.motionA), &forward), c.hit) << c.what;
    EXPECT_EQ(collision_Line_Line(c.a, reversed, Moving(c.motionA), &backward), c.hit) << c.what;
    EXPECT_EQ(forward.mTime, backward.mTime) << c.what;
    EXPECT_EQ(forward.mBackOffA, backward.mBackOffA) << c.what;
  }
  // Moved 4 right, now 1 past a parallel wall: back 1 to where they met.
  Collision2DOutput out = Marked();
  ASSERT_TRUE(collision_Line_Line(Seg(1, -5, 1, 5), Seg(0, -5, 0, 5), Moving(Vec2(4, 0)), &out));
  EXPECT_FLOAT_EQ(out.mTime, 0.25f + 1e-6f);
  EXPECT_FLOAT_EQ(out.mBackOffA.x, 1.000004f);
  EXPECT_EQ(out.mBackOffB, Vec2());
  // Marked afresh, since the hit above has overwritten the fields the next check relies on.
  out = Marked();
  EXPECT_FALSE(collision_Line_Line(Seg(-5, 0, 5, 0), Seg(0, -5, 0, 5), Moving(Vec2(), Vec2(), 0), &out));
  EXPECT_EQ(out.mTime, -7);
  EXPECT_TRUE(collision_Line_Line(Seg(-5, 0, 5, 0), Seg(0, -5, 0, 5), Moving(Vec2()), nullptr));
}

}  // namespace
