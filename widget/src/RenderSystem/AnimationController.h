#pragma once
#include <cstdint>

#include "RenderSystem/AnimationTrack.h"
#include "RenderSystem/SpriteKeyFrame.h"

class AnimationPlaybackEventHandler;
class AnimationSet;

// The current keyframe as a controller publishes it after each advance.
struct SpriteFrameOutput {
  uint16_t mBoxIndex[4] = {SpriteKeyFrame::kNone, SpriteKeyFrame::kNone, SpriteKeyFrame::kNone, SpriteKeyFrame::kNone};
  uint16_t mImageIndex = SpriteKeyFrame::kNone;
  int16_t mOffsetX = 0;
  int16_t mOffsetY = 0;
  float mStartTime = 0.0f;
  uint8_t mEventCode = 0;
  uint32_t mEventValue = 0;
  uint8_t mFrameFound = 0;
  uint8_t mKeyFrameChanged = 0;
  uint8_t mKeyFrameIndex = 255;
  AnimationSet* mSet = nullptr;
};

// Plays one action of a shared animation set on a single track.
class AnimationController {
 public:
  enum EState { eStopped = 0, ePlaying = 1, ePaused = 2 };

  AnimationController() = default;
  ~AnimationController() = default;

  int GetTrackDesc(AnimationTrack* out) const;
  int SetTrackDesc(const AnimationTrack* track);
  void ResetTime();
  void Stop();
  SpriteKeyFrame* GetKeyFrame(int action, int frame) const;
  void AdvanceTime(float elapsed, bool flag);

  AnimationPlaybackEventHandler* mListener = nullptr;
  AnimationSet* mSet = nullptr;
  AnimationTrack mTrack;
  SpriteFrameOutput mOutput;
  uint32_t mState = ePlaying;

 private:
  void notify(int event, const AnimationTrack& track);
  // The output takes keyframe `key`, with or without its event code.
  void publish(const SpriteKeyFrame& key, bool withCode);
  void passKeyFrame(const SpriteKeyFrame& key);
};

AnimationController* CreateAnimationController(AnimationSet* set);
