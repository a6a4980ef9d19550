/*
 * Checks a keyed track that blends values linearly or along a spline, chosen by the constructor's
 * argument. getValue() returns 0 before the track, 1 inside it and 2 past its end, and writes a
 * value in all three cases; find() picks the segment it blends in.
 */
#include "GE2D/TAnimatedInterpolator.h"

#include <gtest/gtest.h>

namespace {

typedef tMath::tVector<float, 2> Vec2;

TEST(TAnimatedInterpolator, ResultsBeforeInsideAndPastTheTrack) {
  TAnimatedInterpolator<float> track;
  track.addKey(2, 1, 10);
  track.addKey(4, 2, 20);
  track.addKey(0, 4, 30);
  // The tag is not blended but comes from the key that starts the segment: at 1.5 the value is
  // halfway from 2 to 4, the tag still 10. The last key's own time, 4, is still inside and keeps
  // tag 20.
  struct Case {
    float time;
    int result;
    float value;
    int tag;
  } cases[] = {{0.5f, 0, 2, 10}, {1, 1, 2, 10}, {1.5f, 1, 3, 10}, {3, 1, 2, 20}, {4, 1, 0, 20}, {9, 2, 0, 30}};
  for (const Case& c : cases) {
    float value = -99;
    int tag = -1;
    EXPECT_EQ(track.getValue(c.time, value, &tag), c.result) << c.time;
    EXPECT_FLOAT_EQ(value, c.value) << c.time;
    EXPECT_EQ(tag, c.tag) << c.time;
  }
  float value = -99;
  EXPECT_EQ(TAnimatedInterpolator<float>().getValue(1, value, nullptr), 0);
  EXPECT_EQ(value, 0) << "an empty track still writes its value";
}

TEST(TAnimatedInterpolator, FindBisectsToTheSegment) {
  TAnimatedInterpolator<float> two;
  two.addKey(0, 0);
  two.addKey(1, 1);
  EXPECT_EQ(two.find(0.9f), 0);

  TAnimatedInterpolator<float> five;
  for (float t : {0.0f, 0.2f, 0.6f, 1.0f, 2.0f}) five.addKey(t, t);
  // A time that equals an inner key belongs to the segment ending there: 0.2 gives 0, not 1.
  struct Case {
    float time;
    int segment;
  } cases[] = {{0.1f, 0}, {0.2f, 0}, {0.3f, 1}, {0.7f, 2}, {1.0f, 2}, {1.5f, 3}};
  for (const Case& c : cases) EXPECT_EQ(five.find(c.time), c.segment) << c.time;
}

TEST(TAnimatedInterpolator, VectorSplinesBlendComponentByComponent) {
  const Vec2 a(0, 0), b(6, 12), c(12, 0), d(18, 6);
  TAnimatedInterpolator<Vec2> bspline(1), catmull(2);
  float t = 0;
  for (const Vec2& v : {a, b, c, d}) {
    bspline.addKey(v, t);
    catmull.addKey(v, t);
    t += 1;
  }
  Vec2 value;
  EXPECT_EQ(catmull.getValue(0, value, nullptr), 1);
  EXPECT_EQ(value, b) << "Catmull-Rom starts on its second key";
  EXPECT_EQ(catmull.getValue(1, value, nullptr), 1);
  EXPECT_EQ(value, c);
  EXPECT_EQ(bspline.getValue(0, value, nullptr), 1);
  EXPECT_FLOAT_EQ(value.x, (a.x + 4 * b.x + c.x) / 6);
  EXPECT_FLOAT_EQ(value.y, (a.y + 4 * b.y + c.y) / 6);
  EXPECT_EQ(catmull.getValue(1.5f, value, nullptr), 2)
      << "a spline's last segment starts at the third key from the end";
  EXPECT_EQ(value, b);
}

}  // namespace
