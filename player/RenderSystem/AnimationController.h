#pragma once
#include <cstdint>

#include "RenderSystem/AnimOutput.h"
#include "RenderSystem/AnimationTrack.h"

namespace anim2d {

class AnimationSet;
class AnimationPlaybackEventHandler;
class AnimationSFXHandler;

// Plays one action at a time of a sprite's set: advances its time by play
// mode, finds the key for the time, raises the events of the keys it passes,
// carries out the key procedures and starts the keys' sound cues.
class AnimationController {
 public:
  static constexpr uint32_t kStateStopped = 0;
  static constexpr uint32_t kStateRunning = 1;
  static constexpr uint32_t kStatePaused = 2;
  static constexpr uint8_t kNoKey = 255;
  // The one event queue shared by every controller, refilled by each step.
  static constexpr unsigned kEventQueueSize = 30;

  static AnimationController* CreateAnimationController(AnimationSet* set);
  AnimationController() = default;
  explicit AnimationController(AnimationSet* set) : mSet(set) {}

  int GetTrackDesc(AnimationTrack* track) const;
  int SetTrackDesc(AnimationTrack const* track);
  void ResetTime();
  void Stop();
  void AdvanceTime(float dt);
  KeyFrame* GetKeyFrame(unsigned action, unsigned frame) const;
  int GotoFrame(unsigned frame);

  AnimationPlaybackEventHandler* mPlaybackHandler = nullptr;
  AnimationSFXHandler* mSFXHandler = nullptr;
  AnimationSet* mSet = nullptr;
  AnimationTrack mTrack;
  AnimOutput mFrame;
  uint8_t mFrameValid = 0;
  uint8_t mFrameChanged = 0;
  uint8_t mLastKey = kNoKey;
  AnimationSet* mFrameSet = nullptr;
  uint32_t mState = kStateRunning;
  int32_t mSoundInstance = -1;

 private:
  void advanceByPlayMode(float dt, float length, unsigned playMode);
  void handleKeys(unsigned keyIndex, bool still);
  void queue(eAnimationPlaybackEvent event);
  void deliver(bool still);
  void stopTrack();
  void playCue(int sound);
};

}  // namespace anim2d
