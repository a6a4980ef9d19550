#pragma once
#include <cstdint>
#include <string>

#include "RenderSystem/SpriteKeyFrame.h"

// One action of an animation set: its keyframes, play mode (0 once, 1 loop,
// 2 ping-pong) and length.
class AnimationData {
 public:
  static const unsigned kNameSize = 16;

  AnimationData() = default;
  ~AnimationData();
  AnimationData(const AnimationData&) = delete;
  AnimationData& operator=(const AnimationData&) = delete;

  // The keyframe covering `time` (the bisection of the controller), its
  // index through `index`; null and -1 without keyframes.
  SpriteKeyFrame* FindKeyFrame(float time, int* index);
  // The index the bisection finds among `count` keyframes sorted by start:
  // 0 for one or two, else the greatest below count - 1 starting strictly
  // before `time`, or 0.
  static int SearchKeyFrame(const SpriteKeyFrame* keys, unsigned count, float time);

  // The name without its padding.
  std::string GetName() const;

  uint32_t mKeyFrameCount = 0;
  uint32_t mPlayMode = 0;
  float mLength = 0.0f;
  float mReserved = 1.0f;
  char mName[kNameSize] = {};
  SpriteKeyFrame* mKeyFrames = nullptr;
};
