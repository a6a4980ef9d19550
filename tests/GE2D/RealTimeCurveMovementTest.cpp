/*
 * Checks a path built from timed nodes: position, tangent, animation and event at a given time,
 * plus its length, bounds and reversal. Kind 0 joins the nodes with straight lines, kind 1 is a
 * B-spline that passes near them, and kind 2 is a spline that passes through them. Nodes are added
 * first; init() then measures the segments and fills the time table that the queries search. With
 * a negative speed the table follows the node times, with a positive one each segment takes its
 * length divided by the speed.
 */
#include "GE2D/RealTimeCurveMovement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TrackNode Node(float x, float y, float time, int anim = 0, int event = 0) {
  TrackNode node;
  node.animID = anim;
  node.x = x;
  node.y = y;
  node.time = time;
  node.event = static_cast<eMotionEvent>(event);
  return node;
}

// Takes the nodes by value so that callers can pass a braced list while add_node() still gets an
// object it can bind to. The check is an EXPECT because an ASSERT cannot be used in a function
// that returns a value.
RealTimeCurveMovement Curve(std::vector<TrackNode> nodes, unsigned kind, float speed) {
  RealTimeCurveMovement curve(kind);
  for (TrackNode& node : nodes) curve.add_node(node);
  EXPECT_EQ(curve.init(kind, speed), 1);
  return curve;
}

void ExpectAt(const RealTimeCurveMovement& curve, float time, float x, float y, bool ended) {
  // Starts as the opposite of what is expected, so a query that never writes the flag fails.
  bool end = !ended;
  const tVector2 p = curve.get_pos_value(time, &end, nullptr);
  EXPECT_NEAR(p.x, x, 1e-3) << "at " << time;
  EXPECT_NEAR(p.y, y, 1e-3) << "at " << time;
  EXPECT_EQ(end, ended) << "at " << time;
}

TEST(RealTimeCurveMovement, StraightLineFollowsNodeTimesOrSpeed) {
  const std::vector<TrackNode> nodes = {Node(0, 0, 0), Node(100, 0, 2)};
  RealTimeCurveMovement byTimes = Curve(nodes, 0, -1);
  // Times outside the path are clamped to its ends, and the path counts as ended from exactly its
  // total time on.
  ExpectAt(byTimes, -1, 0, 0, false);
  ExpectAt(byTimes, 0, 0, 0, false);
  ExpectAt(byTimes, 1, 50, 0, false);
  ExpectAt(byTimes, 2, 100, 0, true);
  ExpectAt(byTimes, 7, 100, 0, true);

  RealTimeCurveMovement at50 = Curve(nodes, 0, 50);
  EXPECT_EQ(at50.getTimeTable(), (std::vector<float>{0, 2}));
  EXPECT_FLOAT_EQ(at50.getTotalTime(), 2);
  EXPECT_FLOAT_EQ(at50.getTotalLength(), 100);

  RealTimeCurveMovement at100 = Curve(nodes, 0, 100);
  EXPECT_FLOAT_EQ(at100.getTotalTime(), 1);
  ExpectAt(at100, 0.5f, 50, 0, false);
  ExpectAt(at100, 1, 100, 0, true);

  // At speed 0 the path takes no time: it is at its start at time 0 and at its end at any later
  // time.
  RealTimeCurveMovement still = Curve(nodes, 0, 0);
  ExpectAt(still, 0, 0, 0, false);
  ExpectAt(still, 0.01f, 100, 0, true);
}

TEST(RealTimeCurveMovement, SpeedSpreadsTimeByLengthOverSegments) {
  // Segments of 30 and 10 units at 10 units/s take 3 s and 1 s.
  RealTimeCurveMovement curve = Curve({Node(0, 0, 0), Node(30, 0, 5), Node(30, 10, 6)}, 0, 10);
  // The node times 5 and 6 are ignored once a speed is given. At 3.5 s the path is half a second
  // into the second segment, 0.5 * 10 = 5 units down from (30, 0).
  EXPECT_EQ(curve.getTimeTable(), (std::vector<float>{0, 3, 4}));
  ExpectAt(curve, 1.5f, 15, 0, false);
  ExpectAt(curve, 3.5f, 30, 5, false);
  EXPECT_EQ(curve.get_range(3.5f), 1);
  EXPECT_EQ(curve.get_range(-2), 0);
  EXPECT_EQ(curve.get_range(99), 1);
  tVector2 tangent;
  curve.get_pos_value(3.5f, nullptr, &tangent);
  // The tangent of a straight segment is the difference of its two nodes, not a unit vector.
  EXPECT_EQ(tangent, tVector2(0, 10));
}

TEST(RealTimeCurveMovement, SplineSegmentsMeetTheirBasisValues) {
  const tVector2 A(0, 0), B(10, 20), C(30, 20), D(40, 0);
  RealTimeCurveMovement curve(2);
  for (TrackNode node : {Node(A.x, A.y, 0), Node(B.x, B.y, 0), Node(C.x, C.y, 0), Node(D.x, D.y, 0)})
    curve.add_node(node);
  ASSERT_EQ(curve.init(2, 10), 1);
  // Segment 0 of a spline runs between the second and third node; the outer two only shape it.
  // Kind 2 meets B and C exactly.
  EXPECT_EQ(curve.evaluate(2, 0, 0), B);
  EXPECT_EQ(curve.evaluate(2, 0, 1), C);
  const tVector2 b0 = curve.evaluate(1, 0, 0);
  // The B-spline weighs its first three nodes 1, 4 and 1 sixths at the start: x is (0 + 40 + 30) /
  // 6, about 11.67, so it misses B.
  EXPECT_FLOAT_EQ(b0.x, (A.x + 4 * B.x + C.x) / 6);
  EXPECT_FLOAT_EQ(b0.y, (A.y + 4 * B.y + C.y) / 6);

  // The tangent is the derivative: compare with a central difference.
  for (unsigned kind : {1u, 2u}) {
    const float u = 0.3f, h = 1e-3f;
    const tVector2 d = curve.derivative(kind, 0, u);
    const tVector2 a = curve.evaluate(kind, 0, u - h), b = curve.evaluate(kind, 0, u + h);
    EXPECT_NEAR(d.x, (b.x - a.x) / (2 * h), 0.05) << kind;
    EXPECT_NEAR(d.y, (b.y - a.y) / (2 * h), 0.05) << kind;
  }
}

TEST(RealTimeCurveMovement, SplineOfCollinearEvenPointsMeasuresItsLength) {
  for (unsigned kind : {1u, 2u}) {
    RealTimeCurveMovement curve = Curve({Node(0, 0, 0), Node(10, 0, 0), Node(20, 0, 0), Node(30, 0, 0)}, kind, 5);
    // Four nodes make a single segment, from x 10 to x 20. Its 10 units at speed 5 take 2 s.
    EXPECT_NEAR(curve.getTotalLength(), 10, 1e-3) << kind;
    EXPECT_NEAR(curve.getTotalTime(), 2, 1e-3) << kind;
  }
}

TEST(RealTimeCurveMovement, InitRefusesTooFewNodesAndUnknownKinds) {
  // A line needs two nodes and a spline four; kind 3 is refused even with enough nodes.
  struct Case {
    unsigned kind;
    int nodes;
    int result;
  } cases[] = {{0, 1, 0}, {0, 2, 1}, {1, 3, 0}, {1, 4, 1}, {2, 3, 0}, {2, 4, 1}, {3, 4, 0}};
  for (const Case& c : cases) {
    RealTimeCurveMovement curve(0);
    for (int i = 0; i < c.nodes; ++i) {
      TrackNode node = Node(i * 10.0f, 0, static_cast<float>(i));
      curve.add_node(node);
    }
    EXPECT_EQ(curve.init(c.kind, 1), c.result) << "kind " << c.kind << " nodes " << c.nodes;
  }
}

TEST(RealTimeCurveMovement, KeysHoldFromTheirSpanAndNeverTheLastNode) {
  // Time 1 still belongs to the first span, so the second node's keys appear only after it. The
  // last node starts no span, which is why its 0 is not returned even at time 100.
  RealTimeCurveMovement curve = Curve({Node(0, 0, 0, 0, 0), Node(1, 0, 1, 5, 1), Node(2, 0, 2, 0, 0)}, 0, -1);
  struct Case {
    float time;
    int anim;
    int event;
  } cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1.01f, 5, 1}, {2, 5, 1}, {100, 5, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(curve.get_animID_value(c.time, nullptr), c.anim) << c.time;
    EXPECT_EQ(curve.get_event_value(c.time, nullptr), c.event) << c.time;
  }

  // A -1 on the first node silences the whole track: the 4 and the 1 on the second node do not
  // show at 1.5 either.
  RealTimeCurveMovement silent = Curve({Node(0, 0, 0, -1, -1), Node(1, 0, 1, 4, 1), Node(2, 0, 2)}, 0, -1);
  for (float t : {0.0f, 1.5f, 9.0f}) {
    EXPECT_EQ(silent.get_animID_value(t, nullptr), -1);
    EXPECT_EQ(silent.get_event_value(t, nullptr), -1);
  }
}

TEST(RealTimeCurveMovement, SplineFollowingNodeTimesEndsOnItsLastSegment) {
  // As the loader builds it: first and last key frame doubled.
  RealTimeCurveMovement curve =
      Curve({Node(0, 0, 0), Node(0, 0, 0), Node(60, 0, 1), Node(60, 60, 3), Node(60, 60, 3)}, 2, -1);
  // Five nodes leave two spline segments, so the table holds the times of the three inner nodes.
  // Doubling the end nodes makes the curve start and stop on them.
  EXPECT_EQ(curve.getTimeTable(), (std::vector<float>{0, 1, 3}));
  ExpectAt(curve, 0, 0, 0, false);
  ExpectAt(curve, 1, 60, 0, false);
  ExpectAt(curve, 3, 60, 60, true);
  bool ended = true;
  const tVector2 nearEnd = curve.get_pos_value(2.999f, &ended, nullptr);
  EXPECT_FALSE(ended);
  EXPECT_NEAR(nearEnd.y, 60, 0.05);
  const tVector2 p = curve.get_pos_value(2, &ended, nullptr);
  EXPECT_GT(p.y, 0);
  EXPECT_LT(p.y, 60);
}

TEST(RealTimeCurveMovement, ReverseRunsThePathBackwards) {
  RealTimeCurveMovement curve = Curve({Node(0, 0, 0), Node(30, 0, 1), Node(30, 10, 2)}, 0, 10);
  curve.reverse();
  // Each entry is the total of 4 minus an old one, in reverse order: 0, 3, 4 becomes 0, 1, 4. The
  // short segment now comes first.
  EXPECT_EQ(curve.getTimeTable(), (std::vector<float>{0, 1, 4}));
  ExpectAt(curve, 0, 30, 10, false);
  ExpectAt(curve, 0.5f, 30, 5, false);
  ExpectAt(curve, 4, 0, 0, true);
  tVector2 start, end;
  curve.get_pos_value(-1, nullptr, &start);
  curve.get_pos_value(9, nullptr, &end);
  EXPECT_EQ(start, tVector2(0, -10)) << "the start tangent points along the reversed travel";
  EXPECT_EQ(end, tVector2(-30, 0));
}

TEST(RealTimeCurveMovement, BoundingBoxAndClear) {
  RealTimeCurveMovement curve = Curve({Node(5, -3, 0), Node(-2, 8, 1), Node(4, 1, 2)}, 0, 1);
  tVector2 lo, hi;
  // Either corner may be left out by passing null.
  curve.compute_aabb(&lo, nullptr);
  curve.compute_aabb(nullptr, &hi);
  EXPECT_EQ(lo, tVector2(-2, -3));
  EXPECT_EQ(hi, tVector2(5, 8));

  curve.clear();
  EXPECT_TRUE(curve.getPoints().empty());
  EXPECT_TRUE(curve.getTimeTable().empty());
  EXPECT_EQ(curve.getTotalTime(), 0);
  EXPECT_FALSE(curve.valid(0));
  bool ended = false;
  curve.get_pos_value(1, &ended, nullptr);
  EXPECT_TRUE(ended) << "an empty path is over";
  EXPECT_EQ(curve.get_animID_value(1, nullptr), 0);
}

TEST(RealTimeCurveMovement, NodeTimesThatFallBackDoNotBreakAQuery) {
  // Times from a file need not grow.
  RealTimeCurveMovement curve = Curve({Node(0, 0, 0), Node(10, 0, 5), Node(20, 0, 2), Node(30, 0, 6)}, 0, -1);
  for (float t : {0.5f, 2.5f, 4.0f, 5.5f}) {
    const tVector2 p = curve.get_pos_value(t, nullptr, nullptr);
    EXPECT_GE(p.x, 0) << t;
    EXPECT_LE(p.x, 30) << t;
  }
}

}  // namespace
