#pragma once

#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tLineSeg2.h"
#include "Base/Math/float/tVector.h"

// Swept overlap tests of two shapes that both moved during one step; the
// shapes are given where they stand at the end of the step.

// Motion of the first and of the second shape during the step, then the
// step's length (any non-zero value in the caller's unit).
struct Collision2DInput {
  tMath::tVector<float, 2> mMotionA;
  tMath::tVector<float, 2> mMotionB;
  float mTime = 0;
};

// What a test reports: how far each shape moves back along its own motion to
// end the step just clear of the other, and the time of that back-off counted
// from the end of the step (0 when the motion cannot separate them).
struct Collision2DOutput {
  tMath::tVector<float, 2> mBackOffA;
  tMath::tVector<float, 2> mBackOffB;
  float mTime = 0;
};

// True when the shapes overlap (touching exactly is not overlapping); with an
// output the time and back-offs are written. A step of length 0 gives false
// and leaves the output untouched.
bool collision_AABB_AABB(const tMath::tAABB<float, 2>& a, const tMath::tAABB<float, 2>& b,
                         const Collision2DInput& input, Collision2DOutput* output);
// The box against a segment: the x and y axes and the segment's normal.
bool collision_AABB_Line(const tMath::tAABB<float, 2>& a, const tMath::tLineSeg2<float>& b,
                         const Collision2DInput& input, Collision2DOutput* output);
// The segment against a box: the same axes, distances taken from the segment.
bool collision_Line_AABB(const tMath::tLineSeg2<float>& a, const tMath::tAABB<float, 2>& b,
                         const Collision2DInput& input, Collision2DOutput* output);
// Two segments: the axes are the two normals.
bool collision_Line_Line(const tMath::tLineSeg2<float>& a, const tMath::tLineSeg2<float>& b,
                         const Collision2DInput& input, Collision2DOutput* output);

// How far box w reaches into box b along each axis, the shorter way out first
// (signed); touching edges meet with a depth of 0.
struct BoxPenetration {
  bool horizontal = false;
  bool vertical = false;
  float h = 0;
  float v = 0;
};
BoxPenetration boxPenetration(const tMath::tAABB<float, 2>& w, const tMath::tAABB<float, 2>& b);
