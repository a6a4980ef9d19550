// PageBook's step-by-step mini-game played in process over the started
// engine: the canvas drawn into the headless surface and read back, the
// sounds mixed on the virtual clock, touches given to the engine's input.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "AudioSystem/WembSoundInterface.h"
#include "Base/InputMessage.h"
#include "Base/sys.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/RH.h"
#include "StepByStepFixtures.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/EventHub.h"

namespace {

namespace fs = std::filesystem;
using Morvanta::Zuli::ZuliOpenGLConfig;

struct Rgb {
  int r, g, b;
};

bool Near(Rgb const& a, Rgb const& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

std::ostream& operator<<(std::ostream& os, Rgb const& c) { return os << c.r << "," << c.g << "," << c.b; }

Rgb const kIntro{150, 60, 200};
Rgb const kOutro{30, 170, 160};
Rgb const kStartButton{245, 245, 245};
Rgb const kGameBack{250, 240, 220};
Rgb const kBox{60, 120, 60};
Rgb const kRightItem{200, 60, 60};
Rgb const kSpreadTwo{255, 255, 255};
int const kFrameMs = 17;

// A copy of PageBook as the working directory, its configuration loaded, the
// engine started over it with the sound system on the mixer under the
// virtual clock. The fixture's HUD is a screen-sized scene that would take
// every touch; it keeps its drawing but gets no area.
class MiniGameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(PAGEBOOK_TITLE, ".", fs::copy_options::recursive);
    std::string hud = ScopedTempFolder::read("Data/Xui/Hud.xui");
    std::string const sized = "<Id>HUD</Id><Width>480</Width><Height>272</Height>";
    ASSERT_NE(std::string::npos, hud.find(sized));
    hud.replace(hud.find(sized), sized.size(), "<Id>HUD</Id><Width>0</Width><Height>0</Height>");
    WriteTitleFile("Data/Xui/Hud.xui", hud);
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();

    // The player's clock takes its time base from the device clock: taken
    // again on each switch, as the host's one clock never switches.
    ZuliHost::DeviceClock::Get().UseVirtual(true);
    sys::resetTime();
    std::string error;
    ASSERT_TRUE(ZuliHost::AudioMixer::Get().Open("", error)) << error;
    gConfigFile.release();
    ASSERT_TRUE(gConfigFile.load("Data/config.xml"));
    WembSound::sndInit();
    ASSERT_TRUE(WembSound::sndIsInited());
    RH_InitRenderSystem();
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("PageBook");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
  }
  void TearDown() override {
    ISCore_Uninit();
    WembSound::sndUnInit();
    gConfigFile.release();
    ZuliHost::AudioMixer::Get().Close();
    ZuliHost::EventHub::Get().Reset();
    ZuliHost::DeviceClock::Get().UseVirtual(false);
    sys::resetTime();
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();
  }

  // One frame of the device: the clock, the engine with its sounds, then
  // the picture.
  void Frame() {
    ZuliHost::DeviceClock::Get().Advance(static_cast<std::uint64_t>(kFrameMs) * 1000u);
    ISCore_RunFrame(kFrameMs);
    ++mFrame;
    glViewport(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RH_Set2DMode(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
    ISCore_Render();
    glFinish();
    ZuliOpenGLConfig::Current()->ReadFrame(mPicture);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until the pixel (x, y) shows `colour`, at most `limit`; the frame
  // it showed on, or 0.
  int Until(int x, int y, Rgb const& colour, int limit) {
    for (int i = 0; i < limit; ++i) {
      Frame();
      if (Near(At(x, y), colour)) return mFrame;
    }
    return 0;
  }
  Rgb At(int x, int y) const {
    if (mPicture.size() != static_cast<std::size_t>(ZuliOpenGLConfig::kWidth) * ZuliOpenGLConfig::kHeight * 4)
      return {-1, -1, -1};
    std::size_t const at = (static_cast<std::size_t>(y) * ZuliOpenGLConfig::kWidth + x) * 4;
    return {mPicture[at], mPicture[at + 1], mPicture[at + 2]};
  }
  void Touch(InputMessage::Type type, int x, int y) {
    InputMessage const message{type, 1, (static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint32_t>(x)};
    ISInput_Process(&message);
  }
  // A tap held for two frames.
  void Tap(int x, int y) {
    Touch(InputMessage::eTouchHit, x, y);
    Frames(2);
    Touch(InputMessage::eTouchReleased, x, y);
    Frame();
  }
  // A press at `from` dragged in four steps to `to` and let go there.
  void Drag(int fromX, int fromY, int toX, int toY) {
    Touch(InputMessage::eTouchHit, fromX, fromY);
    Frame();
    for (int step = 1; step <= 4; ++step) {
      Touch(InputMessage::eTouchDragged, fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4);
      Frame();
    }
    Touch(InputMessage::eTouchReleased, toX, toY);
    Frame();
  }

  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::vector<std::uint8_t> mPicture;
  int mFrame = 0;
};

TEST_F(MiniGameRunTest, IntroGameAndOutroLeadFromSpreadOnePageTwoToSpreadTwo) {
  ASSERT_GE(ISCore_OpenSpread(1, 2, IStage::eReadMode_ReadWithMe), 0);
  Frames(60);
  ASSERT_EQ(1, ISCore_GetSpreadIndex());
  ASSERT_EQ(2, ISCore_GetPageId());

  // The next page of spread 1's last page is its mini-game.
  ISCore_HUDEventNotify(IStage::eHUD_NextPage);
  ASSERT_GT(Until(240, 100, kIntro, 120), 0) << At(240, 100) << ": the intro never showed";
  EXPECT_TRUE(Near(At(240, 210), kStartButton)) << At(240, 210);
  EXPECT_EQ(1, ISCore_IsMiniGameRunning());
  EXPECT_EQ(2, ISCore_GetSpreadIdForMiniGameReturn());
  EXPECT_EQ(1, ISCore_GetSpreadPageIdForMiniGameReturn());
  Frames(10);

  // The start button's press animation ends, and the game comes behind the
  // loading scene.
  Tap(240, 210);
  ASSERT_GT(Until(240, 100, kGameBack, 120), 0) << At(240, 100) << ": the game never showed";
  EXPECT_STREQ("MiniGame1", ISCore_GetCurrentMiniGameId());
  EXPECT_TRUE(Near(At(230, 230), kBox)) << At(230, 230);
  Frames(10);

  // The right item into the first container shows its picture there.
  Drag(70, 210, 200, 200);
  Frames(4);
  EXPECT_TRUE(Near(At(230, 230), kRightItem)) << At(230, 230);
  EXPECT_EQ(4, GetTitleArchiver()->data_of<ArchiveReadingPath>()->getMinigameChoiceId(
                   static_cast<ArchiveReadingPath::MINIGAME_CHOICE_TYPE>(1)))
      << "the item's label 5, less 1";

  // "done" plays the closing voice-over (0.6 s); the outro follows its end.
  Tap(430, 50);
  int const done = mFrame;
  int const outro = Until(240, 100, kOutro, 120);
  ASSERT_GT(outro, 0) << At(240, 100) << ": the outro never showed";
  EXPECT_GE((outro - done) * kFrameMs, 600) << "not before the voice-over's end";
  EXPECT_EQ(2, ISCore_GetPageId());
  Frames(10);

  // The outro's start button returns to the reading path's next spread.
  Tap(240, 210);
  ASSERT_GT(Until(240, 100, kSpreadTwo, 120), 0) << At(240, 100) << ": the book never came back";
  EXPECT_EQ(2, ISCore_GetSpreadIndex());
  EXPECT_EQ(1, ISCore_GetPageId());
  EXPECT_EQ(0, ISCore_IsMiniGameRunning());
}

}  // namespace
