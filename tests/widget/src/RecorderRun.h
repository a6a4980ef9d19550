#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/shared_ptr.hpp>
#include <string>

#include "CAppInterface.h"
#include "MediaCenter/Archive.h"
#include "MediaCenter/MediaCenter.h"
#include "MicManager.h"
#include "Microphone.h"
#include "QVR/CJSonFile.h"
#include "TempFolder.h"
#include "WidgetTestEnv.h"
#include "ZuliHost/AudioCapture.h"
#include "ZuliHost/DeviceStorage.h"

extern "C" CAppInterfacePtr CreateApp(void* params);

// The recorder started as the launcher starts it, on a scratch device whose
// microphone is a silent stand-in; frames run on the virtual clock.
class RecorderRun {
 public:
  // `params` as JSON text; empty for no parameter document.
  explicit RecorderRun(const std::string& params = "", int64_t freeBytes = 1LL << 32) {
    ZuliHost::DeviceStorage& storage = ZuliHost::DeviceStorage::Get();
    EXPECT_TRUE(storage.Configure(mDevice / "device", 1));
    storage.SetFreeBytesOverride(freeBytes);
    storage.SetMicrophonePresent(true);
    ZuliHost::AudioCapture::Get().SetSource("");
    if (!params.empty()) {
      mParams.reset(new QVR::CJSonFile());
      EXPECT_TRUE(mParams->Parse(params)) << params;
    }
    mApp = CreateApp(mParams ? &mParams : nullptr);
    EXPECT_EQ(mApp->Enter(), 1);
  }
  ~RecorderRun() {
    if (mApp) mApp->Exit();
    ZuliHost::DeviceStorage::Get().SetFreeBytesOverride(-1);
    ZuliHost::DeviceStorage::Get().SetMicrophonePresent(true);
  }

  static MicManager& Manager() { return MicManager::sInstance(); }
  static Microphone& Mic() { return *Manager().GetMicrophone(); }
  static MediaCenter& Media() { return Manager().GetMediaCenter(); }
  static Archive& Storage() { return Manager().GetArchiver(); }
  void Frame(uint64_t ms = 16) {
    WidgetTestEnv::AdvanceMs(ms);
    mApp->Update();
  }
  // Frames until the state runs with its first screen (entered, transition, first update).
  void Start() {
    for (int frame = 0; frame < 3; ++frame) Frame();
  }
  void Exit() {
    mApp->Exit();
    mApp.reset();
  }
  QVR::CJSonFile* Params() const { return mParams.get(); }
  CAppInterface& App() { return *mApp; }

 private:
  WidgetTestEnv mEnv;
  TempFolder mDevice;
  boost::shared_ptr<QVR::CJSonFile> mParams;
  CAppInterfacePtr mApp;
};

// The byte count of the "data" chunk of a canonical WAV file; -1 when it is none.
inline long WavDataBytes(const std::string& path) {
  const std::string bytes = ReadAll(path);
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = (size << 8) | static_cast<uint8_t>(bytes[at + 4 + i]);
    if (bytes.compare(at, 4, "data") == 0) return static_cast<long>(size);
    at += 8 + size + (size & 1);
  }
  return -1;
}

inline bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
