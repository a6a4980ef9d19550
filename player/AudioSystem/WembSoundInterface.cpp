/*
 * Wraps one process-wide sound system in free functions and adds the rules for music, speech and
 * ambient, remembering one current sound for each. A play of such a type stops the remembered
 * sound, starts the new one and then moves volumes: music and ambient rise from silence, while
 * speech lowers both if auto fade is on. sndUpdate has to run regularly, since it advances the
 * system and raises the two again when speech has ended by itself. sndInit must come first;
 * without a system the calls do nothing or return a failure or neutral value.
 */
#include "AudioSystem/WembSoundInterface.h"

#include <algorithm>
#include <cstring>

#include "AudioSystem/SFXVolumeFader.h"
#include "AudioSystem/WembSoundFXBank.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "AudioSystem/WembSoundSystem.h"
#include "Base/TraceCategoryGuard.h"
#include "ConfigSystem/ConfigFile.h"
#include "RenderSystem/AnimationSounds.h"
#include "TitleFile.h"

namespace WembSound {

namespace {

// The current sound of an exclusive type.
struct CurrentSound {
  // -1 is the id that findSFXInstance refuses, so an empty record is not live and stopping it
  // reaches no sound.
  SFXInstID id = -1;
  WembSoundFXListener* listener = nullptr;
  void clear() { *this = CurrentSound(); }
};

WembSoundSystem* sndSystem = nullptr;
bool inited = false;
// Only sndPlayByFileName looks at this switch; list plays and sounds already running are not
// affected by it.
bool muteEnable = false;
bool autoFadeInMusicAfterSpeech = true;
CurrentSound sfxMusic, sfxSpeech, sfxAmbient;
// Re-entry counters of the file plays of music, speech and ambient.
int ptCount[4] = {};

const int kMusicStartFadeMs = 1;
const int kAmbientStartFadeMs = 3000;
const int kSpeechDuckFadeMs = 500;
// A current level of 200 becomes 153 for music and, with the next constant, 170 for ambient;
// fractions are cut off.
const float kMusicDuckDivisor = 1.3f;
const float kAmbientDuckDivisor = 1.17f;
const float kBookVolumeRange = 100.0f;
const unsigned kMaxLocalVolume = 255;

void traceMessage(char const* text) {
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(__FILE__, __LINE__, false, false, false, "%s", text);
}

std::string slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A remembered id may outlive its sound, so liveness is asked of the system, which wants a
// matching instance with at least one busy channel.
bool isLive(SFXInstID id) { return sndSystem && sndSystem->isValid(id, eSoundType_Any); }

// Fades a type to `target` over `ms`, keeping the fader's stop-at-end.
void fadeKeeping(int type, unsigned target, int ms) {
  // Out-of-range requests are dropped, not clamped: a target of 256 or a negative time leaves a
  // running fade as it is.
  if (!sndSystem || target > kMaxLocalVolume || ms < 0) return;
  sndSystem->fadeGlobalSoundVolume(type, target, ms, sndSystem->getFader(type).stopAtEnd);
}

// Lowers what is still playing, starting from its current level. The fader's set volume stays
// untouched, and that is the level raiseAfterSpeech returns to. The two finished checks also
// forget a sound that has ended.
void lowerForSpeech() {
  if (!autoFadeInMusicAfterSpeech) return;
  if (sndIsCurrentMusicFinished() == 0) {
    const float current = static_cast<float>(sndSystem->getFader(eSoundType_Music).current);
    fadeKeeping(eSoundType_Music, static_cast<unsigned>(current / kMusicDuckDivisor), kSpeechDuckFadeMs);
  }
  if (sndIsCurrentAmbientFinished() == 0) {
    const float current = static_cast<float>(sndSystem->getFader(eSoundType_Ambient).current);
    fadeKeeping(eSoundType_Ambient, static_cast<unsigned>(current / kAmbientDuckDivisor), kSpeechDuckFadeMs);
  }
}

// The caller has already checked the system and the auto fade switch. The target is the set
// volume, so the result does not depend on how far the levels were lowered.
void raiseAfterSpeech() {
  fadeKeeping(eSoundType_Music, static_cast<unsigned>(sndSystem->getFader(eSoundType_Music).volume), kSpeechDuckFadeMs);
  fadeKeeping(eSoundType_Ambient, static_cast<unsigned>(sndSystem->getFader(eSoundType_Ambient).volume),
              kSpeechDuckFadeMs);
}

// Stops the current sound of a type on request; clears it when that worked.
int stopCurrent(CurrentSound& sound) {
  if (!sndSystem) return kSndNotInitialised;
  const int result = sndSystem->stopSFXInstance(sound.id, eSoundType_Any, 1);
  // On a negative status the record is kept, so the sound can still be found and stopped later.
  if (result >= 0) sound.clear();
  return result;
}

// Starts a music or ambient fader from silence toward its set volume.
void fadeInFromSilence(int type, int ms) {
  SFXVolumeFader& fader = sndSystem->getFader(type);
  // A fade starts from the current level, so it has to be zeroed before the call below.
  fader.current = 0;
  sndSystem->fadeGlobalSoundVolume(type, static_cast<unsigned>(fader.volume), ms, 0);
}

unsigned faderVolume(int type) { return sndSystem ? static_cast<unsigned>(sndSystem->getFader(type).volume) : 0; }
unsigned faderCurrent(int type) { return sndSystem ? static_cast<unsigned>(sndSystem->getFader(type).current) : 0; }
bool faderFading(int type) { return sndSystem && sndSystem->isFading(type); }

int pauseAllTypes(int pause) {
  if (!sndSystem) return kSndNotInitialised;
  return sndSystem->pauseSFXInstance(eSoundType_Any, pause, 1);
}

int pauseAllBut(eSoundType const* types, unsigned count, int pause) {
  // A null list excludes nothing, whatever the count says.
  if (!types) return pauseAllTypes(pause);
  if (!sndSystem) return kSndNotInitialised;
  bool listed[4] = {};
  for (unsigned i = 0; i < count; ++i)
    if (types[i] >= eSoundType_Normal && types[i] <= eSoundType_Ambient) listed[types[i]] = true;
  // The status is that of the last type handled; it stays 0 when all four types are listed.
  int result = 0;
  for (int type = eSoundType_Normal; type <= eSoundType_Ambient; ++type)
    if (!listed[type]) result = sndSystem->pauseSFXInstance(type, pause, 1);
  return result;
}

// The state block's user byte: the automatic fade flag.
unsigned captureUserState(void* area, unsigned size) {
  if (size < 1) return 0;
  *static_cast<unsigned char*>(area) = autoFadeInMusicAfterSpeech ? 1 : 0;
  return 1;
}

bool applyUserState(void const* area, unsigned size) {
  // An empty area leaves the present flag alone and still counts as success.
  if (size >= 1) autoFadeInMusicAfterSpeech = *static_cast<unsigned char const*>(area) != 0;
  return true;
}

}  // namespace

// ---- life cycle

void sndInit() {
  if (sndSystem) return;
  // Sprite animations play their key sounds through this system.
  anim2d::AnimationSounds& keys = anim2d::GAnimationSounds;
  // These hooks can be set before the system exists, because the functions they call answer -1, a
  // failure status or finished while there is none.
  keys.FindId = [](char const* name) { return static_cast<int>(sndGetSFXID(name)); };
  keys.Play = [](int sound) {
    return static_cast<int>(sndPlay(sound, eSoundType_Normal, nullptr, 0, 0, 0, 0, 0, -1, nullptr));
  };
  keys.Stop = [](int instance) { sndStopSound(instance); };
  keys.IsFinished = [](int instance) { return sndIsCurrentSoundFinished(instance) != 0; };
  WembSoundSystem* system = nullptr;
  if (WembSoundSystem::create(&system) != kHSndOk || !system) return;
  sndSystem = system;
  sndSystem->initialize(nullptr);
  WembSoundFXBank* bank = new WembSoundFXBank;
  bank->initialize(sndSystem);
  std::string book, folder, list;
  gConfigFile.getProperty_String("Root.StartBook", book);
  // The start book's name is part of the key: a book named X is looked up as Book.X.SoundPath and
  // Book.X.SoundList.
  gConfigFile.getProperty_String(("Book." + book + ".SoundPath").c_str(), folder);
  gConfigFile.getProperty_String(("Book." + book + ".SoundList").c_str(), list);
  // A missing list leaves the names unknown; plays by file name still work.
  TitleFile::Referrer from(gConfigFile.fileName());
  bank->loadSoundFXFile(slashes(list).c_str(), slashes(folder).c_str());
  // From here the system holds the bank and deletes it when manageSFXBank is given another.
  sndSystem->manageSFXBank(bank);
  // Set last, so plays are refused until the bank is in place.
  inited = true;
}

void sndUpdate(float const& dt) {
  if (!sndSystem) return;
  // Runs first, so a speech whose channels ended in this step is noticed below in the same call.
  sndSystem->update(dt);
  // Covers speech that ended by itself or through a general stop such as sndStopAll. sndStopSpeech
  // raises the volumes itself and clears the id, so nothing is raised twice.
  if (autoFadeInMusicAfterSpeech && sfxSpeech.id != -1 && !isLive(sfxSpeech.id)) {
    sfxSpeech.clear();
    raiseAfterSpeech();
  }
}

void sndUnInit() {
  if (!sndSystem) return;
  // The 0 means that no listener is told, so none can start a sound while the system is being
  // taken down. The nullptr selects the overload that takes a type and not an instance id.
  sndSystem->stopSFXInstance(eSoundType_Any, 0, nullptr);
  WembSoundSystem::destroy(sndSystem);
  sndSystem = nullptr;
  inited = false;
  // The mute and auto fade switches are not reset and carry over to the next sndInit.
  sfxMusic.clear();
  sfxSpeech.clear();
  sfxAmbient.clear();
  std::fill(std::begin(ptCount), std::end(ptCount), 0);
}

bool sndIsInited() { return inited; }
bool sndSuspendSystem() { return inited && sndSystem->suspend() >= 0; }
bool sndResumeSystem() { return inited && sndSystem->resume() >= 0; }

void sndDump() {
  if (sndSystem) sndSystem->dump();
}

void sndInitGlobalScriptFunctions() {}

void sndSetSyncHardwareEventListener(WembHardwareSyncEventListener* listener) {
  if (sndSystem) sndSystem->setHardwareSyncListener(listener);
}

void sndMute(bool mute) { muteEnable = mute; }
void sndEnableAutoFade(bool enable) { autoFadeInMusicAfterSpeech = enable; }
bool sndIsAutoFadeEnable() { return autoFadeInMusicAfterSpeech; }

// ---- playing

SFXInstID sndPlay(SoundFXID fx, eSoundType type, WembSoundFXListener* listener, int is3D, int x, int y, int maxDist,
                  int minDist, SFXInstID instId, void* userData) {
  // eSoundType_Any is refused here, although WembSoundSystem::play accepts it and takes the
  // effect's own type; the switch below needs the real type to choose its rules.
  if (!inited || type < eSoundType_Normal || type > eSoundType_Ambient) return -1;
  auto play = [&]() {
    SFXInstID id = -1;
    const int result = sndSystem->play(fx, &id, type, listener, is3D, x, y, maxDist, minDist, instId, userData);
    return result >= 0 ? id : -1;
  };
  switch (type) {
    case eSoundType_Music: {
      // The old music is stopped before the new play is tried, so a failed play does not bring it
      // back.
      sndStopMusic();
      const SFXInstID id = play();
      if (id == -1) return -1;
      sfxMusic = {id, listener};
      fadeInFromSilence(eSoundType_Music, kMusicStartFadeMs);
      return id;
    }
    case eSoundType_Speech: {
      // Stopped directly and not through sndStopSpeech, which would first raise music and ambient
      // again and would leave a paused speech in place.
      if (sndSystem->stopSFXInstance(sfxSpeech.id, eSoundType_Any, 1) >= 0) sfxSpeech.clear();
      const SFXInstID id = play();
      if (id == -1) {
        traceMessage("[WembSoundInterface] Play speech failed: please check the sound resource!");
        return -1;
      }
      sfxSpeech = {id, listener};
      lowerForSpeech();
      return id;
    }
    case eSoundType_Ambient: {
      sndStopAmbient();
      const SFXInstID id = play();
      if (id == -1) return -1;
      sfxAmbient = {id, listener};
      fadeInFromSilence(eSoundType_Ambient, kAmbientStartFadeMs);
      return id;
    }
    default:
      return play();
  }
}

SFXInstID sndPlay(char const* name, eSoundType type, WembSoundFXListener* listener, int is3D, int x, int y, int maxDist,
                  int minDist, SFXInstID instId, void* userData) {
  if (!inited || !name || !*name) return -1;
  // The looked-up id is passed on unchecked, so with music, speech or ambient an unknown name
  // still stops the current sound before the play fails.
  return sndPlay(sndSystem->getSFXID(name), type, listener, is3D, x, y, maxDist, minDist, instId, userData);
}

SFXInstID sndPlaySFX(char const* name) {
  if (!inited || !name) return -1;
  const SoundFXID fx = sndSystem->getSFXID(name);
  if (fx == -1 || !sndSystem->getFXInfo(fx)) return -1;
  return sndPlay(fx, eSoundType_Normal, nullptr, 0, 0, 0, 0, 0, -1, nullptr);
}

SFXInstID sndPlay3DSFX(char const* name, int x, int y, int minDist, int maxDist) {
  if (!inited || !name) return -1;
  const SoundFXID fx = sndSystem->getSFXID(name);
  if (fx == -1 || !sndSystem->getFXInfo(fx)) return -1;
  const int is3D = x != 0 && y != 0 ? 1 : 0;
  // The distances change places here: this function takes minDist before maxDist, sndPlay takes
  // them the other way round.
  return sndPlay(fx, eSoundType_Normal, nullptr, is3D, x, y, maxDist, minDist, -1, nullptr);
}

bool sndPlayMusic(char const* name) {
  if (!inited || !name || !*name) return false;
  return sndPlay(sndSystem->getSFXID(name), eSoundType_Music, nullptr, 0, 0, 0, 0, 0, -1, nullptr) != -1;
}

SFXInstID sndPlayByFileName(char const* path, PlayParams const* params, WembSoundFXListener* listener, int x, int y,
                            int maxDist, int minDist, SFXInstID instId, void* userData) {
  // A muted play ends here, before the current sound of its type is touched.
  if (!inited || muteEnable || !params) return -1;
  const int type = params->soundType;
  if (type < eSoundType_Normal || type > eSoundType_Ambient) return -1;
  auto play = [&]() {
    SFXInstID id = -1;
    const int result = sndSystem->playByFileName(path, &id, params, listener, x, y, maxDist, minDist, instId, userData);
    return result >= 0 ? id : -1;
  };
  // Normal sounds may overlap, so they need neither the re-entry count nor a current record.
  if (type == eSoundType_Normal) return play();

  // A listener told of the previous sound's end may play the next one of the
  // type from inside this call; that nested play is refused.
  if (++ptCount[type] > 1) {
    traceMessage("[WembSoundInterface] sndPlayByFileName call overrun!");
    // Undoes this call's own step: the count went from 1 to 2 and the outer call finds it at 1
    // again.
    --ptCount[type];
    return -1;
  }
  SFXInstID id = -1;
  if (type == eSoundType_Speech) {
    if (sndSystem->stopSFXInstance(sfxSpeech.id, eSoundType_Any, 1) >= 0) sfxSpeech.clear();
    id = play();
    if (id == -1)
      traceMessage("[WembSoundInterface] Play speech failed: please check the sound resource!");
    else {
      sfxSpeech = {id, listener};
      lowerForSpeech();
    }
  } else {
    CurrentSound& current = type == eSoundType_Music ? sfxMusic : sfxAmbient;
    if (sndSystem->stopSFXInstance(current.id, eSoundType_Any, 1) >= 0) current.clear();
    SFXVolumeFader& fader = sndSystem->getFader(type);
    // The level is zeroed ahead of the play and put back if that fails, because then no fade
    // follows to raise it from 0.
    const int remembered = fader.current;
    fader.current = 0;
    id = play();
    if (id == -1)
      fader.current = remembered;
    else {
      current = {id, listener};
      sndSystem->fadeGlobalSoundVolume(type, static_cast<unsigned>(fader.volume),
                                       type == eSoundType_Music ? kMusicStartFadeMs : kAmbientStartFadeMs, 0);
    }
  }
  --ptCount[type];
  return id;
}

SFXInstID sndPlayEx(SoundFXID fx, eSoundType type, char const* path, PlayParams const* params,
                    WembSoundFXListener* listener, int is3D, int x, int y, int maxDist, int minDist, SFXInstID instId,
                    void* userData) {
  // On this path the type comes from the request; the type and is3D arguments apply to list plays.
  if (fx == -1 && path && params) {
    if (params->restorable == 0) return -1;
    return sndPlayByFileName(path, params, listener, x, y, maxDist, minDist, instId, userData);
  }
  return sndPlay(fx, type, listener, is3D, x, y, maxDist, minDist, instId, userData);
}

// ---- stopping and pausing

int sndStopSound(SFXInstID id) {
  if (!sndSystem) return kSndNotInitialised;
  return sndSystem->stopSFXInstance(id, eSoundType_Any, 1);
}

int sndStopMusic() { return stopCurrent(sfxMusic); }
int sndStopAmbient() { return stopCurrent(sfxAmbient); }

void sndStopSpeech() {
  // A paused speech is left alone, and this call then raises neither music nor ambient.
  if (!sndSystem || !sndSystem->isValid(sfxSpeech.id, eSoundType_Speech) ||
      sndSystem->isPause(sfxSpeech.id, eSoundType_Speech))
    return;
  if (sndSystem->stopSFXInstance(sfxSpeech.id, eSoundType_Speech, 1) < 0) return;
  if (autoFadeInMusicAfterSpeech) {
    sndFadeMusicTo(faderVolume(eSoundType_Music), kSpeechDuckFadeMs);
    sndFadeAmbientTo(faderVolume(eSoundType_Ambient), kSpeechDuckFadeMs);
  }
  sfxSpeech.clear();
}

int sndStopNormalSounds() {
  if (!sndSystem) return kSndNotInitialised;
  return sndSystem->stopSFXInstance(eSoundType_Normal, 1, nullptr);
}

// A true answer from keep spares the instance; null spares none. The current records are not
// cleared here, but later liveness checks find them ended.
int sndStopAll(bool notify, bool (*keep)(WembSoundFXInstance const&)) {
  if (!sndSystem) return kSndNotInitialised;
  return sndSystem->stopSFXInstance(eSoundType_Any, notify ? 1 : 0, keep);
}

int sndTerminateCallbackSounds(bool dropListeners) {
  if (!sndSystem) return kSndNotInitialised;
  return sndSystem->terminateCallbackSFXInstance(dropListeners ? 1 : 0);
}

int sndPause(SFXInstID id, bool pause) {
  if (!sndSystem) return kSndNotInitialised;
  return sndSystem->pauseSFXInstance(id, pause ? 1 : 0, eSoundType_Any, 1);
}

int sndPauseMusic(bool pause) { return sndPause(sfxMusic.id, pause); }
int sndPauseAmbient(bool pause) { return sndPause(sfxAmbient.id, pause); }
int sndPauseSpeech(bool pause) { return isLive(sfxSpeech.id) ? sndPause(sfxSpeech.id, pause) : 0; }
int sndPauseAll() { return pauseAllTypes(1); }
int sndUnPauseAll() { return pauseAllTypes(0); }
int sndPauseAllBut(eSoundType const* types, unsigned count) { return pauseAllBut(types, count, 1); }
int sndUnPauseAllBut(eSoundType const* types, unsigned count) { return pauseAllBut(types, count, 0); }

// ---- queries

int sndIsCurrentSoundFinished(SFXInstID id) { return isLive(id) ? 0 : 1; }

// Besides answering, this forgets music that has ended, so its handle reads -1 afterwards.
int sndIsCurrentMusicFinished() {
  if (isLive(sfxMusic.id)) return 0;
  sfxMusic.clear();
  return 1;
}

int sndIsCurrentAmbientFinished() {
  if (isLive(sfxAmbient.id)) return 0;
  sfxAmbient.clear();
  return 1;
}

// Unlike the music and ambient checks this keeps the ended id: sndUpdate needs it to see that
// speech is over and to raise the volumes again.
int sndIsCurrentSpeechFinished() { return isLive(sfxSpeech.id) ? 0 : 1; }
bool sndIsPlayingSpeech() { return isLive(sfxSpeech.id); }
SFXInstID sndGetMusicHandle() { return sfxMusic.id; }
SFXInstID sndGetSpeechHandle() { return sfxSpeech.id; }
SFXInstID sndGetAmbientHandle() { return sfxAmbient.id; }

WembSoundFXInstance* sndFindInstInfo(SFXInstID id) {
  return sndSystem ? sndSystem->findSFXInstance(id, eSoundType_Any) : nullptr;
}

SoundFXID sndGetSFXID(char const* name) { return sndSystem && name ? sndSystem->getSFXID(name) : -1; }
SoundFXID sndGetSFXID(std::string const& name) { return sndSystem ? sndSystem->getSFXID(name) : -1; }
WembSoundFX* sndGetSFXID(SoundFXID fx) { return sndSystem ? sndSystem->getFXInfo(fx) : nullptr; }

// The list is one shared vector rebuilt by each call, so a reference from an earlier call shows
// the newest content. The effects still belong to the bank.
std::vector<WembSoundFX*> const& sndGetSFXList() {
  static std::vector<WembSoundFX*> list;
  list.clear();
  WembSoundFXBank* bank = sndSystem ? sndSystem->getFXBank() : nullptr;
  if (bank)
    for (std::size_t i = 0; i < bank->getSoundFXCount(); ++i) list.push_back(bank->getSoundFX(static_cast<int>(i)));
  return list;
}

// ---- volumes

int sndSetVolume(SFXInstID id, int volume) {
  WembSoundFXInstance* instance = sndFindInstInfo(id);
  if (!instance) return kSndGeneralFailure;
  // A volume past the range would wrap in the channel's 8 bits.
  const unsigned clamped = static_cast<unsigned>(std::clamp(volume, 0, static_cast<int>(kMaxLocalVolume)));
  for (int i = 0; i < static_cast<int>(instance->channelNum) && i < WembSoundFXInstance::kMaxChannels; ++i) {
    if (instance->channelIds[i] == -1) break;
    // A channel that has since been given to another use no longer carries this id and is skipped.
    if (WembSoundChannel* channel = sndSystem->findChannelByUsedID(instance->channelIds[i]))
      channel->setVolume(clamped);
  }
  return 0;
}

unsigned sndSetGlobalVolume(eSoundType type, unsigned volume) {
  return sndSystem ? sndSystem->setGlobalVolume(type, volume) : 0;
}

// This is the set volume, which a fade does not move; the functions with Current in their name
// report the level a fade has reached.
unsigned sndGetGlobalVolume(eSoundType type) { return faderVolume(type); }
unsigned sndGetSFXVolume() { return faderVolume(eSoundType_Normal); }
unsigned sndGetMusicVolume() { return faderVolume(eSoundType_Music); }
unsigned sndGetSpeechVolume() { return faderVolume(eSoundType_Speech); }
unsigned sndGetAmbientVolume() { return faderVolume(eSoundType_Ambient); }
unsigned sndGetCurrentSFXVolume() { return faderCurrent(eSoundType_Normal); }
unsigned sndGetCurrentMusicVolume() { return faderCurrent(eSoundType_Music); }
unsigned sndGetCurrentSpeechVolume() { return faderCurrent(eSoundType_Speech); }
unsigned sndGetCurrentAmbientVolume() { return faderCurrent(eSoundType_Ambient); }

// Unlike the sndFade functions, this one sets the stop-at-end flag and passes the target on
// without the 255 limit. Those functions then keep the flag chosen here.
void fadeGlobalSoundVolume(eSoundType type, unsigned target, int ms, bool stopAtEnd) {
  if (sndSystem) sndSystem->fadeGlobalSoundVolume(type, target, ms, stopAtEnd ? 1 : 0);
}

void sndFadeSFXTo(unsigned target, int ms) { fadeKeeping(eSoundType_Normal, target, ms); }
void sndFadeMusicTo(unsigned target, int ms) { fadeKeeping(eSoundType_Music, target, ms); }
void sndFadeSpeechTo(unsigned target, int ms) { fadeKeeping(eSoundType_Speech, target, ms); }
void sndFadeAmbientTo(unsigned target, int ms) { fadeKeeping(eSoundType_Ambient, target, ms); }
bool sndIsSFXFading() { return faderFading(eSoundType_Normal); }
bool sndIsMusicFading() { return faderFading(eSoundType_Music); }
bool sndIsSpeechFading() { return faderFading(eSoundType_Speech); }
bool sndIsAmbientFading() { return faderFading(eSoundType_Ambient); }

unsigned sndConvertToLocalVolumeRange(int volume) {
  if (volume <= 0) return 0;
  // Past 100 the result would reach the channel's 8 bits and wrap to near silence.
  const unsigned local = static_cast<unsigned>(static_cast<float>(volume) / kBookVolumeRange * 255.0f);
  // 50 gives 127 (127.5 cut off), 100 gives 255, and 150 gives 382, which is limited to 255.
  return std::min(local, kMaxLocalVolume);
}

// ---- positional sounds

void sndUpdateSFXInstancePos(SFXInstID id, int x, int y) {
  if (sndSystem) sndSystem->updateSoundInstancePosition(id, x, y);
}

void sndUpdateAccordingToListenerPos(int x, int y, int force) {
  if (sndSystem) sndSystem->updateAccordingToListenerPos(x, y, force);
}

// ---- state blocks

void* sndAllocStateBlock() { return inited ? sndSystem->allocStateBlock() : nullptr; }

bool sndCaptureState(void* block, unsigned mask) {
  return inited && sndSystem->capture(block, mask, captureUserState) >= 0;
}

// Handing in sndPlayEx sends replayed sounds through the same rules as new ones, so music, speech
// and ambient become current again.
bool sndApplyState(void* block) { return inited && block && sndSystem->apply(block, sndPlayEx, applyUserState) >= 0; }

bool sndFreeStateBlock(void* block) { return inited && block && sndSystem->freeStateBlock(block) >= 0; }

}  // namespace WembSound
