/*
 * Keeps the state shared by sound players: the single device pointer, the owned sound project and
 * the two volumes, held within 0 to 100. Cue lookups go to the project that Initialize creates,
 * and give null or an empty string when there is none.
 */
#include "Sound/AudioDevice.h"

#include <cstdio>
#include <exception>

#include "Base/WbAssert.h"
#include "Sound/SoundProject.h"

AudioDevice* AudioDevice::sAudioDevice = nullptr;

namespace {

int ClampVolume(int volume) { return volume < 0 ? 0 : (volume > 100 ? 100 : volume); }

}  // namespace

AudioDevice::~AudioDevice() { delete mSoundProject; }

AudioDevice* AudioDevice::sInstance() {
  if (sAudioDevice == nullptr) WbAssertFailed("sAudioDevice != __null");
  return sAudioDevice;
}

void AudioDevice::sDestroy() {
  AudioDevice* old = sAudioDevice;
  delete old;
  // Cleared after the delete, so the pointer is still set while the destructor runs.
  sAudioDevice = nullptr;
}

void AudioDevice::Initialize(const std::string& projectFile) {
  // A repeated call replaces the earlier project.
  delete mSoundProject;
  mSoundProject = new SoundProject();
  WB_ASSERT(mSoundProject);
  try {
    mSoundProject->loadFromFile(projectFile);
  } catch (const std::exception& error) {
    printf("[AudioDevice] %s: %s; the widget runs without sound cues\n", projectFile.c_str(), error.what());
  }
}

void AudioDevice::Destroy() {
  delete mSoundProject;
  // Without this reset, the destructor or a later Initialize would delete the project twice.
  mSoundProject = nullptr;
}

void AudioDevice::setMusicVolume(int volume) { mMusicVolume = ClampVolume(volume); }

void AudioDevice::setVoiceVolume(int volume) { mVoiceVolume = ClampVolume(volume); }

SoundCue* AudioDevice::getSoundCue(const std::string& name) const {
  return mSoundProject ? mSoundProject->getSoundCueByName(name) : nullptr;
}

std::string AudioDevice::getSoundCueNameByHashValue(uint32_t hash) const {
  return mSoundProject ? mSoundProject->getSoundCueNameByHashValue(hash) : std::string();
}
