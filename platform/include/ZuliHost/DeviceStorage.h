#pragma once
#include <cstdint>
#include <string>

#include "CSystemData.h"

namespace ZuliHost {

// The device's storage: one folder laid out as the device lays out its own
// (players' data, shared media, widgets, fonts, logs, settings). Every folder
// path it returns ends with "/".
class DeviceStorage {
 public:
  // The General MIDI soundfont that the set-up installs (timgm6mb-soundfont).
  static constexpr const char* kPackagedSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

  static DeviceStorage& Get();

  // Creates the layout under `root` when missing and reads "System/device.json".
  bool Configure(const std::string& root, tPlayerID player);
  bool IsConfigured() const { return !mRoot.empty(); }
  const std::string& Root() const;
  // A folder under the root, created when missing.
  std::string Folder(const std::string& relative) const;

  tPlayerID Player() const { return mPlayer; }
  bool AccelerometerPresent() const { return mAccelerometerPresent; }
  void SetAccelerometerPresent(bool present) { mAccelerometerPresent = present; }
  bool MicrophonePresent() const { return mMicrophonePresent; }
  void SetMicrophonePresent(bool present) { mMicrophonePresent = present; }
  const std::string& Locale() const { return mLocale; }
  // The General MIDI soundfont of the MIDI sounds ("soundfont" of the
  // settings; the packaged one when not set).
  const std::string& SoundFontPath() const { return mSoundFontPath; }
  // Where the mixed sound goes when headless ("" for nowhere), and the WAV
  // file that stands for the microphone ("" for a real one).
  void SetAudioOutPath(const std::string& path) { mAudioOutPath = path; }
  const std::string& AudioOutPath() const { return mAudioOutPath; }
  void SetMicInputPath(const std::string& path) { mMicInputPath = path; }
  const std::string& MicInputPath() const { return mMicInputPath; }
  // Free bytes reported in place of the real count ("freeBytes" of the
  // settings, for tests of full storage); negative for the real count.
  void SetFreeBytesOverride(int64_t bytes) { mFreeBytesOverride = bytes; }
  int64_t FreeBytesOverride() const { return mFreeBytesOverride; }
  // The title folder reported when no application is running (tests).
  void SetDefaultTitlePath(const std::string& path) { mDefaultTitlePath = path; }
  const std::string& DefaultTitlePath() const { return mDefaultTitlePath; }

  // "a/../b" and leading "/" removed, so that the result stays under its folder.
  static std::string Contained(const std::string& relative);
  // An absolute folder path ending with "/".
  static std::string AsFolder(const std::string& path);

 private:
  DeviceStorage() = default;
  std::string mRoot;
  tPlayerID mPlayer = 1;
  bool mAccelerometerPresent = true;
  bool mMicrophonePresent = true;
  std::string mLocale = "en_US";
  std::string mSoundFontPath = kPackagedSoundFont;
  std::string mDefaultTitlePath;
  std::string mAudioOutPath;
  std::string mMicInputPath;
  int64_t mFreeBytesOverride = -1;
};

}  // namespace ZuliHost
