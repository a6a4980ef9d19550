#pragma once
#include <cstdint>

struct XUIElementPropVal;

// Keyframe interpolation kinds.
constexpr std::uint32_t kXUIKeyFrameLinear = 0;
constexpr std::uint32_t kXUIKeyFrameStep = 1;
constexpr std::uint32_t kXUIKeyFrameEased = 2;

// The interpolation-ready keyframe of a track: one value per binding, in
// binding order; the ease curve runs from (0, 0) to (1, 1) through the two
// control points.
struct XUIKeyFrame {
  std::uint32_t mTime;  // frame
  std::uint32_t mInterpolation;
  float mControl1[2];
  float mControl2[2];
  XUIElementPropVal* mValues;
};

// count keyframes sharing one block of count x valueCount empty values
// (keyframe k gets the k-th slice); null, with a null block, for count 0 or
// when memory runs out.
XUIKeyFrame* XUIKeyFrame_AllocArray(std::uint32_t count, std::uint32_t valueCount, XUIElementPropVal** valueBlock);
void XUIKeyFrame_DeleteArray(XUIKeyFrame* array, std::uint32_t count, std::uint32_t valueCount);
void XUIKeyFrame_Construct(XUIKeyFrame* keyframe);
void XUIKeyFrame_SetPropVals(XUIKeyFrame* keyframe, XUIElementPropVal* values);
void XUIKeyFrame_Destruct(XUIKeyFrame* keyframe);
