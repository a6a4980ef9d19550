#pragma once
#include <cmath>

#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tVector.h"
#include "GE2D/Collision2D.h"
#include "GE2D/GameObjects/XEntity.h"

// The hand-written reference of the obstacle benchmarks: the engine's swept
// box test step for step over plain records.

namespace boxloop {

typedef tMath::tAABB<float, 2> Box;
typedef tMath::tVector<float, 2> Vec2;

inline Box boxOf(const XEntity& entity) {
  const anim2d::AnimBox b = entity.getAABB();
  return Box(b.mMinX, b.mMinY, b.mMaxX, b.mMaxY);
}

inline float minByAbs(float p, float q) { return std::fabs(p) < std::fabs(q) ? p : q; }

// Whether the mover's span [lo, hi] meets the obstacle's [bLo, bHi] on one
// axis, with the push that takes it out along that axis.
inline bool axisPush(float lo, float hi, float bLo, float bHi, float* push) {
  if (lo <= bLo) {
    *push = minByAbs(bLo - hi, lo - bHi);
    return bLo <= hi;
  }
  if (lo <= bHi) {
    *push = bHi - lo;
    return true;
  }
  return false;
}

// One mover or obstacle, as plain values.
struct Record {
  Box box;
  Vec2 motion;
};

// The moving box against one obstacle over a frame: swept contact, back to
// the contact, out along the shallower axis. On contact the box is moved
// clear, the back-off given and true returned.
inline bool pushOut(Box& moved, const Vec2& motion, const Record& obstacle, float frame, Vec2* backOff) {
  Collision2DInput input;
  input.mMotionA = motion;
  input.mMotionB = obstacle.motion;
  input.mTime = frame;
  Collision2DOutput output;
  if (!collision_AABB_AABB(moved, obstacle.box, input, &output)) return false;
  Vec2 a = output.mBackOffA;
  const Box w(moved.min.x - a.x, moved.min.y - a.y, moved.max.x - a.x, moved.max.y - a.y);
  const Box& b = obstacle.box;
  float h = 0, v = 0;
  const bool across = axisPush(w.min.x, w.max.x, b.min.x, b.max.x, &h);
  const bool along = axisPush(w.min.y, w.max.y, b.min.y, b.max.y, &v);
  if (across && along) {
    if (std::fabs(h) > std::fabs(v))
      h = 0;
    else
      v = 0;
    a = Vec2(a.x - h, a.y - v);
  }
  moved = Box(moved.min.x - a.x, moved.min.y - a.y, moved.max.x - a.x, moved.max.y - a.y);
  *backOff = a;
  return true;
}

}  // namespace boxloop
