#pragma once
#include <cstdint>
#include <vector>

#include "RenderSystem/KeyFrame.h"

namespace anim2d {

// Play modes of an action (the low byte of the stored word).
const unsigned kPlayOnce = 0;
const unsigned kPlayLoop = 1;
const unsigned kPlayPingPong = 2;

const unsigned kActionNameSize = 16;
const unsigned kNoKeyIndex = 0xFFFFFFFFu;

// One action of a sprite: its keys by ascending start time.
class AnimationData {
 public:
  uint32_t m_uiKeyNum = 0;
  uint32_t mPlayMode = kPlayOnce;
  float mLength = 0.0f;
  float mFurtherValue = 1.0f;
  std::vector<KeyFrame> mKeys;
  char mName[kActionNameSize + 1] = {};

  unsigned PlayMode() const { return mPlayMode & 0xFF; }

  // The key for `time`: the last of keys 0 .. count - 2 starting strictly
  // before it, else key 0. Authored data is timed for this rule, so the last
  // key of an action with two or more keys is never selected by time.
  KeyFrame* FindKeyFrame(float const& time, unsigned* index);
  unsigned FindKeyIndex(float time) const;
  // Null, with the assertion traced, for an index not below the key count.
  KeyFrame* GetKeyFrame(unsigned index) const;
};

}  // namespace anim2d
