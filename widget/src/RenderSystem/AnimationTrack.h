#pragma once
#include <cstdint>

// The one track of an animation controller: which action plays, where, how
// fast and in which mode (0 once, 1 loop, 2 ping-pong).
struct AnimationTrack {
  static const uint8_t kNoAction = 255;

  uint32_t mEnable = 0;
  float mSpeed = 1.0f;
  float mTime = 0.0f;
  float mLength = 0.0f;
  uint8_t mActionIndex = kNoAction;
  uint8_t mPlayMode = 0;
  // 0 forward, 1 backward (ping-pong).
  uint8_t mDirection = 0;
  uint8_t mEventCode = 0;
  uint32_t mEventValue = 0;
};
