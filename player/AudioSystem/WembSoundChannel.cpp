/*
 * Keeps a channel's applied properties within range and records which of them changed. Each setter
 * compares before it stores, so setting an equal value adds no dirty bit; setInitParams runs the
 * whole request through the setters. Nothing is sent here: that waits for commit.
 */
#include "AudioSystem/WembSoundChannel.h"

#include <algorithm>

namespace WembSound {

void WembSoundChannel::setVolume(unsigned volume) {
  // Keeps the low byte instead of clamping: 256 becomes 0.
  const int value = static_cast<int>(volume & 0xFF);
  if (value != mVolume) mDirty |= kDirtyVolume;
  mVolume = value;
}

void WembSoundChannel::setPriority(unsigned priority) {
  const int value = static_cast<int>(priority & 0xFF);
  if (value != mPriority) mDirty |= kDirtyPriority;
  mPriority = value;
}

void WembSoundChannel::setPan(int pan) {
  const int value = std::clamp(pan, kMinPan, kMaxPan);
  if (value != mPan) mDirty |= kDirtyPan;
  mPan = value;
}

void WembSoundChannel::setPlayType(eSoundPlayType playType, int loop) {
  if (playType != mPlayType || loop != mLoop) mDirty |= kDirtyPlayType;
  mPlayType = playType;
  mLoop = loop;
}

void WembSoundChannel::setInitParams() {
  setPlayType(static_cast<eSoundPlayType>(mRequested.playType), mRequested.loopCount);
  setPan(mRequested.pan);
  setPriority(static_cast<unsigned>(mRequested.priority));
  setVolume(static_cast<unsigned>(mRequested.volume));
  mReserved = 0;
}

void WembSoundChannel::notifyEvent(int type) const {
  if (!mEventCallback) return;
  SoundEventMessage message;
  message.type = type;
  // The message lives on the stack, so the callback must not keep its address.
  mEventCallback(this, &message);
}

}  // namespace WembSound
