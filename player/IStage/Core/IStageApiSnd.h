#pragma once
#include <cstdint>
#include <string>

#include "Xui/Core/XUIClass.h"

// The engine's play request: who asked for a sound and which object hears
// of its state changes. The engine keeps a copy in GSndListener's pool while
// the sound plays.
struct ISSndPlayPayload {
  // The device's size of the record; a stop returns a sound's copy to the
  // pool only when its tag is this.
  static constexpr std::uint32_t kSizeTag = 24;

  std::uint32_t cbSize = kSizeTag;
  std::uint32_t dwCallerId = 0;  // returned in every sound-state message
  std::int32_t nVolume = 100;    // 0..100
  std::int32_t bLoop = 0;
  std::int32_t bHardwareSync = 0;
  _XUIOBJ* hObj = nullptr;  // receives the sound-state messages; may be null
};

// Fade time of engine music and ambience when they stop.
extern int GCurrentLoopAudioFadeTime;
constexpr int kISSndDefaultLoopFadeMs = 1000;

// Handles are the sound system's instance ids, -1 for none. A payload may be
// null; it is copied, so the caller's record may go at once.
int ISSnd_PlaySFX(char const* file, ISSndPlayPayload const* payload);
int ISSnd_PlayMusic(char const* file, ISSndPlayPayload const* payload);
int ISSnd_PlaySpeech(char const* file, ISSndPlayPayload const* payload);
// A running ambient of the same file and an equal payload keeps playing.
int ISSnd_PlayAmbient(char const* file, ISSndPlayPayload const* payload);

// Stops one engine sound: effects and speech at once, music and ambience
// over the loop fade. Unless keep is set the sound's copy goes back first, so
// its object hears nothing more of it.
void ISSnd_Stop(int handle, int keep);
// Engine music and ambience fade, every other engine sound stops; sounds
// started elsewhere keep playing. Both stop without telling the listener.
int ISSnd_StopAll();
// Every engine sound stops at once.
int ISSnd_TerminateAll();
int ISSnd_FadeOutMusic();
int ISSnd_FadeOutAmbient();
void ISSnd_StopMusic();
void ISSnd_StopAmbient();
void ISSnd_StopSpeech();
int ISSnd_StopSFX();
int ISSnd_Pause(int handle);
int ISSnd_Resume(int handle);
int ISSnd_PauseAll();
int ISSnd_ResumeAll();
int ISSnd_GetMusicHandle();
int ISSnd_GetAmbientHandle();
int ISSnd_GetSpeechHandle();
int ISSnd_IsPlaying(int handle);
// Null when the handle names no live sound or a sound of the sound list.
char const* ISSnd_GetSourceFileName(int handle);
int ISSnd_GetLoopAudioFadeTime();
// A negative time stores the default; returns the value stored.
int ISSnd_SetLoopAudioFadeTime(int ms);

int ISSnd_StartSync();
int ISSnd_IsSyncEnabled();
// 1 when a sync signal arrived since the last call; the play and signal
// times are stored through the pointers that are given.
int ISSnd_WaitForSyncSignal(int* playTime, int* signalTime);
int ISSnd_EndSync();

// One on-screen trace line, shown as it is.
void ISSnd_Speak(char const* text);

// The installed narration file of that name in the device's book-audio
// pool, found by its last path part; "" when it is not installed.
std::string ISCore_GetSisiAudioPathByName(std::string const& name, std::string const& unused);
