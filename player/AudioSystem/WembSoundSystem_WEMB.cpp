/*
 * Turns play requests into calls on the platform audio service, using a fixed table of channels
 * that are each bound to one hardware type. initialize has to come first, as it creates the
 * service object and the channels; before it, play and update return kHSndEmptyPointer. play finds
 * or frees a channel, starts the audio and hands the returned id to that channel. release undoes
 * initialize, after which initialize can run again.
 */
#include "AudioSystem/WembSoundSystem_WEMB.h"

#include "AudioSystem/WembHardwareSyncEventListener.h"
#include "AudioSystem/WembSoundBuffer.h"
#include "AudioSystem/WembSoundChannel_WEMB.h"
#include "AudioSystem/WembSoundFXBank.h"
#include "Base/TraceCategoryGuard.h"
#include "Morvanta/Zuli/CAudioKio.h"

namespace WembSound {

using Morvanta::Zuli::CAudioKio;

WembSoundSystem_WEMB::~WembSoundSystem_WEMB() {
  if (mInitialized && mAudio) release();
  returnFilePlayBuffers();
  delete mFxBank;
  mFxBank = nullptr;
}

int WembSoundSystem_WEMB::initialize(void*) {
  if (mAudio) return kHSndFail;
  mAudio = new CAudioKio(nullptr);
  for (int i = 0; i < kChannelCount; ++i) {
    // The table is split by index: streams below kFirstSampleChannel, samples from there up to
    // kMidiChannel, and MIDI from kMidiChannel on.
    const eSoundChannelHardwareType type = i < kFirstSampleChannel ? eSoundChannelHardwareType_Stream
                                           : i < kMidiChannel      ? eSoundChannelHardwareType_Sample
                                                                   : eSoundChannelHardwareType_Midi;
    mChannels[i] = new WembSoundChannel_WEMB(type, this);
    mChannels[i]->setIndex(i);
  }
  mInitialized = 1;
  mAudio->SetMasterVolume(kMasterVolume);
  return kHSndOk;
}

int WembSoundSystem_WEMB::update(const float& ms) {
  if (!mAudio) return kHSndEmptyPointer;
  updateFrame(ms);
  return kHSndOk;
}

// Having no service counts as success here and in resume, unlike in update.
int WembSoundSystem_WEMB::suspend() {
  if (mAudio) mAudio->PauseAudioSystem();
  return kHSndOk;
}

int WembSoundSystem_WEMB::resume() {
  if (mAudio) mAudio->ResumeAudioSystem();
  return kHSndOk;
}

// A Repeat with loopCount 3 gives payload 2 and kLoopFlags, while loopCount 1 gives payload 0.
// With sync the payload carries the event period instead, so the same Repeat gives 40 and 0x13.
WembSoundSystem_WEMB::StartRequest WembSoundSystem_WEMB::startRequestFor(const PlayParams& params, bool synced) {
  const bool repeats = params.playType == eSoundPlayType_Loop || params.playType == eSoundPlayType_Repeat;
  if (synced) return {kSyncPayload, repeats ? kSyncLoopFlags : kSyncFlags};
  if (params.playType == eSoundPlayType_Loop) return {kLoopForeverPayload, kLoopFlags};
  // Further plays after the first; a count of 0 plays once rather than almost for ever.
  if (params.playType == eSoundPlayType_Repeat)
    return {params.loopCount > 1 ? static_cast<unsigned long>(params.loopCount - 1) : 0ul, kLoopFlags};
  return {0, 0};
}

int WembSoundSystem_WEMB::play(WembSoundBuffer* buffer, const PlayParams* params, WembSoundChannel** channelOut,
                               SoundEventCallback callback) {
  if (!mAudio || !buffer || !params || !buffer->getPath()) return kHSndEmptyPointer;
  // The cast works because source and hardware types share their numbers, such as 2 for both wav
  // and Sample.
  const eSoundChannelHardwareType type = static_cast<eSoundChannelHardwareType>(buffer->getSourceType());
  WembSoundChannel* channel = findEmptyChannel(type);
  if (!channel) {
    channel = findLowestPriorityChannel(type);
    if (!channel) return kHSndNoFreeChannels;
    // A channel that cannot be stopped is not reused, and the request fails.
    if (channel->stop() != kHSndOk) return kHSndFail;
  }
  channel->release();

  const bool synced = mHardwareSyncListener && params->hardwareSync;
  const StartRequest request = startRequestFor(*params, synced);
  // Only the low eight bits of the priority are passed on, so 256 arrives as 0.
  const unsigned long audioId =
      mAudio->StartAudio(Glib::ustring(buffer->getPath()), 0, static_cast<unsigned char>(params->priority & 0xFF),
                         WembSoundChannel_WEMB::toServicePan(params->pan), synced ? mHardwareSyncListener : nullptr,
                         request.payload, request.flags);
  if (audioId == WembSoundChannel_WEMB::kNoAudioId) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[WembSound] play %s sound failed", buffer->getPath());
    return kHSndFail;
  }
  // The downcast relies on initialize filling the table with WembSoundChannel_WEMB objects only.
  // channelOut is written only once the sound has started.
  static_cast<WembSoundChannel_WEMB*>(channel)->begin(audioId, takeChannelUseId(), buffer, *params, callback);
  if (channelOut) *channelOut = channel;
  return kHSndOk;
}

int WembSoundSystem_WEMB::release() {
  if (!mInitialized) return kHSndFail;
  // The loop variable is a reference so that each table slot is nulled. mAudio goes last, so
  // getKio() still returns the live service while channels and buffers are torn down.
  for (WembSoundChannel*& channel : mChannels) {
    delete channel;
    channel = nullptr;
  }
  returnFilePlayBuffers();
  delete mFxBank;
  mFxBank = nullptr;
  delete mAudio;
  mAudio = nullptr;
  mInitialized = 0;
  return kHSndOk;
}

}  // namespace WembSound
