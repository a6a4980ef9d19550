#pragma once
#include "RenderSystem/AnimationTrack.h"

// Told by an animation controller when its track starts (1) or stops (2) and
// when a keyframe with an event code (3) or an event value (4) is passed.
class AnimationPlaybackEventHandler {
 public:
  enum {
    eTrackStarted = 1,
    eTrackStopped = 2,
    eKeyFrameCode = 3,
    eKeyFrameValue = 4,
  };
  virtual ~AnimationPlaybackEventHandler() = default;
  virtual void HandleAnimationCallback(int event, const AnimationTrack& track) = 0;
};
