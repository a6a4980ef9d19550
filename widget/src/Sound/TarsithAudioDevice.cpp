/*
 * Plays sound cues and one separate stream on the platform audio. playSoundCue walks a cue's
 * nodes, whose leaves call back into playSound to start files and note their ids in the entry
 * being built; the entry then joins the list of playing cues. update drives the rest: it advances
 * time, applies fades and drops entries whose plays have ended. Stopping ids does not shorten the
 * list; entries and their play counts go only in update.
 */
#include "Sound/TarsithAudioDevice.h"

#include <cstdio>

#include "Base/WbAssert.h"
#include "CSystemData.h"
#include "Morvanta/Zuli/CAudioKio.h"
#include "Sound/SoundCue.h"
#include "Sound/SoundNodeBase.h"
#include "Sound/SoundProject.h"
#include "SoundFileKind.h"

using Morvanta::Zuli::CAudioKio;
using Morvanta::Zuli::kAudioFlagLoop;
using Morvanta::Zuli::kAudioLoopForever;

namespace {

const char kSoundFolder[] = "res/Sound/";
const unsigned char kCuePriority = 0;
const unsigned char kStreamPriority = 255;

}  // namespace

TarsithAudioDevice* TarsithAudioDevice::sCreate() {
  TarsithAudioDevice* device = new TarsithAudioDevice();
  sAudioDevice = device;
  return device;
}

TarsithAudioDevice::TarsithAudioDevice() {
  mSystem = new CAudioKio(nullptr);
  WB_ASSERT(mSystem);
  ResetAudioDefaultPath();
}

// The platform object goes last, since stopAllFirm still stops and polls plays through it.
TarsithAudioDevice::~TarsithAudioDevice() {
  mSystem->ResumeAllAudio();
  mPaused = 0;
  stopAllFirm();
  delete mSystem;
}

void TarsithAudioDevice::ResetAudioDefaultPath() {
  mSystem->SetAudioResourcePath(CSystemData::Instance()->GetCurrentTitlePath());
}

// Leaves mPaused at 0 although the platform is paused, which marks the pause as the application's:
// resume lifts it, while a pause made by pauseAll stays in force through both calls.
void TarsithAudioDevice::suspend() {
  if (mPaused) return;
  pauseAll();
  mPaused = 0;
}

void TarsithAudioDevice::resume() {
  if (!mPaused) unPauseAll();
}

// Multiplies the cue's volume by its category and both fades, then truncates. A music cue at 80
// with music at 50, half a second into a fade-in of two seconds, gives 80 * 0.25 * 0.5 = 10.
int TarsithAudioDevice::cueVolume(const PlayingSoundCue& entry) const {
  const float category = (entry.cue->isMusic() ? mMusicVolume : mVoiceVolume) / 100.0f;
  float fadeIn = 1.0f;
  if (entry.fadeInTime != 0.0f && entry.fadeInTime >= entry.elapsed) fadeIn = entry.elapsed / entry.fadeInTime;
  float fadeOut = 1.0f;
  // The value -1 means that no fade-out is set. An end equal to the start, as from a stop without
  // fade, is left out because it would divide by zero.
  if (entry.fadeOutStart != -1.0f && entry.fadeOutEnd != -1.0f && entry.fadeOutStart <= entry.elapsed &&
      entry.elapsed <= entry.fadeOutEnd && entry.fadeOutEnd > entry.fadeOutStart)
    fadeOut = 1.0f - (entry.elapsed - entry.fadeOutStart) / (entry.fadeOutEnd - entry.fadeOutStart);
  const int volume = static_cast<int>(static_cast<float>(entry.cue->getVolume()) * fadeIn * fadeOut * category);
  return volume < 0 ? 0 : (volume > 100 ? 100 : volume);
}

void TarsithAudioDevice::playSoundCue(const std::string& name, float fadeIn) {
  // Either kind at its limit refuses the cue, whatever files it holds. The check comes once per
  // cue, so the leaves of a mixer can take the counts past the limit.
  if (mWavePlayCount >= kMaxWavePlays || mOggPlayCount >= kMaxOggPlays) return;
  SoundCue* cue = getSoundCue(name);
  if (!cue) {
    if (!name.empty()) printf("\nSoundCue: %s is not found!\n", name.c_str());
    return;
  }
  if (!cue->getFirstNode()) return;
  PlayingSoundCue entry;
  entry.cue = cue;
  entry.fadeInTime = fadeIn;
  // playSound writes into this entry during the walk. It is a local, so the pointer is cleared
  // before the entry is copied into the list.
  mSoundCueToPlay = &entry;
  SoundParams params;
  params.loopCount = 0;
  params.pan = 0;
  params.volume = cueVolume(entry);
  cue->getFirstNode()->walk(params);
  mSoundCueToPlay = nullptr;
  mPlayingCues.push_back(entry);
}

void TarsithAudioDevice::playSound(const std::string& file, const SoundParams& params) {
  WB_ASSERT(mSoundCueToPlay != 0);
  if (file.empty()) return;
  const SoundFileKind::eKind sound = SoundFileKind::Of(kSoundFolder + file);
  EPlayKind kind;
  if (sound == SoundFileKind::eWav) {
    kind = ePlayWave;
    mSoundCueToPlay->waveFlag = 1;
    mSoundCueToPlay->oggFlag = 0;
    ++mWavePlayCount;
  } else if (sound == SoundFileKind::eOgg) {
    kind = ePlayOgg;
    mSoundCueToPlay->oggFlag = 1;
    mSoundCueToPlay->waveFlag = 0;
    ++mOggPlayCount;
  } else {
    return;  // only the two kinds the platform plays
  }
  unsigned long payload = 0, flags = 0;
  // The record's count becomes the platform's payload: -1 loops for ever, 0 sets no loop flag, and
  // 3 is passed on as 3 with the flag.
  if (params.loopCount == -1) {
    payload = kAudioLoopForever;
    flags = kAudioFlagLoop;
  } else if (params.loopCount != 0) {
    payload = static_cast<unsigned long>(static_cast<unsigned int>(params.loopCount));
    flags = kAudioFlagLoop;
  }
  const unsigned long id =
      mSystem->StartAudio(kSoundFolder + file, static_cast<unsigned char>(params.volume), kCuePriority,
                          static_cast<signed char>(params.pan), nullptr, payload, flags);
  mSoundCueToPlay->audioIds.push_back({static_cast<uint32_t>(id), kind});
}

void TarsithAudioDevice::releasePlays(const PlayingSoundCue& entry) {
  // Per play, by the kind it was counted as: a cue mixing ".wav" and ".ogg"
  // would otherwise leave one count growing for ever.
  for (const PlayingId& play : entry.audioIds) {
    if (play.kind == ePlayWave) --mWavePlayCount;
    if (play.kind == ePlayOgg) --mOggPlayCount;
  }
}

void TarsithAudioDevice::update(float seconds) {
  // Erasing moves the next entry to i, so the index advances only when the entry stays.
  for (size_t i = 0; i < mPlayingCues.size();) {
    PlayingSoundCue& entry = mPlayingCues[i];
    entry.elapsed += seconds;
    // The comparison is strict, so a stop without fade takes effect at the first update that
    // brings time above zero.
    if (entry.fadeOutStart != -1.0f && entry.fadeOutEnd != -1.0f && entry.elapsed > entry.fadeOutEnd) {
      for (const PlayingId& play : entry.audioIds) mSystem->StopAudio(play.id, 0);
      releasePlays(entry);
      mPlayingCues.erase(mPlayingCues.begin() + static_cast<long>(i));
      continue;
    }
    const int volume = cueVolume(entry);
    bool anyPlaying = false;
    for (const PlayingId& play : entry.audioIds) {
      if (mSystem->IsAudioPlaying(play.id)) {
        mSystem->SetAudioVolume(play.id, static_cast<unsigned char>(volume));
        anyPlaying = true;
      } else {
        mSystem->StopAudio(play.id, 1);
      }
    }
    // Also true for an entry without ids, such as a cue whose leaves had no file, so it leaves at
    // the first update.
    if (!anyPlaying) {
      releasePlays(entry);
      mPlayingCues.erase(mPlayingCues.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
  if (mStreamId != kNoStream && !mSystem->IsAudioPlaying(mStreamId)) {
    mSystem->StopAudio(mStreamId, 0);
    mStreamId = kNoStream;
  }
}

void TarsithAudioDevice::stopSoundCue(const std::string& name, float fadeOut) {
  for (PlayingSoundCue& entry : mPlayingCues)
    if (entry.cue->getName() == name) {
      // The fade is only stamped here, in the entry's own time; update carries it out. Stopped at
      // 3 seconds with a fade of 2, the cue runs until 5.
      entry.fadeOutStart = entry.elapsed;
      entry.fadeOutEnd = entry.elapsed + fadeOut;
      return;
    }
}

void TarsithAudioDevice::stopSoundCue(const SoundCue* cue) {
  if (cue) stopSoundCue(cue->getName(), 0.0f);
}

bool TarsithAudioDevice::isSoundCuePlaying(const std::string& name) const {
  for (const PlayingSoundCue& entry : mPlayingCues)
    if (entry.cue->getName() == name) return true;
  return false;
}

bool TarsithAudioDevice::isSoundCuePlaying(const SoundCue* cue) const {
  return cue && isSoundCuePlaying(cue->getName());
}

void TarsithAudioDevice::pauseAll() {
  mSystem->PauseAllAudio();
  mPaused = 1;
}

void TarsithAudioDevice::unPauseAll() {
  mSystem->ResumeAllAudio();
  mPaused = 0;
}

template <typename Pick, typename Act>
void TarsithAudioDevice::forEachId(Pick pick, Act act) {
  // The action must not add or remove entries, since the list is being iterated.
  for (PlayingSoundCue& entry : mPlayingCues)
    if (pick(entry))
      for (const PlayingId& play : entry.audioIds) act(play.id);
}

void TarsithAudioDevice::pauseAllVoice() {
  forEachId([](const PlayingSoundCue& e) { return !e.cue->isMusic(); },
            [this](uint32_t id) { mSystem->PauseAudio(id); });
}

void TarsithAudioDevice::unPauseAllVoice() {
  forEachId([](const PlayingSoundCue& e) { return !e.cue->isMusic(); },
            [this](uint32_t id) { mSystem->ResumeAudio(id); });
}

void TarsithAudioDevice::stopAll() {
  forEachId([](const PlayingSoundCue&) { return true; }, [this](uint32_t id) { mSystem->StopAudio(id, 0); });
  stopSoundWithoutCue();
  mSystem->StopAllAudio();
}

// Returns only with an empty list: after stopAll, updates of zero seconds repeat until the
// platform reports the plays as ended and the entries have given back their counts.
void TarsithAudioDevice::stopAllFirm() {
  puts("TarsithAudioDevice::stopAllFirm()");
  stopAll();
  while (!mPlayingCues.empty()) update(0.0f);
}

void TarsithAudioDevice::stopAllWithoutBGM() {
  forEachId([](const PlayingSoundCue& e) { return !e.cue->isMusic(); },
            [this](uint32_t id) { mSystem->StopAudio(id, 0); });
  stopSoundWithoutCue();
}

void TarsithAudioDevice::stopBGM() {
  forEachId([](const PlayingSoundCue& e) { return e.cue->isMusic(); },
            [this](uint32_t id) { mSystem->StopAudio(id, 0); });
}

void TarsithAudioDevice::playSoundWithoutCue(const std::string& path) {
  // There is room for one stream id, so a running stream is stopped before its id is overwritten
  // and lost.
  if (mStreamId != kNoStream) {
    mSystem->StopAudio(mStreamId, 0);
    mStreamId = kNoStream;
  }
  mStreamId = static_cast<uint32_t>(mSystem->StartAudio(path, 100, kStreamPriority, 0, nullptr, 0, 0));
}

void TarsithAudioDevice::pauseSoundWithoutCue() {
  if (mStreamId != kNoStream) mSystem->PauseAudio(mStreamId);
}

void TarsithAudioDevice::unPauseSoundWithoutCue() {
  if (mStreamId != kNoStream) mSystem->ResumeAudio(mStreamId);
}

void TarsithAudioDevice::stopSoundWithoutCue() {
  if (mStreamId == kNoStream) return;
  mSystem->StopAudio(mStreamId, 0);
  mStreamId = kNoStream;
}

bool TarsithAudioDevice::isSoundWithOutCuePlaying() {
  return mStreamId != kNoStream && mSystem->IsAudioPlaying(mStreamId);
}

unsigned int TarsithAudioDevice::getSoundTime() {
  return mStreamId == kNoStream ? 0u : static_cast<unsigned int>(mSystem->GetAudioTime(mStreamId));
}

void TarsithAudioDevice::setSoundTime(unsigned int time) {
  if (mStreamId != kNoStream) mSystem->SeekAudioTime(mStreamId, time);
}
