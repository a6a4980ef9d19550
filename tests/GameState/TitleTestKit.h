#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "../UserArchive/TitleConfig.h"
#include "Base/IAppClock.h"
#include "Base/Trace.h"
#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "ZuliHost/DeviceStorage.h"

// A clock the test moves by hand.
class ManualClock : public IAppClock {
 public:
  double seconds = 100.0;
  float getTime() override { return static_cast<float>(seconds); }
  unsigned getTimeMS() override { return static_cast<unsigned>(seconds * 1000.0); }
  void resetTime() override {}
  float getElapsedTime() override { return 0.0f; }
};

inline void WriteText(std::string const& path, std::string const& text) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A 4 x 4 picture of one colour, as a title's logo.
void WriteLogo(std::string const& path, unsigned char r, unsigned char g, unsigned char b);

// The scene of the HUD layer as the title's skin names it: an overlay with
// the six controls, each a plain button.
std::string OverlaySceneXml(std::vector<std::string> const& controls);

// A book "B" of three spreads of two pages each (0, 1 and 2, the last its
// reward spread), each a plain scene with a one-second timeline "Turn".
void WriteBook();
std::vector<TitleConfig::Row> BookRows();

// A title folder as the working directory, a device root of its own and the
// clock of the test.
class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTraceLevel(0);
    sys::setAppClock(&mClock);
  }
  void TearDown() override {
    ISCore_Uninit();
    IStage::ISRestoreClassGlue();
    sys::setAppClock(nullptr);
    setTraceLevel(mTraceLevel);
  }
  // The engine started as the title starts it, the overlay on layer 1; the
  // skin and HUD files are written unless the test placed its own.
  int StartEngine(std::vector<TitleConfig::Row> more = {});
  void Frames(int n, int ms = 17) {
    for (int i = 0; i < n; ++i) {
      mClock.seconds += ms / 1000.0;
      ISCore_RunFrame(ms);
    }
  }

  ManualClock mClock;
  ScopedTempFolder mDevice;
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::unique_ptr<TitleConfig> mConfig;
  unsigned mTraceLevel = getTraceLevel();
};
