/*
 * Stands in for the real audio device so that tests can see which files a walk through a cue's
 * nodes plays, and with which parameters. It takes over the shared sAudioDevice pointer while it
 * lives, so the walk must happen between its construction and destruction.
 */
#pragma once
#include <string>
#include <vector>

#include "Sound/AudioDevice.h"

// An audio device that only notes the plays a cue's walk asks for.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Play {
    std::string file;
    SoundParams params;
  };
  // Any device already set is replaced and not restored, as the destructor leaves null; two of
  // these should not overlap.
  RecordingAudioDevice() { sAudioDevice = this; }
  ~RecordingAudioDevice() override { sAudioDevice = nullptr; }

  // Stores copies in call order, so plays stays valid after the walk ends.
  void playSound(const std::string& file, const SoundParams& params) override { plays.push_back({file, params}); }
  void playSoundCue(const std::string&, float) override {}
  void stopSoundCue(const std::string&, float) override {}
  void stopSoundCue(const SoundCue*) override {}
  void update(float) override {}
  bool isSoundCuePlaying(const std::string&) const override { return false; }
  bool isSoundCuePlaying(const SoundCue*) const override { return false; }
  bool isAnySoundPlaying() const override { return false; }
  void pauseAll() override {}
  void unPauseAll() override {}
  void pauseAllVoice() override {}
  void unPauseAllVoice() override {}
  void stopAll() override {}
  void stopAllFirm() override {}
  void stopAllWithoutBGM() override {}
  void stopBGM() override {}
  void playSoundWithoutCue(const std::string&) override {}
  void pauseSoundWithoutCue() override {}
  void unPauseSoundWithoutCue() override {}
  void stopSoundWithoutCue() override {}
  bool isSoundWithOutCuePlaying() override { return false; }
  unsigned int getSoundTime() override { return 0; }
  void setSoundTime(unsigned int) override {}

  std::vector<Play> plays;
};
