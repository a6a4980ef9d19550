// The chase drivers over the started engine: what reaches the world in which
// state, the world each "SaveRecord" makes, the end of the game and the
// matrices around the world's drawing.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "../Base/ScopedTempFolder.h"
#include "Base/InputMessage.h"
#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/InputManager.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageContext.h"
#include "MiniGames/Chase/MiniGameSkelvane.h"
#include "MiniGames/Chase/SkelvaneWorld.h"
#include "MiniGames/Chase/VozOzerAderiWorldSaveRecord.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// A chase world that keeps the input it gets.
class RecordingWorld : public VozOzerAderiWorld {
 public:
  int InputMsgHandler(const InputMessage& message) override {
    mInput.push_back(message);
    return 1;
  }
  void setExit() { mExitGame = 1; }
  std::vector<InputMessage> mInput;
};

class RecordingDriver : public MiniGameVozozerAderi {
 public:
  explicit RecordingDriver(MiniGameParams const& params)
      : MiniGameVozozerAderi(params, [](MiniGameParams const&) -> XBaseGameWorld* { return new RecordingWorld; }) {}
  RecordingWorld& world() { return *static_cast<RecordingWorld*>(getWorld()); }
};

class ChaseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mTitle.write("Data/Xui/Skin/Default.xui",
                 "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    mTitle.write("Data/Xui/Hud.xui",
                 "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>H</Id></Properties>"
                 "</XuiScene></XuiCanvas>");
    mConfig.reset(new TitleConfig({{"Root.StartBook", "string", "B"},
                                   {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                   {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                   {"Root.HUD", "string", "Hud.xui"},
                                   {"Book.B.BasePath", "string", "Data\\B\\"},
                                   {"Book.B.Game.GameLength", "int", "1000"},
                                   {"Book.B.Game.TotalTime", "float", "30"}}));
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

// Each phase takes the child's input: in play and in a cut scene (the world
// runs on under it) at once; a touch put down or a key pressed on the
// tutorial card or in the countdown is kept, the last one, and reaches the
// world as play starts, and so does a finger still held then; on the card
// the world gets nothing.
TEST_F(ChaseDriverTest, InputReachesTheWorldInPlayAndCutScenesAndIsKeptFromTheTutorialAndCountdown) {
  RecordingDriver driver(mParams);
  KeyEventArgs key{nullptr, 5};
  MouseEventArgs touch{nullptr, 100.7f, 50.2f};
  const uint32_t where = 100 + (50u << 16);
  driver.keyDown(key);
  driver.mouseDown(touch);
  EXPECT_TRUE(driver.world().mInput.empty()) << "no machine yet";
  driver.enter();
  struct Case {
    const char* what;
    int state;
    size_t atOnce;       // of the key, down, up and move
    size_t atPlayStart;  // when play starts after
  };
  for (const Case& c :
       {Case{"in play", 4, 4, 0}, Case{"in a cut scene", 9, 4, 0}, Case{"on the tutorial card", 2, 0, 1},
        Case{"in the countdown", 3, 0, 1}, Case{"on the card", 5, 0, 0}}) {
    SCOPED_TRACE(c.what);
    driver.world().mInput.clear();
    driver.swichState(c.state);
    driver.keyDown(key);
    driver.mouseDown(touch);
    driver.mouseUp(touch);
    driver.mouseMove(touch);
    const std::vector<InputMessage>& in = driver.world().mInput;
    ASSERT_EQ(in.size(), c.atOnce);
    if (c.atOnce) {
      EXPECT_EQ(in[0].type, 1u);
      EXPECT_EQ(in[0].a, 5u);
      for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(in[i].type, i == 1 ? 4u : i == 2 ? 5u : 6u);
        EXPECT_EQ(in[i].b, where);
      }
    }
    driver.world().mInput.clear();
    driver.swichState(4);
    ASSERT_EQ(in.size(), c.atPlayStart) << "at the start of play";
    if (c.atPlayStart) {
      EXPECT_EQ(in[0].type, 4u) << "the last one kept, the touch";
      EXPECT_EQ(in[0].b, where);
    }
  }

  // A finger put down in the countdown and held is a touch at the start of
  // play, where it rests.
  InputManager& input = InputManager::instance();
  driver.world().mInput.clear();
  driver.swichState(3);
  input.getTouchScreen().setTpData(TPData{200, 60, true});
  input.update();
  driver.swichState(4);
  ASSERT_EQ(driver.world().mInput.size(), 1u);
  EXPECT_EQ(driver.world().mInput[0].type, 4u);
  EXPECT_EQ(200, driver.world().mInput[0].TouchPoint().x);
  EXPECT_EQ(60, driver.world().mInput[0].TouchPoint().y);
  input.getTouchScreen().setTpData(TPData{200, 60, false});
  input.update();

  // A press that skips a seen tutorial leaves for the countdown, and has
  // done its part: it is neither forwarded nor kept.
  IStage::g_pIStageContext->m_sMiniGameName = "MiniGame1";
  GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_MiniGameTutorial1] = 1;
  driver.world().mInput.clear();
  driver.swichState(2);
  driver.mouseDown(touch);
  EXPECT_EQ(driver.getStateMachine()->getCurrentState()->getStateID(), 3);
  driver.swichState(4);
  EXPECT_TRUE(driver.world().mInput.empty());
  driver.exit();
}

// A node whose values a run cannot use refuses the game with one line for
// its author, without a trace asked for; the game builds no states and
// leaves at its first update, as a refused game does.
TEST_F(ChaseDriverTest, ARunOfValuesItCannotUseIsOneLineAndBuildsNoStates) {
  const std::vector<TitleConfig::Row> base = {{"Root.StartBook", "string", "B"},
                                              {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                              {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                              {"Root.HUD", "string", "Hud.xui"},
                                              {"Book.B.BasePath", "string", "Data\\B\\"}};
  const struct {
    const char* what;
    std::vector<TitleConfig::Row> node;
    const char* says;
  } cases[] = {
      {"a negative time",
       {{"Book.B.Game.GameLength", "int", "1000"}, {"Book.B.Game.TotalTime", "float", "-15"}},
       "\"TotalTime\" is -15: the run's time in seconds must be above 0"},
      {"a time written as text",
       {{"Book.B.Game.GameLength", "int", "1000"}, {"Book.B.Game.TotalTime", "string", "fifteen"}},
       "\"TotalTime\" is written as string, and the game reads it only as float"},
      {"no length",
       {{"Book.B.Game.TotalTime", "float", "30"}},
       "\"GameLength\" is missing: the length of the run must be above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TitleConfig::Row> rows = base;
    rows.insert(rows.end(), c.node.begin(), c.node.end());
    mConfig.reset();
    mConfig.reset(new TitleConfig(rows));
    // The game reads below the node its parameters name, not the tree's.
    gConfigFile.setCurrentPath("Root");
    testing::internal::CaptureStderr();
    {
      RecordingDriver driver(mParams);
      EXPECT_EQ("Root", gConfigFile.getCurrentPath()) << "its node is current only while it reads";
      driver.enter();
      EXPECT_EQ(nullptr, driver.getStateMachine());
      driver.update(1.0f / 60);
      driver.update(1.0f / 60);
      driver.exit();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string("Book.B.Game: ") + c.says), std::string::npos) << said;
    std::size_t lines = 0;
    for (std::size_t at = said.find("Storyloom: "); at != std::string::npos; at = said.find("Storyloom: ", at + 1))
      ++lines;
    EXPECT_EQ(1u, lines) << said;
  }
}

TEST_F(ChaseDriverTest, TheGameIsOverOnlyInTheOutroOnceTheWorldSetsItsExitFlag) {
  RecordingDriver driver(mParams);
  EXPECT_FALSE(driver.isMiniGameOver());
  driver.enter();
  driver.world().setExit();
  for (int state : {2, 3, 4, 7, 9}) {
    driver.getStateMachine()->reset();
    driver.swichState(state);
    EXPECT_FALSE(driver.isMiniGameOver()) << state;
  }
  driver.getStateMachine()->reset();
  driver.swichState(5);
  EXPECT_TRUE(driver.isMiniGameOver());
  driver.exit();
  EXPECT_FALSE(driver.isMiniGameOver());
  EXPECT_EQ(driver.exit(), 0) << "a second exit does nothing";
}

TEST_F(ChaseDriverTest, OnlySaveRecordTrueMakesTheRecordWorldAtTheStartAndAtEachRestart) {
  for (bool const record : {true, false}) {
    SCOPED_TRACE(record);
    MiniGameParams params(mParams);
    params.saveRecord = record;
    MiniGameVozozerAderi driver(params);
    XBaseGameWorld* first = driver.getWorld();
    const bool isRecord = dynamic_cast<VozOzerAderiWorldSaveRecord*>(first) != nullptr;
    XBaseGameWorld* again = driver.createNewWorld();
    EXPECT_EQ(isRecord, record);
    EXPECT_EQ(dynamic_cast<VozOzerAderiWorldSaveRecord*>(again) != nullptr, record);
    EXPECT_NE(dynamic_cast<VozOzerAderiWorld*>(again), nullptr);
    EXPECT_EQ(driver.getWorld(), again);
  }
  MiniGameParams record(mParams);
  record.saveRecord = true;
  MiniGameSkelvane skelvane(record);
  EXPECT_NE(dynamic_cast<SkelvaneWorld*>(skelvane.getWorld()), nullptr);
  EXPECT_NE(dynamic_cast<SkelvaneWorld*>(skelvane.createNewWorld()), nullptr);
}

TEST_F(ChaseDriverTest, PauseAndResumeSetTheWorldsPausedWordAndDrawingKeepsTheMatrixStacks) {
  MiniGameVozozerAderi driver(mParams);
  driver.pause();
  EXPECT_TRUE(driver.ispause());
  EXPECT_TRUE(driver.getWorld()->isPaused());
  driver.resume();
  EXPECT_FALSE(driver.ispause());

  GLint projection = 0, modelview = 0;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelview);
  for (bool withWorld : {true, false}) {
    if (!withWorld) driver.exit();
    driver.render(nullptr);
    GLint p = 0, m = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &p);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &m);
    EXPECT_EQ(p, projection) << withWorld;
    EXPECT_EQ(m, modelview) << withWorld;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION) << "the projection was popped last";
  }
}

}  // namespace
