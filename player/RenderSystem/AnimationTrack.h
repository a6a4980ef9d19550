#pragma once
#include <cstdint>

namespace anim2d {

// What a controller tells its playback listener.
enum eAnimationPlaybackEvent {
  eAnimationStarted = 1,
  eAnimationEnded = 2,
  eAnimationLoopedForward = 3,
  eAnimationLoopedBackward = 4,
  eAnimationTurned = 5,
  eAnimationKeyEvent = 6,
  eAnimationKeySound = 7
};

const uint8_t kNoAction = 255;

// The play description of a controller.
struct AnimationTrack {
  float mSpeed = 1.0f;  // negative plays backward
  float mTime = 0.0f;
  float mLength = 0.0f;  // informative: stepping reads the action's own length
  uint8_t mAction = kNoAction;
  uint8_t mPlayMode = 0;
  uint8_t mReverse = 0;  // back and forth: 1 while running backward
  uint8_t mEvent = 0;
  uint8_t mEventParam = 0;
  uint8_t mEnabled = 0;
  int16_t mSound = 0;
};

}  // namespace anim2d
