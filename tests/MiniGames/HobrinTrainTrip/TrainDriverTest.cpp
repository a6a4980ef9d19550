// The train game's driver over the started engine: the engine button in
// every state, and the starts it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "../Base/ScopedTempFolder.h"
#include "Base/InputMessage.h"
#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/InputManager.h"
#include "GE2D/XBaseGameWorld.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGame.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// A world that keeps the input it gets, under the train's driver.
class RecordingWorld : public XBaseGameWorld {
 public:
  int InputMsgHandler(const InputMessage& message) override {
    mInput.push_back(message);
    return 1;
  }
  std::vector<InputMessage> mInput;
};

class RecordingTrainDriver : public HobrinMiniGame {
 public:
  using HobrinMiniGame::HobrinMiniGame;
  XBaseGameWorld* getWorld() override { return &mWorld; }
  RecordingWorld mWorld;
};

class TrainDriverTest : public ::testing::Test {
 protected:
  // A book "B" whose game node names no level: the world has no train.
  void start(int totalDistance) {
    mTitle.write("Data/Xui/Skin/Default.xui",
                 "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    mTitle.write("Data/Xui/Hud.xui",
                 "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>H</Id></Properties>"
                 "</XuiScene></XuiCanvas>");
    mConfig.reset(
        new TitleConfig({{"Root.StartBook", "string", "B"},
                         {"Root.UIBasePath", "string", "Data\\Xui\\"},
                         {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                         {"Root.HUD", "string", "Hud.xui"},
                         {"Book.B.BasePath", "string", "Data\\B\\"},
                         {"Book.B.Game.LoadingTime", "float", "1"},
                         {"Book.Hobrin.Game7.OtherConfig.TotalDistance", "int", std::to_string(totalDistance)}}));
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    gConfigFile.setCurrentPath("Book.B.Game");
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
  }
  void TearDown() override {
    ISCore_Uninit();
    mConfig.reset();
  }

  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::unique_ptr<TitleConfig> mConfig;
  MiniGameParams const mParams = [] {
    MiniGameParams p;
    p.node = "Book.B.Game";
    return p;
  }();
};

TEST_F(TrainDriverTest, TheEngineButtonIsAPressInEveryStateAndSwitchesToNone) {
  start(500);
  HobrinMiniGame driver(mParams);
  driver.enter();
  for (int state : {3, 4, 5, 7, 8}) {
    driver.getStateMachine()->reset();
    driver.swichState(state);
    const int in = driver.stateId();
    EXPECT_EQ(1, driver.swichState(9)) << state;
    EXPECT_EQ(in, driver.stateId()) << state;
  }
  driver.exit();
}

// Each phase takes the child's touch, as every world game does: in the ride
// at once; put down in the countdown (the tutorial plays in it) kept, and
// handed on as the ride starts, and so is a finger still held then; on the
// card the world gets nothing.
TEST_F(TrainDriverTest, ATouchReachesTheWorldInTheRideAndIsKeptFromTheCountdown) {
  start(500);
  RecordingTrainDriver driver(mParams);
  driver.enter();
  MouseEventArgs touch{nullptr, 100.7f, 50.2f};
  std::vector<InputMessage>& in = driver.mWorld.mInput;
  const struct {
    const char* what;
    int state;
    size_t atOnce, atRideStart;
  } cases[] = {{"in the ride", 4, 1, 0}, {"in the countdown", 3, 0, 1}, {"on the card", 5, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    driver.swichState(c.state);
    in.clear();
    driver.mouseDown(touch);
    ASSERT_EQ(in.size(), c.atOnce);
    in.clear();
    driver.swichState(4);
    ASSERT_EQ(in.size(), c.atRideStart) << "as the ride starts";
    if (c.atRideStart) {
      EXPECT_EQ(in[0].type, static_cast<uint32_t>(InputMessage::eTouchHit));
      EXPECT_EQ(100, in[0].TouchPoint().x);
      EXPECT_EQ(50, in[0].TouchPoint().y);
    }
  }

  InputManager& input = InputManager::instance();
  driver.swichState(3);
  input.getTouchScreen().setTpData(TPData{200, 60, true});
  input.update();
  in.clear();
  driver.swichState(4);
  ASSERT_EQ(in.size(), 1u) << "a finger held from the countdown";
  EXPECT_EQ(200, in[0].TouchPoint().x);
  EXPECT_EQ(60, in[0].TouchPoint().y);
  input.getTouchScreen().setTpData(TPData{200, 60, false});
  input.update();
  driver.exit();
}

TEST_F(TrainDriverTest, AStartItCannotMakeIsTracedOnceAndLeavesWithoutACountdown) {
  const struct {
    int totalDistance;
    const char* says;
  } cases[] = {
      {0, "\"Book.Hobrin.Game7.OtherConfig.TotalDistance\" is not above 0"},
      {-3, "\"Book.Hobrin.Game7.OtherConfig.TotalDistance\" is not above 0"},
      {500, "the level's player is no HobrinMiniGameTrain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    if (mConfig) TearDown();
    start(c.totalDistance);
    bool refused = false;
    int state = 0;
    testing::internal::CaptureStdout();
    {
      HobrinMiniGame driver(mParams);
      driver.enter();
      for (int frame = 0; frame < 90; ++frame) driver.update(1.0f / 60);
      refused = driver.isRefused();
      state = driver.stateId();
      driver.exit();
    }
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(refused);
    // Refused before the machine's first update: no HUD opened on its card,
    // no countdown ran.
    EXPECT_EQ(-1, state);
    const std::string line = std::string("[HobrinTrainTrip] the game cannot run: ") + c.says;
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind("[HobrinTrainTrip] the game cannot run:")) << "once\n" << said;
  }
}

}  // namespace
