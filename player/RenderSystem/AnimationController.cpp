/*
 * Plays one action of an animation set on a single track. AdvanceTime moves the track's time by
 * the play mode, finds the key for that time, copies it to the output and queues what happened;
 * deliver then works through the queue, calling handlers, playing sounds or obeying control events
 * of the keys. The queue is shared by all controllers and belongs to one step, so a step has to
 * finish its delivery before another one begins.
 */
#include "RenderSystem/AnimationController.h"

#include <cmath>

#include "Base/Math/float/FloatHack.h"
#include "RenderSystem/AnimationData.h"
#include "RenderSystem/AnimationPlaybackEventHandler.h"
#include "RenderSystem/AnimationSFXHandler.h"
#include "RenderSystem/AnimationSet.h"
#include "RenderSystem/AnimationSounds.h"
#include "RenderSystem/SpriteTrace.h"

namespace anim2d {

namespace {
const float kStillStep = 1e-6f;

struct QueuedEvent {
  eAnimationPlaybackEvent event;
  AnimationTrack track;
};

QueuedEvent sEventQueue[AnimationController::kEventQueueSize];
unsigned sEventCount = 0;
bool sOverflowTraced = false;

// Holds for steps shorter than 0.000001 in either direction. Such a step still shows keys and
// raises key events but stays silent.
bool isStill(float dt) { return FloatHack::LessThan(FloatHack::FastAbs(dt), kStillStep); }

// Sets the output's key fields without the key's sound, event and parameter.
void showKey(AnimOutput& frame, const KeyFrame& key) {
  frame.copy(key);
  frame.mSound = 0;
  frame.mEvent = 0;
  frame.mEventParam = 0;
}
}  // namespace

AnimationController* AnimationController::CreateAnimationController(AnimationSet* set) {
  // The controller comes from new, and the caller has to see to its deletion.
  return new AnimationController(set);
}

int AnimationController::GetTrackDesc(AnimationTrack* track) const {
  if (track) *track = mTrack;
  return 1;
}

// Callbacks fire only when the track goes on or off; replacing one running action by another
// raises none. The handler is called before the new track is stored, so it is passed the old one.
// A null track changes nothing and still returns 1.
int AnimationController::SetTrackDesc(AnimationTrack const* track) {
  if (!track) return 1;
  if (track->mEnabled != mTrack.mEnabled) {
    if (track->mEnabled) {
      mState = kStateRunning;
      if (mPlaybackHandler) mPlaybackHandler->HandleAnimationCallback(eAnimationStarted, mTrack);
    } else if (mPlaybackHandler) {
      mPlaybackHandler->HandleAnimationCallback(eAnimationEnded, mTrack);
    }
  }
  mTrack = *track;
  return 1;
}

void AnimationController::ResetTime() {
  // Moves the time alone: mLastKey stays, and a disabled track is left untouched.
  if (mTrack.mEnabled) mTrack.mTime = 0.0f;
}

void AnimationController::stopTrack() {
  mLastKey = kNoKey;
  mFrameChanged = 0;
  mTrack.mTime = 0.0f;
  mTrack.mEnabled = 0;
  mFrameValid = 0;
  // Called last, so the handler finds the track already off, at time 0 and without a valid frame.
  if (mPlaybackHandler) mPlaybackHandler->HandleAnimationCallback(eAnimationEnded, mTrack);
}

void AnimationController::Stop() {
  // The ended event is tied to an enabled track, so a second Stop raises no second event.
  if (mTrack.mEnabled) stopTrack();
  mState = kStateStopped;
}

KeyFrame* AnimationController::GetKeyFrame(unsigned action, unsigned frame) const {
  AnimationData* data = mSet ? mSet->GetAction(action) : nullptr;
  return data ? data->GetKeyFrame(frame) : nullptr;
}

int AnimationController::GotoFrame(unsigned frame) {
  AnimationData* data = mSet ? mSet->GetAction(mTrack.mAction) : nullptr;
  if (!data) return 0;
  KeyFrame* key = data->GetKeyFrame(frame);
  if (!key) return 0;
  // Setting the time is what selects the key; the output follows at the next AdvanceTime. When the
  // action or key is missing, the track is left as it was.
  mTrack.mTime = key->mTime;
  mTrack.mEvent = key->mEvent;
  mTrack.mSound = key->mSound;
  mTrack.mEventParam = key->mEventParam;
  return 1;
}

void AnimationController::queue(eAnimationPlaybackEvent event) {
  // A step passing more keys than the queue holds loses the rest, once traced.
  if (sEventCount >= kEventQueueSize) {
    if (!sOverflowTraced)
      traceSpriteError(__LINE__, "AnimationController: more than %u events in one step\n", kEventQueueSize);
    sOverflowTraced = true;
    return;
  }
  sEventQueue[sEventCount].event = event;
  // Stored by value, so each entry keeps the event or sound of its own key while mTrack is
  // overwritten for the next one in the same step.
  sEventQueue[sEventCount].track = mTrack;
  ++sEventCount;
}

void AnimationController::advanceByPlayMode(float dt, float length, unsigned playMode) {
  // End, loop and turn events have no other receiver than the playback handler, so without one
  // they are not queued.
  const bool listening = mPlaybackHandler != nullptr;
  switch (playMode) {
    case kPlayOnce:
      mTrack.mTime += dt * mTrack.mSpeed;
      if (mTrack.mTime >= length || mTrack.mTime < 0.0f) {
        // With length 1.0, time 0.9 and a step of 0.2 the time is held at 1.0 and the track goes
        // off. The rest of AdvanceTime still runs, so the last key is shown in this step.
        mTrack.mTime = mTrack.mTime >= length ? length : 0.0f;
        mTrack.mEnabled = 0;
        if (listening) queue(eAnimationEnded);
      }
      break;
    case kPlayLoop:
      mTrack.mTime += dt * mTrack.mSpeed;
      // One wrap and one event per step; a step longer than the action still
      // lands inside it.
      if (mTrack.mTime >= length) {
        mTrack.mTime -= length;
        // With length 1.0, time 0.9 and a step of 2.5, 3.4 becomes 2.4 and fmod brings it to 0.4.
        // The length test keeps fmod from dividing by zero.
        if (mTrack.mTime >= length && length > 0.0f) mTrack.mTime = std::fmod(mTrack.mTime, length);
        // Forgetting the last key makes handleKeys treat the key as new, even if it is the one
        // shown before the wrap.
        mLastKey = kNoKey;
        if (listening) queue(eAnimationLoopedForward);
      } else if (mTrack.mTime < 0.0f) {
        mTrack.mTime += length;
        // fmod keeps the sign of the time, hence the added length: from 0.2 a step of -2.5 gives
        // -2.3, then -1.3, and 1.0 - 0.3 = 0.7.
        if (mTrack.mTime < 0.0f && length > 0.0f) mTrack.mTime = length + std::fmod(mTrack.mTime, length);
        mLastKey = kNoKey;
        if (listening) queue(eAnimationLoopedBackward);
      }
      break;
    case kPlayPingPong:
      mTrack.mTime += mTrack.mReverse ? -dt * mTrack.mSpeed : dt * mTrack.mSpeed;
      if (mTrack.mTime >= length) {
        // The time stops at the end and the surplus is dropped: 0.9 plus 0.3 with length 1.0 gives
        // 1.0, not 0.8.
        mTrack.mTime = length;
        mTrack.mReverse = 1;
        if (listening) queue(eAnimationTurned);
      }
      // Tested separately from the upper end, so an action of length 0 turns at both ends in one
      // step and finishes playing forward.
      if (mTrack.mTime <= 0.0f) {
        mTrack.mReverse = 0;
        mTrack.mTime = 0.0f;
        if (listening) queue(eAnimationTurned);
      }
      break;
    default:
      break;
  }
}

void AnimationController::handleKeys(unsigned k, bool still) {
  // Needs a set, an existing action and a valid k; AdvanceTime checks these before the call.
  AnimationData& action = *mSet->GetAction(mTrack.mAction);
  const KeyFrame& key = action.mKeys[k];
  // Still on the same key: the output stays, nothing is queued, and the changed flag drops.
  if (k == mLastKey) {
    mFrameChanged = 0;
    return;
  }
  mFrameChanged = 1;
  showKey(mFrame, key);
  // Without a playback handler only the key reached counts, and keys jumped over raise nothing.
  // That key can queue both its event and its sound, whereas the walk further down takes the event
  // and leaves out the sound.
  if (!mPlaybackHandler) {
    if (key.mEvent != kKeyEventNone) {
      mTrack.mEvent = key.mEvent;
      mTrack.mEventParam = key.mEventParam;
      mTrack.mSound = 0;
      queue(eAnimationKeyEvent);
    }
    if (!still && key.mSound != 0) {
      // The event fields are cleared so that the queued copy describes a sound alone, just as the
      // event branch clears the sound.
      mTrack.mSound = key.mSound;
      mTrack.mEvent = 0;
      mTrack.mEventParam = 0;
      queue(eAnimationKeySound);
    }
    mLastKey = static_cast<uint8_t>(k);
    return;
  }

  // Every key passed since the last one raises its event or sound, in the
  // direction of play.
  const int count = static_cast<int>(action.mKeys.size());
  int first, step;
  if (mTrack.mSpeed >= 0.0f) {
    // From last key 2 to key 5 the walk covers 3, 4 and 5; after a start or a wrap it begins at 0.
    // A last key above k means the time went back without a wrap, and -1 then skips the walk.
    if (mLastKey != kNoKey && mLastKey > k)
      first = -1;
    else
      first = mLastKey == kNoKey ? 0 : mLastKey + 1;
    step = 1;
  } else {
    // Backward from last key 5 to key 2 the walk covers 4, 3 and 2; with no last key it begins at
    // the final key of the action.
    first = mLastKey == kNoKey ? count - 1 : mLastKey - 1;
    if (first < static_cast<int>(k)) first = -1;
    step = -1;
  }
  if (first >= 0) {
    for (int i = first; i >= 0 && i < count; i += step) {
      const KeyFrame& passed = action.mKeys[i];
      mLastKey = static_cast<uint8_t>(i);
      if (passed.mEvent != kKeyEventNone) {
        mFrame.copy(passed);
        mTrack.mEvent = passed.mEvent;
        mTrack.mEventParam = passed.mEventParam;
        mTrack.mSound = 0;
        queue(eAnimationKeyEvent);
        // An event numbered above kKeyEventLastUser ends the walk. The keys after it are not made
        // up for later, since mLastKey is set to k below.
        if (passed.mEvent > kKeyEventLastUser) break;
      } else if (!still && passed.mSound != 0) {
        mFrame.copy(passed);
        mTrack.mSound = passed.mSound;
        mTrack.mEvent = 0;
        mTrack.mEventParam = 0;
        queue(eAnimationKeySound);
      }
      if (i == static_cast<int>(k)) break;
    }
  }
  mLastKey = static_cast<uint8_t>(k);
}

void AnimationController::AdvanceTime(float dt) {
  // Leaves before the output is touched, so a paused controller keeps its frame and flags.
  if (mState == kStatePaused) return;
  // Cleared first, so that a step which finds no key leaves no frame marked valid.
  mFrameValid = 0;
  const bool still = isStill(dt);
  if (!mTrack.mEnabled) {
    mState = kStateStopped;
    return;
  }
  // Starts the shared queue afresh; entries of an earlier step must not reach this controller's
  // handlers.
  sEventCount = 0;
  sOverflowTraced = false;
  // An enabled track naming no action of the set plays nothing.
  AnimationData* action = mSet ? mSet->GetAction(mTrack.mAction) : nullptr;
  if (action) {
    advanceByPlayMode(dt, action->mLength, action->PlayMode());
    const unsigned k = action->FindKeyIndex(mTrack.mTime);
    if (k != kNoKeyIndex) {
      mFrameSet = mSet;
      mFrameValid = 1;
      handleKeys(k, still);
    }
  }
  // Read again because a play-once action may have switched its track off in this step. It has to
  // come before deliver, whose stop and pause events set a state that must last.
  mState = mTrack.mEnabled ? kStateRunning : kStateStopped;
  deliver(still);
}

void AnimationController::playCue(int sound) {
  AnimationSounds const& sounds = GAnimationSounds;
  if (sound == SFX_STOP && sounds.Stop) sounds.Stop(mSoundInstance);
  // A new sound starts only when the former one has finished or nothing can tell; otherwise the
  // cue is dropped. Without a Play function the instance becomes -1.
  if (!sounds.IsFinished || sounds.IsFinished(mSoundInstance)) mSoundInstance = sounds.Play ? sounds.Play(sound) : -1;
}

void AnimationController::deliver(bool still) {
  const unsigned count = sEventCount;
  for (unsigned i = 0; i < count; ++i) {
    const QueuedEvent entry = sEventQueue[i];
    if (entry.event == eAnimationKeyEvent) {
      switch (entry.track.mEvent) {
        case kKeyEventStop:
          // Returning here drops the rest of the queue, as the go-to, pause and restart events do
          // too.
          if (mTrack.mEnabled) stopTrack();
          mState = kStateStopped;
          return;
        case kKeyEventGotoKey: {
          AnimationData* action = mSet ? mSet->GetAction(mTrack.mAction) : nullptr;
          // The loader refuses go-to keys beyond the action; one that still
          // names no key is passed over.
          if (!action || entry.track.mEventParam >= action->mKeys.size()) continue;
          const KeyFrame& target = action->mKeys[entry.track.mEventParam];
          // Only the track moves now; the next AdvanceTime adds its own step to this time and then
          // picks the key to show.
          mTrack.mTime = target.mTime;
          mTrack.mEvent = target.mEvent;
          mTrack.mSound = target.mSound;
          mTrack.mEventParam = target.mEventParam;
          return;
        }
        case kKeyEventPause:
          // The track stays enabled and keeps its time, while AdvanceTime returns at once for as
          // long as this state lasts.
          mState = kStatePaused;
          return;
        case kKeyEventRestart:
          ResetTime();
          return;
        default:
          // An event that is not a control event goes to the handler, and delivery carries on with
          // the next entry.
          if (mPlaybackHandler) mPlaybackHandler->HandleAnimationCallback(eAnimationKeyEvent, entry.track);
          continue;
      }
    }
    if (entry.event == eAnimationKeySound) {
      if (still) continue;
      if (mSFXHandler) {
        // The handler works on a local variable, and the value left in it is kept as the instance
        // for the next sound.
        int instance = mSoundInstance;
        mSFXHandler->HandleSFXCallback(instance, entry.track.mSound, entry.track);
        mSoundInstance = instance;
      } else {
        playCue(entry.track.mSound);
      }
      continue;
    }
    // Start, end, loop and turn events end up here with the track as it was when they were queued,
    // which may differ from mTrack by now.
    if (mPlaybackHandler) mPlaybackHandler->HandleAnimationCallback(entry.event, entry.track);
  }
}

}  // namespace anim2d
