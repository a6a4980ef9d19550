#pragma once
#include <string>
#include <vector>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundTypes.h"

// The player's only way to make sound: free functions over one process-wide
// sound system, adding the music, speech and ambient rules, the mute switch
// of exclusive cues and the book's sound list.
namespace WembSound {

class WembHardwareSyncEventListener;
class WembSoundFX;
class WembSoundFXInstance;
class WembSoundFXListener;

// Returned by the calls that answer a status code when no system exists.
constexpr int kSndNotInitialised = kHSndFail;
// The general failure of sndSetVolume for an unknown id.
constexpr int kSndGeneralFailure = static_cast<int>(0x80004005u);

void sndInit();
void sndUpdate(float const& dt);
void sndUnInit();
bool sndIsInited();
bool sndSuspendSystem();
bool sndResumeSystem();
void sndDump();
void sndInitGlobalScriptFunctions();
void sndSetSyncHardwareEventListener(WembHardwareSyncEventListener* listener);
void sndMute(bool mute);
void sndEnableAutoFade(bool enable);
bool sndIsAutoFadeEnable();

SFXInstID sndPlay(SoundFXID fx, eSoundType type, WembSoundFXListener* listener, int is3D, int x, int y, int maxDist,
                  int minDist, SFXInstID instId, void* userData);
SFXInstID sndPlay(char const* name, eSoundType type, WembSoundFXListener* listener, int is3D, int x, int y, int maxDist,
                  int minDist, SFXInstID instId, void* userData);
SFXInstID sndPlaySFX(char const* name);
SFXInstID sndPlay3DSFX(char const* name, int x, int y, int minDist, int maxDist);
bool sndPlayMusic(char const* name);
SFXInstID sndPlayByFileName(char const* path, PlayParams const* params, WembSoundFXListener* listener, int x, int y,
                            int maxDist, int minDist, SFXInstID instId, void* userData);
// Replays a captured sound: a file play when `fx` is -1 and a path and request
// are given (refused when the request is not restorable), else a list play.
SFXInstID sndPlayEx(SoundFXID fx, eSoundType type, char const* path, PlayParams const* params,
                    WembSoundFXListener* listener, int is3D, int x, int y, int maxDist, int minDist, SFXInstID instId,
                    void* userData);

int sndStopSound(SFXInstID id);
int sndStopMusic();
int sndStopAmbient();
void sndStopSpeech();
int sndStopNormalSounds();
int sndStopAll(bool notify, bool (*keep)(WembSoundFXInstance const&));
int sndTerminateCallbackSounds(bool dropListeners);
int sndPause(SFXInstID id, bool pause);
int sndPauseMusic(bool pause);
int sndPauseAmbient(bool pause);
int sndPauseSpeech(bool pause);
int sndPauseAll();
int sndUnPauseAll();
// Entries outside 0..3 are ignored.
int sndPauseAllBut(eSoundType const* types, unsigned count);
int sndUnPauseAllBut(eSoundType const* types, unsigned count);

int sndIsCurrentSoundFinished(SFXInstID id);
int sndIsCurrentMusicFinished();
int sndIsCurrentAmbientFinished();
int sndIsCurrentSpeechFinished();
bool sndIsPlayingSpeech();
SFXInstID sndGetMusicHandle();
SFXInstID sndGetSpeechHandle();
SFXInstID sndGetAmbientHandle();
WembSoundFXInstance* sndFindInstInfo(SFXInstID id);
SoundFXID sndGetSFXID(char const* name);
SoundFXID sndGetSFXID(std::string const& name);
WembSoundFX* sndGetSFXID(SoundFXID fx);
// Empty without a loaded sound list.
std::vector<WembSoundFX*> const& sndGetSFXList();

int sndSetVolume(SFXInstID id, int volume);
unsigned sndSetGlobalVolume(eSoundType type, unsigned volume);
unsigned sndGetGlobalVolume(eSoundType type);
unsigned sndGetSFXVolume();
unsigned sndGetMusicVolume();
unsigned sndGetSpeechVolume();
unsigned sndGetAmbientVolume();
unsigned sndGetCurrentSFXVolume();
unsigned sndGetCurrentMusicVolume();
unsigned sndGetCurrentSpeechVolume();
unsigned sndGetCurrentAmbientVolume();
void fadeGlobalSoundVolume(eSoundType type, unsigned target, int ms, bool stopAtEnd);
void sndFadeSFXTo(unsigned target, int ms);
void sndFadeMusicTo(unsigned target, int ms);
void sndFadeSpeechTo(unsigned target, int ms);
void sndFadeAmbientTo(unsigned target, int ms);
bool sndIsSFXFading();
bool sndIsMusicFading();
bool sndIsSpeechFading();
bool sndIsAmbientFading();
// 0..100 to 0..255, clamped at both ends.
unsigned sndConvertToLocalVolumeRange(int volume);

void sndUpdateSFXInstancePos(SFXInstID id, int x, int y);
void sndUpdateAccordingToListenerPos(int x, int y, int force);

void* sndAllocStateBlock();
bool sndCaptureState(void* block, unsigned mask);
bool sndApplyState(void* block);
bool sndFreeStateBlock(void* block);

}  // namespace WembSound
