#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Sound/AudioDevice.h"

namespace Morvanta {
namespace Zuli {
class CAudioKio;
}
}  // namespace Morvanta

// The audio device over the platform audio. It registers no listener: it
// learns that a play ended by polling IsAudioPlaying in update.
class TarsithAudioDevice : public AudioDevice {
 public:
  static constexpr uint32_t kNoStream = 0xFFFFFFFFu;
  // How many plays of each kind may run before new cues are refused.
  static constexpr int kMaxWavePlays = 16;
  static constexpr int kMaxOggPlays = 3;

  enum EPlayKind { ePlayOther = 0, ePlayWave = 1, ePlayOgg = 2 };
  struct PlayingId {
    uint32_t id;
    EPlayKind kind;  // what the play counted against, released by the same
  };
  struct PlayingSoundCue {
    SoundCue* cue = nullptr;
    float fadeInTime = 0.0f;
    float fadeOutStart = -1.0f;
    float fadeOutEnd = -1.0f;
    float elapsed = 0.0f;
    unsigned char waveFlag = 0;  // the last started play was a ".wav"
    unsigned char oggFlag = 0;   // the last started play was an ".ogg"
    std::vector<PlayingId> audioIds;
  };

  static TarsithAudioDevice* sCreate();
  ~TarsithAudioDevice() override;

  void ResetAudioDefaultPath();
  // The application's suspension: platform audio pauses and resumes, unless
  // the device's pauseAll holds it.
  void suspend();
  void resume();

  void playSoundCue(const std::string& name, float fadeIn) override;
  void stopSoundCue(const std::string& name, float fadeOut) override;
  void stopSoundCue(const SoundCue* cue) override;
  void update(float seconds) override;
  bool isSoundCuePlaying(const std::string& name) const override;
  bool isSoundCuePlaying(const SoundCue* cue) const override;
  bool isAnySoundPlaying() const override { return false; }
  void pauseAll() override;
  void unPauseAll() override;
  void pauseAllVoice() override;
  void unPauseAllVoice() override;
  void stopAll() override;
  void stopAllFirm() override;
  void stopAllWithoutBGM() override;
  void stopBGM() override;
  void playSound(const std::string& file, const SoundParams& params) override;
  void playSoundWithoutCue(const std::string& path) override;
  void pauseSoundWithoutCue() override;
  void unPauseSoundWithoutCue() override;
  void stopSoundWithoutCue() override;
  bool isSoundWithOutCuePlaying() override;
  unsigned int getSoundTime() override;
  void setSoundTime(unsigned int time) override;

  // The cue volume now (fades and category applied), 0..100.
  int cueVolume(const PlayingSoundCue& entry) const;
  const std::vector<PlayingSoundCue>& getPlayingCues() const { return mPlayingCues; }
  int getWavePlayCount() const { return mWavePlayCount; }
  int getOggPlayCount() const { return mOggPlayCount; }
  uint32_t getStreamId() const { return mStreamId; }
  int isPaused() const { return mPaused; }

 private:
  TarsithAudioDevice();
  void releasePlays(const PlayingSoundCue& entry);
  template <typename Pick, typename Act>
  void forEachId(Pick pick, Act act);

  Morvanta::Zuli::CAudioKio* mSystem = nullptr;
  std::vector<PlayingSoundCue> mPlayingCues;
  PlayingSoundCue* mSoundCueToPlay = nullptr;
  int mWavePlayCount = 0;
  int mOggPlayCount = 0;
  uint32_t mStreamId = kNoStream;
  int mPaused = 0;
};
