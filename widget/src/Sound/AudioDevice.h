#pragma once
#include <cstdint>
#include <string>

#include "Sound/SoundParams.h"

class SoundCue;
class SoundProject;

// The widget's one sound player: cues of the sound project by name, and one
// stream outside the cues (a recording played back with pause and seek).
class AudioDevice {
 public:
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  static AudioDevice* sInstance();
  // Null when no device exists: for callers that must not assume one.
  static AudioDevice* sInstancePtr() { return sAudioDevice; }
  static void sDestroy();

  // Loads the sound project. A project that cannot be read leaves the device
  // without cues (the failure is printed): the widget goes on silently.
  void Initialize(const std::string& projectFile);
  void Destroy();

  void setMusicVolume(int volume);
  void setVoiceVolume(int volume);
  int getMusicVolume() const { return mMusicVolume; }
  int getVoiceVolume() const { return mVoiceVolume; }
  SoundCue* getSoundCue(const std::string& name) const;
  bool existSoundCue(const std::string& name) const { return getSoundCue(name) != nullptr; }
  std::string getSoundCueNameByHashValue(uint32_t hash) const;
  SoundProject* getSoundProject() const { return mSoundProject; }

  virtual void playSoundCue(const std::string& name, float fadeIn) = 0;
  virtual void stopSoundCue(const std::string& name, float fadeOut) = 0;
  virtual void stopSoundCue(const SoundCue* cue) = 0;
  virtual void update(float seconds) = 0;
  virtual bool isSoundCuePlaying(const std::string& name) const = 0;
  virtual bool isSoundCuePlaying(const SoundCue* cue) const = 0;
  virtual bool isAnySoundPlaying() const = 0;
  virtual void pauseAll() = 0;
  virtual void unPauseAll() = 0;
  virtual void pauseAllVoice() = 0;
  virtual void unPauseAllVoice() = 0;
  virtual void stopAll() = 0;
  virtual void stopAllFirm() = 0;
  virtual void stopAllWithoutBGM() = 0;
  virtual void stopBGM() = 0;
  virtual void playSound(const std::string& file, const SoundParams& params) = 0;
  virtual void playSoundWithoutCue(const std::string& path) = 0;
  virtual void pauseSoundWithoutCue() = 0;
  virtual void unPauseSoundWithoutCue() = 0;
  virtual void stopSoundWithoutCue() = 0;
  virtual bool isSoundWithOutCuePlaying() = 0;
  virtual unsigned int getSoundTime() = 0;
  virtual void setSoundTime(unsigned int time) = 0;

 protected:
  AudioDevice() = default;

  static AudioDevice* sAudioDevice;
  SoundProject* mSoundProject = nullptr;
  int mMusicVolume = 100;
  int mVoiceVolume = 100;
};
