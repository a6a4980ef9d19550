#pragma once
#include <cstdint>

struct XUIKeyFrame;
struct XUIKeyframeData;
struct XUITimelinePropPath;

// The record's contents belong to someone else and are not freed.
constexpr std::uint32_t kXUISubtimelineDataShared = 0x1;

// One track of loaded scene data: the properties it animates in one child
// element, and its keyframes in ascending time.
struct XUISubtimelineData {
  std::uint32_t mFlags;
  char const* mId;  // interned id of the animated child
  std::int32_t mPathCount;
  XUITimelinePropPath* mPaths;  // counted array
  std::uint32_t* mPathWords;    // plain array of path-count words, unused at run time
  std::int32_t mKeyframeCount;
  XUIKeyframeData* mKeyframes;  // counted array
  // The interpolation-ready keyframes, built on the first shared binding and
  // then lent to every binding; null until then.
  XUIKeyFrame* mRuntimeKeyframes;
};

void XUISubtimelineData_Construct(XUISubtimelineData* record);
void XUISubtimelineData_Destruct(XUISubtimelineData* record);
