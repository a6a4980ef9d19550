/*
 * Starts, stops and queries the engine's sounds on top of the shared sound system. A payload given
 * to a play call is copied into GSndListener's pool and travels as the instance's user data, while
 * the listener address on the instance marks the sound as the engine's own. Calls that silence a
 * sound's messages return that copy before they fade or stop the sound. Music and ambience fade by
 * sound type over one shared fade time. The sync calls read and clear global flags and times that
 * they do not raise themselves.
 */
#include "IStage/Core/IStageApiSnd.h"

#include <algorithm>
#include <cstring>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "AudioSystem/WembSoundInterface.h"
#include "Base/StringHelpers.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "BaseFramework/AppGameManager.h"
#include "CSystemData.h"
#include "IStage/Core/ISSndListener.h"
#include "IStage/Core/ISSndSyncEventListener.h"

using namespace WembSound;

int GCurrentLoopAudioFadeTime = kISSndDefaultLoopFadeMs;

// The guard opens all trace categories for this one call only. The do/while makes the macro a
// single statement, so it can be the unbraced body of an if.
#define ISSND_HELPER_TRACE(...)                                  \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

namespace {

constexpr int kPlayPriority = 128;
constexpr int kMaxBookVolume = 100;
constexpr int kMaxLocalVolume = 255;

// ISSnd_Play passes &GSndListener with each sound it starts, so that address tells engine sounds
// from others. A free instance belongs to nobody, whatever its listener field holds.
bool isEngineSound(WembSoundFXInstance const& instance) {
  return !instance.isFree() && instance.listener == &GSndListener;
}

WembSoundFXInstance* findEngineSound(int handle) {
  WembSoundFXInstance* instance = sndFindInstInfo(handle);
  return instance && isEngineSound(*instance) ? instance : nullptr;
}

// Gives the sound's copy back and clears the instance's user data, so that
// the listener's later messages find nothing to send.
void releaseCopy(WembSoundFXInstance& instance) {
  // User data is an untyped pointer, so the size tag is compared before anything is returned to
  // the pool. A record with another tag stays attached.
  auto* copy = static_cast<ISSndPlayPayload*>(instance.userData);
  if (!copy || copy->cbSize != ISSndPlayPayload::kSizeTag) return;
  GSndListener.ReturnCopy(copy);
  instance.userData = nullptr;
}

// A payload volume outside 0..100 would leave the sound system's range.
int localVolume(int bookVolume) {
  // Clamped on both sides of the conversion: 150 is converted as 100 and -5 as 0, then the
  // whole-number result is held to 0..255.
  const int local = static_cast<int>(sndConvertToLocalVolumeRange(std::clamp(bookVolume, 0, kMaxBookVolume)));
  return std::clamp(local, 0, kMaxLocalVolume);
}

// The fade is addressed to a sound type, not to a handle, so callers first find an engine sound of
// that type.
void fadeOut(eSoundType type) { fadeGlobalSoundVolume(type, 0, GCurrentLoopAudioFadeTime, true); }

int ISSnd_Play(char const* file, eSoundType type, ISSndPlayPayload const* payload) {
  ISSndPlayPayload* copy = nullptr;
  if (payload) {
    copy = GSndListener.TakeCopy(*payload);
    if (!copy) {
      // Nothing has started and no state message goes out here: apart from the trace, the caller
      // learns of this failure only by the -1.
      ISSND_HELPER_TRACE("[IStageApiSnd] ISSnd_Play failed: no memory!");
      return -1;
    }
  }
  PlayParams request;
  request.playType = copy && copy->bLoop ? eSoundPlayType_Loop : eSoundPlayType_Once;
  // Without a request the sound plays at full volume.
  request.volume = localVolume(copy ? copy->nVolume : kMaxBookVolume);
  request.priority = kPlayPriority;
  request.pan = 0;
  request.loopCount = 0;
  request.soundType = type;
  request.is3D = 0;
  request.restorable = 1;
  request.hardwareSync = copy ? copy->bHardwareSync : 0;
  const int handle = sndPlayByFileName(file, &request, &GSndListener, 0, 0, 0, 0, -1, copy);
  // The payload's object hears Finished although nothing played, so it need not wait for an end
  // that will not come. The message is built from the copy, which therefore goes back after it.
  if (handle == -1 && copy) {
    ISSndListener::SendState(*copy, type, eSFXCallback_Finished);
    GSndListener.ReturnCopy(copy);
  }
  return handle;
}

// Compared field by field, so padding cannot make equal records differ: with 8-byte pointers, hObj
// follows 20 bytes of integers and 4 of padding.
bool samePayload(ISSndPlayPayload const& a, ISSndPlayPayload const& b) {
  return a.cbSize == b.cbSize && a.dwCallerId == b.dwCallerId && a.nVolume == b.nVolume && a.bLoop == b.bLoop &&
         a.bHardwareSync == b.bHardwareSync && a.hObj == b.hObj;
}

// The stop-all filters: true leaves a sound alone. A sound let through is
// stopped without its listener being told, so its copy goes back here.
bool keepForeignAndLoops(WembSoundFXInstance const& instance) {
  if (!isEngineSound(instance)) return true;
  // ISSnd_StopAll has already passed the current music and ambience to ISSnd_Stop, which fades
  // them; letting them through here would cut that fade short.
  if (instance.soundType == eSoundType_Music || instance.soundType == eSoundType_Ambient) return true;
  releaseCopy(const_cast<WembSoundFXInstance&>(instance));
  return false;
}

bool keepForeign(WembSoundFXInstance const& instance) {
  if (!isEngineSound(instance)) return true;
  releaseCopy(const_cast<WembSoundFXInstance&>(instance));
  return false;
}

int fadeOutCurrent(int handle, eSoundType type) {
  WembSoundFXInstance* instance = findEngineSound(handle);
  if (!instance || instance->soundType != type) return 0;
  releaseCopy(*instance);
  fadeOut(type);
  return 1;
}

// The stop calls below take no handle, so the owner and type are checked first; otherwise music
// started outside the engine would be stopped too.
void stopCurrent(int handle, eSoundType type) {
  WembSoundFXInstance* instance = findEngineSound(handle);
  if (!instance || instance->soundType != type) return;
  releaseCopy(*instance);
  if (type == eSoundType_Music)
    sndStopMusic();
  else
    sndStopAmbient();
}

}  // namespace

int ISSnd_PlaySFX(char const* file, ISSndPlayPayload const* payload) {
  return ISSnd_Play(file, eSoundType_Normal, payload);
}

int ISSnd_PlayMusic(char const* file, ISSndPlayPayload const* payload) {
  return ISSnd_Play(file, eSoundType_Music, payload);
}

int ISSnd_PlaySpeech(char const* file, ISSndPlayPayload const* payload) {
  return ISSnd_Play(file, eSoundType_Speech, payload);
}

int ISSnd_PlayAmbient(char const* file, ISSndPlayPayload const* payload) {
  // Without a payload there is nothing to compare, so the request starts a new sound even when the
  // same file is running.
  if (payload && file) {
    const int running = sndGetAmbientHandle();
    WembSoundFXInstance* instance = findEngineSound(running);
    // An ambient whose copy has gone back, for example one that is fading out, has null user data.
    // The same request then starts afresh instead of returning the handle of a sound on its way
    // out.
    if (instance && instance->userData && instance->sfxFileName && *instance->sfxFileName == file &&
        samePayload(*static_cast<ISSndPlayPayload*>(instance->userData), *payload))
      return running;
  }
  return ISSnd_Play(file, eSoundType_Ambient, payload);
}

void ISSnd_Stop(int handle, int keep) {
  WembSoundFXInstance* instance = findEngineSound(handle);
  if (!instance) return;
  if (!keep) releaseCopy(*instance);
  const eSoundType type = static_cast<eSoundType>(instance->soundType);
  if (type == eSoundType_Music || type == eSoundType_Ambient)
    fadeOut(type);
  else
    sndStopSound(handle);
}

int ISSnd_StopAll() {
  ISSnd_Stop(sndGetMusicHandle(), 0);
  ISSnd_Stop(sndGetAmbientHandle(), 0);
  return sndStopAll(false, keepForeignAndLoops);
}

int ISSnd_TerminateAll() { return sndStopAll(false, keepForeign); }

int ISSnd_FadeOutMusic() { return fadeOutCurrent(sndGetMusicHandle(), eSoundType_Music); }
int ISSnd_FadeOutAmbient() { return fadeOutCurrent(sndGetAmbientHandle(), eSoundType_Ambient); }
void ISSnd_StopMusic() { stopCurrent(sndGetMusicHandle(), eSoundType_Music); }
void ISSnd_StopAmbient() { stopCurrent(sndGetAmbientHandle(), eSoundType_Ambient); }
void ISSnd_StopSpeech() { sndStopSpeech(); }
int ISSnd_StopSFX() { return sndStopNormalSounds(); }
int ISSnd_Pause(int handle) { return sndPause(handle, true); }
int ISSnd_Resume(int handle) { return sndPause(handle, false); }
int ISSnd_PauseAll() { return sndPauseAll(); }
int ISSnd_ResumeAll() { return sndUnPauseAll(); }
int ISSnd_GetMusicHandle() { return sndGetMusicHandle(); }
int ISSnd_GetAmbientHandle() { return sndGetAmbientHandle(); }
int ISSnd_GetSpeechHandle() { return sndGetSpeechHandle(); }
int ISSnd_IsPlaying(int handle) { return sndIsCurrentSoundFinished(handle) == 0 ? 1 : 0; }

// Looks up any instance, not just engine sounds. The pointer belongs to the instance's own string,
// so copy the text if it must outlast the sound.
char const* ISSnd_GetSourceFileName(int handle) {
  WembSoundFXInstance* instance = sndFindInstInfo(handle);
  return instance && instance->sfxFileName ? instance->sfxFileName->c_str() : nullptr;
}

int ISSnd_GetLoopAudioFadeTime() { return GCurrentLoopAudioFadeTime; }

int ISSnd_SetLoopAudioFadeTime(int ms) {
  // Zero is accepted: -1 stores 1000, 0 stays 0. The next fade uses the new value, since fadeOut
  // reads it at each call.
  GCurrentLoopAudioFadeTime = ms < 0 ? kISSndDefaultLoopFadeMs : ms;
  return GCurrentLoopAudioFadeTime;
}

int ISSnd_StartSync() { return 0; }

int ISSnd_IsSyncEnabled() { return GSoundSyncEventRaised; }

int ISSnd_WaitForSyncSignal(int* playTime, int* signalTime) {
  // Both times are stored even when no signal is pending. The signal itself is used up by the
  // call: after one signal, two calls return 1 and then 0.
  if (signalTime) *signalTime = static_cast<int>(GSoundSyncSignalTiggeredTime);
  if (playTime) *playTime = GSoundPlayTime;
  if (!GSoundSyncSignalTiggered) return 0;
  GSoundSyncSignalTiggered = 0;
  return 1;
}

int ISSnd_EndSync() {
  // A second call finds the flag down and returns 0, so ISText_StopStory can call this whether or
  // not a sync is running.
  if (!GSoundSyncEventRaised) return 0;
  GSoundSyncEventRaised = 0;
  GSoundSyncSignalTiggered = 0;
  GSoundSyncSignalTiggeredTime = 0;
  GSoundPlayTime = 0;
  GSoundPlayTimeOffset = 0;
  GSoundPlayLastTimeOffset = 0;
  sndSetSyncHardwareEventListener(nullptr);
  return 1;
}

void ISSnd_Speak(char const* text) {
  if (text) appGet()->AddTraceMsg("%s", text);
}

std::string ISCore_GetSisiAudioPathByName(std::string const& name, std::string const&) {
  std::string file = name;
  tTransPath(file);
  // Only the last path part is looked up: "a/b/cat" is searched as "cat", and a name without a
  // slash is used whole.
  const std::size_t slash = file.rfind('/');
  if (slash != std::string::npos) file.erase(0, slash + 1);
  const std::string path = CSystemData::Instance()->FindBookAudio(file).raw();
  if (path.empty())
    ISSND_HELPER_TRACE("[IStageApiSnd] Can't find SISI audio file %s in ZOBU audio pool.\n", file.c_str());
  return path;
}
