/*
 * Turns key frames into a path that can be sampled by time. add_node collects the nodes; init then
 * measures the segments, builds the table of segment start times and stores the end tangents. A
 * position query finds its segment in that table, turns the time into a fraction u of the segment
 * and blends the segment's nodes. Animation ids and events bypass the table and are looked up by
 * the nodes' own times. Nodes added after init need another init before lengths and table match
 * them.
 */
#include "GE2D/RealTimeCurveMovement.h"

#include <algorithm>
#include <cmath>

namespace {

tVector2 Add(const tVector2& a, const tVector2& b) { return tVector2(a.x + b.x, a.y + b.y); }
tVector2 Scale(const tVector2& a, float s) { return tVector2(a.x * s, a.y * s); }
float Distance(const tVector2& a, const tVector2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Weighted sum of four points divided by a common denominator.
tVector2 Blend(const tVector2* p, const float w[4], float denominator) {
  tVector2 sum;
  for (int i = 0; i < 4; ++i) sum = Add(sum, Scale(p[i], w[i]));
  return Scale(sum, 1.0f / denominator);
}

}  // namespace

RealTimeCurveMovement::RealTimeCurveMovement(unsigned kind) : mKind(kind) {}

void RealTimeCurveMovement::add_node(TrackNode& node) {
  mPoints.emplace_back(node.x, node.y);
  mTimes.push_back(node.time);
  mAnimIDs.push_back(node.animID);
  mEvents.push_back(node.event);
}

bool RealTimeCurveMovement::valid(unsigned kind) const {
  if (kind > kCatmullRom) return false;
  return mPoints.size() >= (kind == kLine ? 2u : 4u);
}

int RealTimeCurveMovement::init(unsigned kind, float speed) {
  if (!valid(kind)) return 0;
  mKind = kind;
  mSpeed = speed;
  mLastNode = static_cast<int>(mPoints.size()) - 1;
  // Only a first value: for a real speed calu_time_range replaces it, so this has to come before
  // that call.
  mTotalTime = mTimes.back();
  // Lengths come before the time table, which divides them by the speed. mKind is set by now
  // because the table and the tangents read it.
  calu_length(kind, 100);
  calu_time_range(speed);
  computeEndTangents();
  return 1;
}

void RealTimeCurveMovement::clear() {
  mPoints.clear();
  mTimes.clear();
  mSegmentLengths.clear();
  mSegmentStartTimes.clear();
  mAnimIDs.clear();
  mEvents.clear();
  mSpeed = 0;
  mTotalLength = 0;
  mTotalTime = 0;
}

// Five nodes make four line segments but two spline segments, as a spline segment spans four
// neighbouring nodes and the next one starts one node later. Too few nodes give 0.
int RealTimeCurveMovement::segmentCount(unsigned kind) const {
  const int n = static_cast<int>(mPoints.size());
  return std::max(0, kind == kLine ? n - 1 : n - 3);
}

tVector2 RealTimeCurveMovement::evaluate(unsigned kind, int segment, float u) const {
  const tVector2* p = &mPoints[segment];
  if (kind == kLine) return Add(p[0], Scale(Add(p[1], Scale(p[0], -1)), u));
  const float u2 = u * u, u3 = u2 * u;
  if (kind == kBSpline) {
    // The weights add up to 6. At u = 0 they are 1, 4, 1, 0, so the curve passes near its nodes,
    // in general not through them.
    const float w[4] = {(1 - u) * (1 - u) * (1 - u), 3 * u3 - 6 * u2 + 4, -3 * u3 + 3 * u2 + 3 * u + 1, u3};
    return Blend(p, w, 6);
  }
  // The weights are 0, 2, 0, 0 at u = 0 and 0, 0, 2, 0 at u = 1: the segment runs exactly from
  // p[1] to p[2].
  const float w[4] = {-u3 + 2 * u2 - u, 3 * u3 - 5 * u2 + 2, -3 * u3 + 4 * u2 + u, u3 - u2};
  return Blend(p, w, 2);
}

// Uses the derivatives of the weights in evaluate, so the two must change together. The result is
// per unit of u, not per unit of time, and is not normalised.
tVector2 RealTimeCurveMovement::derivative(unsigned kind, int segment, float u) const {
  const tVector2* p = &mPoints[segment];
  if (kind == kLine) return Add(p[1], Scale(p[0], -1));
  const float u2 = u * u;
  if (kind == kBSpline) {
    const float w[4] = {-3 * (1 - u) * (1 - u), 9 * u2 - 12 * u, -9 * u2 + 6 * u + 3, 3 * u2};
    return Blend(p, w, 6);
  }
  const float w[4] = {-3 * u2 + 4 * u - 1, 9 * u2 - 10 * u, -9 * u2 + 8 * u + 1, 3 * u2 - 2 * u};
  return Blend(p, w, 2);
}

// Lines are measured exactly: (0,0), (3,4), (3,10) give 5 and 6, in total 11. A spline segment is
// measured as that many straight chords, so more steps come closer to its true length.
float RealTimeCurveMovement::calu_length(unsigned kind, int steps) {
  if (steps <= 0) steps = 1;
  mSegmentLengths.clear();
  mTotalLength = 0;
  const int segments = segmentCount(kind);
  if (segments == 0) return 0;
  if (kind == kLine) {
    mStartPoint = mPoints.front();
    mEndPoint = mPoints.back();
    for (int i = 0; i < segments; ++i) mSegmentLengths.push_back(Distance(mPoints[i], mPoints[i + 1]));
  } else {
    mStartPoint = evaluate(kind, 0, 0);
    mEndPoint = evaluate(kind, segments - 1, 1);
    tVector2 previous = mStartPoint;
    for (int i = 0; i < segments; ++i) {
      float length = 0;
      for (int k = 1; k <= steps; ++k) {
        const tVector2 point = evaluate(kind, i, static_cast<float>(k) / steps);
        length += Distance(previous, point);
        previous = point;
      }
      mSegmentLengths.push_back(length);
    }
  }
  for (float length : mSegmentLengths) mTotalLength += length;
  return mTotalLength;
}

void RealTimeCurveMovement::calu_time_range(float speed) {
  mSegmentStartTimes.clear();
  if (speed == kSpeedNone) {
    // With this single entry get_pos_value gives the start up to time 0 and the end for any later
    // time.
    mSegmentStartTimes.push_back(0);
  } else if (speed == kSpeedNodeTimes) {
    // A spline has three segments fewer than nodes, and the loader doubles the
    // first and last key frame: the times of the inner nodes are then exactly
    // the segment boundaries, so no entry names a segment past the last node.
    if (mKind == kLine || mTimes.size() < 4)
      mSegmentStartTimes = mTimes;
    else
      mSegmentStartTimes.assign(mTimes.begin() + 1, mTimes.end() - 1);
  } else {
    // Lengths 5 and 6 at speed 2 give the table 0, 2.5, 5.5 and a total time of 5.5.
    float sum = 0;
    mSegmentStartTimes.push_back(0);
    for (float length : mSegmentLengths) {
      sum += length / speed;
      mSegmentStartTimes.push_back(sum);
    }
    mTotalTime = sum;
  }
}

void RealTimeCurveMovement::computeEndTangents() {
  const int segments = segmentCount(mKind);
  if (segments == 0) return;
  mStartTangent = derivative(mKind, 0, 0);
  mEndTangent = derivative(mKind, segments - 1, 1);
}

tVector2 RealTimeCurveMovement::get_pos_value(float time, bool* ended, tVector2* tangent) const {
  const std::vector<float>& R = mSegmentStartTimes;
  const int m = static_cast<int>(R.size());
  const int segments = segmentCount(mKind);
  bool atEnd = false;
  tVector2 position, direction;
  if (m == 0 || segments == 0) {
    atEnd = true;
    position = mStartPoint;
    direction = mStartTangent;
  } else if (time <= R[0]) {
    position = mStartPoint;
    direction = mStartTangent;
  } else if (time >= R[m - 1]) {
    atEnd = true;
    position = mEndPoint;
    direction = mEndTangent;
  } else {
    // With the table 0, 2.5, 5.5, time 4 falls in segment 1, where u is (4 - 2.5) / 3 = 0.5.
    const int i = std::min(get_range(time), segments - 1);
    const float span = R[i + 1] - R[i];
    // Times read from a file need not grow; a span that does not is passed.
    const float u = span > 0 ? std::clamp((time - R[i]) / span, 0.0f, 1.0f) : 1.0f;
    position = evaluate(mKind, i, u);
    direction = derivative(mKind, i, u);
  }
  if (ended) *ended = atEnd;
  if (tangent) *tangent = direction;
  return position;
}

// Narrows the table down to R[lo] < time <= R[lo + 1], so a time right on an inner boundary
// belongs to the earlier segment, at u = 1.
int RealTimeCurveMovement::get_range(float time) const {
  const std::vector<float>& R = mSegmentStartTimes;
  if (R.size() < 3) return 0;
  int lo = 0, hi = static_cast<int>(R.size()) - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (R[mid] < time)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

// Finds the last node before end whose time is below the given one, or first if there is none.
// Node times 0, 1, 2 with first 0 and end 2 give node 0 for time 1 and node 1 for time 5.
int RealTimeCurveMovement::findNodeSpan(float time, int first, int end) const {
  // The last node of the range starts no span of its own.
  int lo = first, hi = std::max(first, end - 1);
  while (lo < hi) {
    // Rounds up: with hi one above lo, rounding down would give mid = lo and the loop could run
    // forever.
    const int mid = (lo + hi + 1) / 2;
    if (mTimes[mid] < time)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

int RealTimeCurveMovement::get_local_animID_value(float& time, int first, int end) const {
  const int last = static_cast<int>(mAnimIDs.size()) - 1;
  if (last < 0) return 0;
  // A -1 on the first node answers for the whole track, whatever the later nodes hold.
  if (mAnimIDs[0] == -1) return -1;
  first = std::clamp(first, 0, last);
  end = std::clamp(end, first, last);
  return mAnimIDs[findNodeSpan(time, first, end)];
}

int RealTimeCurveMovement::get_local_event_value(float& time, int first, int end) const {
  const int last = static_cast<int>(mEvents.size()) - 1;
  if (last < 0) return 0;
  if (mEvents[0] == -1) return -1;
  first = std::clamp(first, 0, last);
  end = std::clamp(end, first, last);
  return mEvents[findNodeSpan(time, first, end)];
}

int RealTimeCurveMovement::get_animID_value(float time, bool*) const {
  return get_local_animID_value(time, 0, static_cast<int>(mAnimIDs.size()) - 1);
}

int RealTimeCurveMovement::get_event_value(float time, bool*) const {
  return get_local_event_value(time, 0, static_cast<int>(mEvents.size()) - 1);
}

void RealTimeCurveMovement::reverse() {
  std::reverse(mPoints.begin(), mPoints.end());
  std::reverse(mSegmentLengths.begin(), mSegmentLengths.end());
  std::swap(mStartPoint, mEndPoint);
  // The table depends on the order of the lengths: at speed 2, turning 5, 6 into 6, 5 changes it
  // from 0, 2.5, 5.5 to 0, 3, 5.5.
  calu_time_range(mSpeed);
  // Travel runs the other way now: the end tangents are those of the reversed
  // path, so they agree with the tangents inside it.
  computeEndTangents();
}

// Bounds the nodes, not the curve: a B-spline stays inside the box, a Catmull-Rom segment can
// swing out of it. Without nodes the outputs stay untouched.
void RealTimeCurveMovement::compute_aabb(tVector2* min, tVector2* max) const {
  if (mPoints.empty()) return;
  tVector2 lo = mPoints.front(), hi = mPoints.front();
  for (const tVector2& p : mPoints) {
    lo = tVector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = tVector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
  }
  if (min) *min = lo;
  if (max) *max = hi;
}
