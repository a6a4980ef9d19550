/*
 * Owns an action's keyframe array and finds the keyframe for a time by bisection.
 */
#include "RenderSystem/AnimationData.h"

#include <cstring>

AnimationData::~AnimationData() { delete[] mKeyFrames; }

int AnimationData::SearchKeyFrame(const SpriteKeyFrame* keys, unsigned count, float time) {
  if (count == 0) return -1;
  unsigned lo = 0;
  unsigned hi = count - 1;
  unsigned mid = hi / 2;
  // The midpoint rounds down, so it equals lo once lo and hi are neighbours, which ends the loop.
  while (mid != lo) {
    // The comparison is strict: with starts 0, 1, 2, 3 a time of 2.0 yields index 1, and 2.5
    // yields 2.
    if (time > keys[mid].mStartTime)
      lo = mid;
    else
      hi = mid;
    mid = (lo + hi) / 2;
  }
  return static_cast<int>(lo);
}

SpriteKeyFrame* AnimationData::FindKeyFrame(float time, int* index) {
  const int k = mKeyFrames != nullptr ? SearchKeyFrame(mKeyFrames, mKeyFrameCount, time) : -1;
  if (index != nullptr) *index = k;
  return k >= 0 ? &mKeyFrames[k] : nullptr;
}

std::string AnimationData::GetName() const { return std::string(mName, strnlen(mName, kNameSize)); }
