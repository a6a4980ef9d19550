// The voice-recording widget started for the current page through the
// platform's application manager; a stand-in widget installed in the test's
// own device keeps what it was given, writes the recording and ends itself.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../UserArchive/TitleConfig.h"
#include "CAppManager.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISCore.h"
#include "StandInMonitor.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(std::string const& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double SecondsOf(std::string const& wav) {
  SF_INFO info{};
  SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
  if (!f) return -1;
  sf_close(f);
  return static_cast<double>(info.frames) / info.samplerate;
}

// The player's title "Book" runs as the manager's first application (the
// stand-in without parameters only waits); the spread monitor stands at
// spread 3, page 2.
class LarkspurLaunchTest : public ::testing::Test {
 protected:
  BareEngine engine;
  StandInMonitor* monitor = new StandInMonitor;
  std::string title;
  std::string recordings;

  void SetUp() override {
    monitor->mSpread = 3;
    monitor->mPage = 2;
    engine.context().m_pSpreadMonitor = monitor;
    title = engine.device() + "/Book";
    ASSERT_TRUE(fs::create_directories(title));
    std::string error;
    ASSERT_TRUE(CAppManager::Instance()->Launch(RECORDER_STAND_IN_PATH, title, nullptr, error)) << error;
    recordings = fs::canonical(engine.device()).string() + "/Players/1/LocalData/Book/RecordAudios/";
  }
  void TearDown() override { CAppManager::Instance()->Shutdown(); }

  void Install() {
    const fs::path widget = fs::path(engine.device()) / "Widgets" / "Larkspur";
    fs::create_directories(widget);
    fs::copy_file(RECORDER_STAND_IN_PATH, widget / "libLarkspur.so");
  }
};

TEST_F(LarkspurLaunchTest, TheWidgetGetsThePagesRecordingAndTheBooksLimitInOrder) {
  // The fixture title's keys: "Book.RecordTimeSecond" is 30.
  gConfigFile.release();
  gConfigFile.setCurrentPath("");
  ASSERT_TRUE(gConfigFile.load(PAGEBOOK_CONFIG));
  Install();
  EXPECT_EQ(ISCore_GetAudioPathByPlatform(), recordings);
  EXPECT_EQ(ISCore_GetAudioNameBySpread(), "3_2.wav");
  ASSERT_EQ(ISCore_LoadLarkspur(), 1);
  ASSERT_TRUE(CAppManager::Instance()->RunFrame());
  EXPECT_EQ(CAppManager::Instance()->Depth(), 2u);
  EXPECT_EQ(ReadAll(recordings + "3_2.wav.launch"),
            "usedopengl bool true\n"
            "audiofilename string " +
                recordings +
                "3_2.wav\n"
                "limittime int 30\n");
  EXPECT_DOUBLE_EQ(SecondsOf(recordings + "3_2.wav"), 30.0);
  // The widget ends itself; the player is on top again.
  ASSERT_TRUE(CAppManager::Instance()->RunFrame());
  EXPECT_EQ(CAppManager::Instance()->Depth(), 1u);

  // A second launch is a launch of its own, for the page now current.
  monitor->mPage = 1;
  ASSERT_EQ(ISCore_LoadLarkspur(), 1);
  ASSERT_TRUE(CAppManager::Instance()->RunFrame());
  ASSERT_TRUE(CAppManager::Instance()->RunFrame());
  EXPECT_EQ(CAppManager::Instance()->Depth(), 1u);
  EXPECT_DOUBLE_EQ(SecondsOf(recordings + "3_1.wav"), 30.0);
  EXPECT_EQ(ISCore_UnloadLarkspur(), 1);
  gConfigFile.release();
}

TEST_F(LarkspurLaunchTest, WithoutTheBooksLimitTheWidgetGetsZero) {
  TitleConfig config({{"Book.Other", "int", "2"}});
  Install();
  ASSERT_EQ(ISCore_LoadLarkspur(), 1);
  ASSERT_TRUE(CAppManager::Instance()->RunFrame());
  EXPECT_NE(ReadAll(recordings + "3_2.wav.launch").find("limittime int 0\n"), std::string::npos);
}

TEST_F(LarkspurLaunchTest, AWidgetNotInstalledOrThatCannotStartStartsNothingAndSaysSo) {
  TitleConfig config({{"Book.RecordTimeSecond", "int", "2"}});
  EXPECT_EQ(ISCore_LoadLarkspur(), 0);
  // Its folder without its library: the manager refuses it.
  fs::create_directories(fs::path(engine.device()) / "Widgets" / "Larkspur");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ISCore_LoadLarkspur(), -1);
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(CAppManager::Instance()->RunFrame());
  EXPECT_EQ(CAppManager::Instance()->Depth(), 1u);
  EXPECT_FALSE(fs::exists(recordings + "3_2.wav"));
}

}  // namespace
