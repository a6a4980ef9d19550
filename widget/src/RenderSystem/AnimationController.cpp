/*
 * Advances a single track through one action's keyframes and reports what it passes. AdvanceTime
 * moves the time by play mode, looks up the keyframe there, and on a change copies it into mOutput
 * and walks the keyframes in between so that their events reach the listener. The index kept in
 * mOutput ties one advance to the next; 255 there means no previous keyframe. Callbacks run
 * synchronously, in the middle of these updates.
 */
#include "RenderSystem/AnimationController.h"

#include <cstring>

#include "RenderSystem/AnimationData.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"
#include "RenderSystem/AnimationSet.h"

AnimationController* CreateAnimationController(AnimationSet* set) {
  AnimationController* controller = new AnimationController();
  controller->mSet = set;
  return controller;
}

void AnimationController::notify(int event, const AnimationTrack& track) {
  if (mListener != nullptr) mListener->HandleAnimationCallback(event, track);
}

int AnimationController::GetTrackDesc(AnimationTrack* out) const {
  *out = mTrack;
  return 1;
}

int AnimationController::SetTrackDesc(const AnimationTrack* track) {
  if (track->mEnable != mTrack.mEnable) {
    if (track->mEnable == 1) {
      mState = ePlaying;
      // The listener is called before the copy below, so it receives the track as it was, and a
      // change it makes to mTrack is overwritten.
      notify(AnimationPlaybackEventHandler::eTrackStarted, mTrack);
    } else {
      notify(AnimationPlaybackEventHandler::eTrackStopped, mTrack);
    }
  }
  mTrack = *track;
  return 1;
}

void AnimationController::ResetTime() {
  if (mTrack.mEnable) mTrack.mTime = 0.0f;
}

void AnimationController::Stop() {
  if (mTrack.mEnable) {
    mTrack.mEnable = 0;
    mTrack.mTime = 0.0f;
  }
  // Index 255 makes the next advance treat its keyframe as new, even if it is the same one as
  // before. No callback is sent from here.
  mOutput.mKeyFrameIndex = 255;
  mOutput.mFrameFound = 0;
  mState = eStopped;
}

SpriteKeyFrame* AnimationController::GetKeyFrame(int action, int frame) const {
  if (mSet == nullptr || mSet->mActions == nullptr || action < 0 || static_cast<uint32_t>(action) >= mSet->mActionCount)
    return nullptr;
  const AnimationData& data = mSet->mActions[action];
  if (frame < 0 || static_cast<uint32_t>(frame) >= data.mKeyFrameCount) return nullptr;
  return &data.mKeyFrames[frame];
}

void AnimationController::publish(const SpriteKeyFrame& key, bool withCode) {
  std::memcpy(mOutput.mBoxIndex, key.mBoxIndex, sizeof mOutput.mBoxIndex);
  mOutput.mImageIndex = key.mImageIndex;
  mOutput.mOffsetX = key.mOffsetX;
  mOutput.mOffsetY = key.mOffsetY;
  mOutput.mStartTime = key.mStartTime;
  mOutput.mEventCode = withCode ? key.mEventCode : 0;
  mOutput.mEventValue = key.mEventValue;
}

void AnimationController::passKeyFrame(const SpriteKeyFrame& key) {
  if (key.mEventCode != 0) {
    // The output is filled before the callback, so a listener that reads mOutput sees the keyframe
    // that raised the event.
    publish(key, true);
    mTrack.mEventCode = key.mEventCode;
    mTrack.mEventValue = key.mEventValue;
    notify(AnimationPlaybackEventHandler::eKeyFrameCode, mTrack);
  }
  if (key.mEventValue != 0 && key.mEventValue != SpriteKeyFrame::kNoEventValue) {
    // A keyframe with both a code and a value was already published above, so it just sends its
    // second callback.
    if (key.mEventCode == 0) {
      publish(key, false);
      mTrack.mEventCode = key.mEventCode;
      mTrack.mEventValue = key.mEventValue;
    }
    notify(AnimationPlaybackEventHandler::eKeyFrameValue, mTrack);
  }
}

void AnimationController::AdvanceTime(float elapsed, bool) {
  if (mState == ePaused) elapsed = 0.0f;
  mOutput.mFrameFound = 0;
  if (!mTrack.mEnable) {
    mState = eStopped;
    return;
  }
  // A track naming no action of the set only keeps its state.
  if (mSet == nullptr || mSet->mActions == nullptr || mTrack.mActionIndex >= mSet->mActionCount) {
    mState = ePlaying;
    return;
  }
  const AnimationData& action = mSet->mActions[mTrack.mActionIndex];
  const float d = elapsed * mTrack.mSpeed;
  const float length = action.mLength;
  switch (mTrack.mPlayMode) {
    case 1:
      mTrack.mTime += d;
      if (mTrack.mTime >= length) {
        // With length 1.0, time 0.9 and d 0.2 the time wraps to 0.1. Index 255 makes the walk
        // below begin again at keyframe 0, or at the last one for negative speed.
        mTrack.mTime -= length;
        mOutput.mKeyFrameIndex = 255;
      } else if (mTrack.mTime < 0.0f) {
        mTrack.mTime += length;
        mOutput.mKeyFrameIndex = 255;
      }
      break;
    case 0:
      mTrack.mTime += d;
      if (mTrack.mTime >= length) {
        // Clearing mEnable first lets the listener see a stopped track. The time stays at the end,
        // and the keyframe lookup below still runs for this last advance.
        mTrack.mEnable = 0;
        mTrack.mTime = length;
        notify(AnimationPlaybackEventHandler::eTrackStopped, mTrack);
      } else if (mTrack.mTime < 0.0f) {
        mTrack.mEnable = 0;
        mTrack.mTime = 0.0f;
        notify(AnimationPlaybackEventHandler::eTrackStopped, mTrack);
      }
      break;
    case 2:
      mTrack.mTime += mTrack.mDirection == 0 ? d : -d;
      if (mTrack.mTime >= length) {
        // Overshoot is dropped: length 1.0, time 0.9 and d 0.2 give 1.0 and turn the direction,
        // and the next 0.2 leads to 0.8.
        mTrack.mTime = length;
        mTrack.mDirection = 1;
      }
      if (mTrack.mTime <= 0.0f) {
        mTrack.mTime = 0.0f;
        mTrack.mDirection = 0;
      }
      break;
    default:
      break;
  }
  const int n = static_cast<int>(action.mKeyFrameCount);
  if (n > 0 && action.mKeyFrames != nullptr) {
    const int k = AnimationData::SearchKeyFrame(action.mKeyFrames, action.mKeyFrameCount, mTrack.mTime);
    const int prev = mOutput.mKeyFrameIndex;
    mOutput.mFrameFound = 1;
    mTrack.mEventCode = 0;
    mTrack.mEventValue = 0;
    mOutput.mSet = mSet;
    // Keyframe indices are 8-bit, as the controller has always counted them.
    if (static_cast<uint8_t>(k) == prev) {
      mOutput.mKeyFrameChanged = 0;
    } else {
      publish(action.mKeyFrames[k], false);
      mOutput.mKeyFrameChanged = 1;
      const int kk = static_cast<uint8_t>(k);
      // Going from index 2 to 5 passes 3, 4 and 5, so a long step still raises the events in
      // between. Moving backward at a non-negative speed, as ping-pong does, enters neither loop.
      if (mTrack.mSpeed >= 0.0f && (prev == 255 || prev < kk)) {
        for (int i = prev == 255 ? 0 : prev + 1; i <= kk; ++i) {
          mOutput.mKeyFrameIndex = static_cast<uint8_t>(i);
          passKeyFrame(action.mKeyFrames[i]);
        }
      } else if (mTrack.mSpeed < 0.0f) {
        for (int i = prev == 255 ? n - 1 : prev - 1; i >= kk; --i) {
          mOutput.mKeyFrameIndex = static_cast<uint8_t>(i);
          passKeyFrame(action.mKeyFrames[i]);
        }
      }
      mOutput.mKeyFrameIndex = static_cast<uint8_t>(k);
    }
  }
  mState = mTrack.mEnable ? ePlaying : eStopped;
}
