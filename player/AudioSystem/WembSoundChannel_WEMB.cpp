/*
 * Drives one sound of the audio service through its audio id. begin adopts a started sound and
 * commits its properties, update then sends later changes until the service reports the sound
 * over, and becomeIdle makes the channel free again. While no id is held, the control calls return
 * kHSndEmptyPointer and send no event.
 */
#include "AudioSystem/WembSoundChannel_WEMB.h"

#include <algorithm>

#include "AudioSystem/WembSoundSystem_WEMB.h"
#include "Morvanta/Zuli/CAudioKio.h"

namespace WembSound {

using Morvanta::Zuli::CAudioKio;

WembSoundChannel_WEMB::~WembSoundChannel_WEMB() {
  CAudioKio* kio = getKio();
  // getKio goes through the system, so the system must outlive its channels.
  if (mAudioId != kNoAudioId && kio) kio->StopAudio(mAudioId, 0);
}

CAudioKio* WembSoundChannel_WEMB::getKio() const {
  return mSystem ? static_cast<WembSoundSystem_WEMB*>(mSystem)->getKio() : nullptr;
}

unsigned char WembSoundChannel_WEMB::toServiceVolume(int volume, int level) {
  // A fade target is not clamped, so the level may leave 0..255.
  const float clampedLevel = static_cast<float>(std::clamp(level, 0, 255));
  // The cast drops the fraction: volume 128 at level 255 gives 50.2, sent as 50; at level 128 it
  // gives 25.
  const float value = static_cast<float>(volume) / 255.0f * clampedLevel / 255.0f * 100.0f;
  return static_cast<unsigned char>(std::clamp(value, 0.0f, 100.0f));
}

signed char WembSoundChannel_WEMB::toServicePan(int pan) {
  // The factor is 1/128, so -64 becomes -50 and 128 becomes 100.
  const float value = static_cast<float>(pan) * 0.0078125f * 100.0f;
  return static_cast<signed char>(std::clamp(value, -100.0f, 100.0f));
}

void WembSoundChannel_WEMB::begin(unsigned long audioId, int useId, WembSoundBuffer* buffer, const PlayParams& params,
                                  SoundEventCallback callback) {
  mUseId = useId;
  mAudioId = audioId;
  mEventCallback = callback;
  mBuffer = buffer;
  mBusy = 1;
  mRequested = params;
  setInitParams();
  // A positional sound stays silent until the listener position is applied.
  if (params.is3D) mVolume = 0;
  mPlaying = 1;
  // Forces volume and pan out even when they equal what the channel's last sound left, since the
  // new audio id has received neither.
  mDirty |= kDirtyAll;
  commit();
}

int WembSoundChannel_WEMB::commit() {
  if (mDirty == 0) return kHSndOk;
  CAudioKio* kio = getKio();
  // The dirty bits stay set here, so the changes are not lost.
  if (mAudioId == kNoAudioId || !kio) return kHSndEmptyPointer;
  if (mDirty & (kDirtyVolume | kDirtyGlobalVolume | kDirtyAll)) {
    const int type = mRequested.soundType;
    // Types outside 1..3 use the Normal fader, which keeps the index inside the fader table.
    const int fader = (type >= eSoundType_Music && type <= eSoundType_Ambient) ? type : eSoundType_Normal;
    kio->SetAudioVolume(mAudioId, toServiceVolume(mVolume, mSystem->getFader(fader).current));
  }
  if (mDirty & kDirtyPriority) kio->SetAudioPriority(mAudioId, static_cast<unsigned char>(mPriority));
  if (mDirty & (kDirtyPan | kDirtyAll)) kio->SetAudioPan(mAudioId, toServicePan(mPan));
  mDirty = 0;
  return kHSndOk;
}

void WembSoundChannel_WEMB::becomeIdle() {
  mAudioId = kNoAudioId;
  mPlaying = 0;
  mBusy = 0;
  mBuffer = nullptr;
}

int WembSoundChannel_WEMB::update() {
  CAudioKio* kio = getKio();
  if (mAudioId == kNoAudioId || !kio) return kHSndEmptyPointer;
  if (kio->IsAudioPlaying(mAudioId)) {
    commit();
  } else {
    kio->StopAudio(mAudioId, 0);
    // Sent before becomeIdle, so the callback still sees the channel busy and with its buffer.
    notifyEvent(SoundEventMessage::kEnded);
    becomeIdle();
  }
  return kHSndOk;
}

int WembSoundChannel_WEMB::stop() {
  CAudioKio* kio = getKio();
  if (mAudioId == kNoAudioId || !kio) return kHSndEmptyPointer;
  kio->SetAudioVolume(mAudioId, 0);
  kio->StopAudio(mAudioId, 0);
  // Unlike in update, the channel is already idle when the callback runs, and its buffer is null.
  becomeIdle();
  notifyEvent(SoundEventMessage::kEnded);
  return kHSndOk;
}

int WembSoundChannel_WEMB::pause() {
  CAudioKio* kio = getKio();
  if (mAudioId == kNoAudioId || !kio) return kHSndEmptyPointer;
  kio->PauseAudio(mAudioId);
  // The channel stays busy and keeps its audio id, which resume needs.
  mPlaying = 0;
  notifyEvent(SoundEventMessage::kPaused);
  return kHSndOk;
}

int WembSoundChannel_WEMB::resume() {
  CAudioKio* kio = getKio();
  if (mAudioId == kNoAudioId || !kio) return kHSndEmptyPointer;
  kio->ResumeAudio(mAudioId);
  mPlaying = 1;
  notifyEvent(SoundEventMessage::kResumed);
  return kHSndOk;
}

int WembSoundChannel_WEMB::release() {
  CAudioKio* kio = getKio();
  if (mAudioId == kNoAudioId || !kio) return kHSndEmptyPointer;
  // Asked before the stop, because the ended event is sent only for a sound that was still
  // playing.
  const bool wasPlaying = kio->IsAudioPlaying(mAudioId);
  kio->StopAudio(mAudioId, 0);
  if (wasPlaying) notifyEvent(SoundEventMessage::kEnded);
  becomeIdle();
  return kHSndOk;
}

}  // namespace WembSound
