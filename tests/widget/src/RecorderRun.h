#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/shared_ptr.hpp>
#include <functional>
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

// The recorder started as the launcher starts it, with its own resources, on
// a scratch device whose microphone is a silent stand-in (or `mic`, a WAV
// file); frames run on the virtual clock.
class RecorderRun {
 public:
  // `params` as JSON text, "$DEVICE/" standing for the device folder; empty
  // for no parameter document. `prepare` runs on the device folder (with "/") before the recorder enters.
  using Prepare = std::function<void(const std::string& device)>;
  explicit RecorderRun(const std::string& params = "", int64_t freeBytes = 1LL << 32, const std::string& mic = "",
                       const Prepare& prepare = nullptr) {
    mEnv.UseRecorderResources();
    ZuliHost::DeviceStorage& storage = ZuliHost::DeviceStorage::Get();
    EXPECT_TRUE(storage.Configure(mDevice / "device", 1));
    if (prepare) prepare(storage.Root());
    storage.SetFreeBytesOverride(freeBytes);
    storage.SetMicrophonePresent(true);
    ZuliHost::AudioCapture::Get().SetSource(mic);
    if (!params.empty()) {
      std::string text = params;
      for (size_t at; (at = text.find("$DEVICE/")) != std::string::npos;) text.replace(at, 8, storage.Root());
      mParams.reset(new QVR::CJSonFile());
      EXPECT_TRUE(mParams->Parse(text)) << text;
    }
    mApp = CreateApp(mParams ? &mParams : nullptr);
    EXPECT_EQ(mApp->Enter(), 1);
  }
  ~RecorderRun() {
    if (mApp) mApp->Exit();
    ZuliHost::DeviceStorage::Get().SetFreeBytesOverride(-1);
    ZuliHost::DeviceStorage::Get().SetMicrophonePresent(true);
    ZuliHost::AudioCapture::Get().SetSource("");
  }

  static MicManager& Manager() { return MicManager::sInstance(); }
  static Microphone& Mic() { return *Manager().GetMicrophone(); }
  static MediaCenter& Media() { return Manager().GetMediaCenter(); }
  static Archive& Storage() { return Manager().GetArchiver(); }
  void Frame(uint64_t ms = 16) {
    WidgetTestEnv::AdvanceMs(ms);
    // As the host does between frames: the capture takes in what the clock moved on by.
    ZuliHost::AudioCapture::Get().Sync();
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
  // The launch parameter "filename" the recorder wrote; "<none>" when it wrote none.
  std::string Filename() const {
    return mParams && mParams->GetRoot().isMember("filename") ? mParams->GetRoot()["filename"].asString().raw()
                                                              : "<none>";
  }
  const WidgetTestEnv& Env() const { return mEnv; }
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
