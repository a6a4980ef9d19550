#include "GE2D/Collision2D.h"

#include <cfloat>
#include <cmath>

#include "Base/Math/float/ttyper.h"

namespace {

using Vec2 = tMath::tVector<float, 2>;

// One tested axis: the unit direction, the sum of the half extents along it
// and the distance between the centres at the end of the step.
struct Axis {
  Vec2 dir;
  float r;
  float d;
};

float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }

Vec2 HalfExtents(const tMath::tAABB<float, 2>& box) {
  return Vec2((box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f);
}

// The shapes are apart on the axis when both the start and the end of the
// step lie outside the overlap band, on the same side.
bool Separated(const Axis& axis, const Vec2& relative) {
  float const d1 = axis.d;
  float const d0 = axis.d - Dot(relative, axis.dir);
  return (axis.r <= d0 && axis.r <= d1) || (d0 <= -axis.r && d1 <= -axis.r);
}

bool Sweep(const Axis* axes, int count, const Collision2DInput& input, Collision2DOutput* output) {
  if (input.mTime == 0) return false;
  Vec2 const relative(input.mMotionB.x - input.mMotionA.x, input.mMotionB.y - input.mMotionA.y);
  for (int i = 0; i < count; ++i)
    if (Separated(axes[i], relative)) return false;
  if (!output) return true;

  Vec2 const rate = relative / input.mTime;
  float time = FLT_MAX;
  for (int i = 0; i < count; ++i) {
    float const v = Dot(rate, axes[i].dir);
    float t;
    if (v > 0)
      t = (axes[i].d + axes[i].r) / v;
    else if (v < 0)
      t = (axes[i].d - axes[i].r) / v;
    else
      continue;
    if (t > 0 && t < time) time = t;
  }
  if (time > 0 && time <= input.mTime) {
    time += ttyper<float>::Epsilon;
    float const share = time / input.mTime;
    output->mBackOffA = Vec2(input.mMotionA.x * share, input.mMotionA.y * share);
    output->mBackOffB = Vec2(input.mMotionB.x * share, input.mMotionB.y * share);
    output->mTime = time;
  } else {
    output->mBackOffA = Vec2();
    output->mBackOffB = Vec2();
    output->mTime = 0;
  }
  return true;
}

}  // namespace

bool collision_AABB_AABB(const tMath::tAABB<float, 2>& a, const tMath::tAABB<float, 2>& b,
                         const Collision2DInput& input, Collision2DOutput* output) {
  Vec2 const ca = a.getCenter(), cb = b.getCenter();
  Vec2 const ha = HalfExtents(a), hb = HalfExtents(b);
  Axis const axes[2] = {{Vec2(1, 0), ha.x + hb.x, cb.x - ca.x}, {Vec2(0, 1), ha.y + hb.y, cb.y - ca.y}};
  return Sweep(axes, 2, input, output);
}

namespace {

Vec2 SegmentCentre(const tMath::tLineSeg2<float>& s) {
  return Vec2((s.p0.x + s.p1.x) * 0.5f, (s.p0.y + s.p1.y) * 0.5f);
}

// The unit normal (y1 - y0, -(x1 - x0)) / length; false for a segment of zero
// length, which has none.
bool Normal(const tMath::tLineSeg2<float>& s, Vec2& n) {
  float const length = std::sqrt((s.p1.y - s.p0.y) * (s.p1.y - s.p0.y) + (s.p1.x - s.p0.x) * (s.p1.x - s.p0.x));
  if (!(length > 0)) return false;
  n = Vec2((s.p1.y - s.p0.y) / length, -(s.p1.x - s.p0.x) / length);
  return true;
}

// The axes of a box and a segment; `toSegment` is +1 when the box is the first
// shape (distances run from the box to the segment) and -1 otherwise.
int BoxSegmentAxes(const tMath::tAABB<float, 2>& box, const tMath::tLineSeg2<float>& seg, float toSegment, Axis* axes) {
  Vec2 const cbox = box.getCenter(), cseg = SegmentCentre(seg);
  Vec2 const d((cseg.x - cbox.x) * toSegment, (cseg.y - cbox.y) * toSegment);
  Vec2 const hbox = HalfExtents(box);
  Vec2 const hseg(std::fabs(seg.p1.x - seg.p0.x) * 0.5f, std::fabs(seg.p1.y - seg.p0.y) * 0.5f);
  axes[0] = {Vec2(1, 0), hbox.x + hseg.x, d.x};
  axes[1] = {Vec2(0, 1), hbox.y + hseg.y, d.y};
  Vec2 n;
  // Without a normal the test rests on x and y.
  if (!Normal(seg, n)) return 2;
  float const w = box.max.x - box.min.x, h = box.max.y - box.min.y;
  float const r = std::fmax(std::fabs(n.x * w + n.y * h), std::fabs(n.x * w - n.y * h)) * 0.5f;
  axes[2] = {n, r, Dot(d, n)};
  return 3;
}

}  // namespace

bool collision_AABB_Line(const tMath::tAABB<float, 2>& a, const tMath::tLineSeg2<float>& b,
                         const Collision2DInput& input, Collision2DOutput* output) {
  Axis axes[3];
  return Sweep(axes, BoxSegmentAxes(a, b, 1, axes), input, output);
}

bool collision_Line_AABB(const tMath::tLineSeg2<float>& a, const tMath::tAABB<float, 2>& b,
                         const Collision2DInput& input, Collision2DOutput* output) {
  Axis axes[3];
  return Sweep(axes, BoxSegmentAxes(b, a, -1, axes), input, output);
}

// Each segment's normal is an axis; along its own normal a segment has no
// extent, so segments that only lie on one line touch without overlapping.
// A segment without length is a point: the other's direction is the second
// axis. Two points fall back to x and y.
bool collision_Line_Line(const tMath::tLineSeg2<float>& a, const tMath::tLineSeg2<float>& b,
                         const Collision2DInput& input, Collision2DOutput* output) {
  Vec2 const d(SegmentCentre(b).x - SegmentCentre(a).x, SegmentCentre(b).y - SegmentCentre(a).y);
  Vec2 const da(a.p1.x - a.p0.x, a.p1.y - a.p0.y), db(b.p1.x - b.p0.x, b.p1.y - b.p0.y);
  Axis axes[2];
  int count = 0;
  Vec2 na, nb;
  bool const hasA = Normal(a, na), hasB = Normal(b, nb);
  if (hasA) axes[count++] = {na, std::fabs(Dot(db, na)) * 0.5f, Dot(d, na)};
  if (hasB) axes[count++] = {nb, std::fabs(Dot(da, nb)) * 0.5f, Dot(d, nb)};
  // A point against a segment also needs the segment's own direction, or a
  // point beyond its ends would be taken for a hit.
  if (hasA != hasB) {
    Vec2 const n = hasA ? na : nb;
    Vec2 const along(-n.y, n.x);
    axes[count++] = {along, std::fabs(Dot(hasA ? da : db, along)) * 0.5f, Dot(d, along)};
  }
  if (count == 0) {
    axes[count++] = {Vec2(1, 0), 0, d.x};
    axes[count++] = {Vec2(0, 1), 0, d.y};
  }
  return Sweep(axes, count, input, output);
}

namespace {

// Whether the spans [lo, hi] and [bLo, bHi] meet, with the push out of b.
bool axisPenetration(float lo, float hi, float bLo, float bHi, float* push) {
  if (lo <= bLo) {
    if (bLo > hi) return false;
    *push = std::fabs(bLo - hi) < std::fabs(lo - bHi) ? bLo - hi : lo - bHi;
    return true;
  }
  if (lo > bHi) return false;
  *push = bHi - lo;
  return true;
}

}  // namespace

BoxPenetration boxPenetration(const tMath::tAABB<float, 2>& w, const tMath::tAABB<float, 2>& b) {
  BoxPenetration p;
  p.horizontal = axisPenetration(w.min.x, w.max.x, b.min.x, b.max.x, &p.h);
  p.vertical = axisPenetration(w.min.y, w.max.y, b.min.y, b.max.y, &p.v);
  return p;
}
