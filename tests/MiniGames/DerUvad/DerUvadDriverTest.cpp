// The racing driver over the started engine: a race that cannot run is
// traced, gives the accelerometer back and leaves on its first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../UserArchive/TitleConfig.h"
#include "../Base/ScopedTempFolder.h"
#include "Base/InputMessage.h"
#include "Base/Singleton.h"
#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/InputManager.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageContext.h"
#include "MiniGames/DerUvad/DerUvad.h"
#include "MiniGames/DerUvad/DerUvadWorld.h"
#include "Morvanta/Zuli/CAccelerometerKio.h"
#include "TypeInfo/TypeInfoInit.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// A race world that keeps the input it gets.
class RecordingWorld : public DerUvadWorld {
 public:
  // Does not call the base class, so a message is recorded and has no effect on the race.
  int InputMsgHandler(const InputMessage& message) override {
    mInput.push_back(message);
    return 1;
  }
  std::vector<InputMessage> mInput;
};

MiniGameParams AtNode(std::string const& node) {
  MiniGameParams params;
  params.node = node;
  return params;
}

class RecordingDriver : public DerUvad {
 public:
  // The base class gets a factory instead of a world, so the driver itself decides when the world
  // is made; the tests find it there before enter().
  explicit RecordingDriver(MiniGameParams const& params)
      : DerUvad(params, [](MiniGameParams const&) -> XBaseGameWorld* { return new RecordingWorld; }) {}
  // The cast holds because the factory above makes no other kind of world. A driver that refused
  // its race has no world, so this must not be called on one.
  RecordingWorld& world() { return *static_cast<RecordingWorld*>(getWorld()); }
  int state() const { return stateId(); }
};

// Its player is a racer, so a node with this level gets past the racer check and can fail only on
// its map or its length.
const char kRacerLevel[] =
    "<Level ZSortOn=\"0\"><Entities><Entity typeName=\"Quernelle\" spriteName=\"quernelle\" entityId=\"1\" "
    "isPlayer=\"1\" initialPositionX=\"10\" initialPositionY=\"10\" initialPositionZ=\"0\"/></Entities></Level>";

// Its player is a Ruxen, which the driver does not accept as a racer.
const char kLevel[] =
    "<Level ZSortOn=\"0\"><Entities><Entity typeName=\"Ruxen\" "
    "spriteName=\"none\" entityId=\"1\" isPlayer=\"1\" "
    "initialPositionX=\"10\" initialPositionY=\"10\" "
    "initialPositionZ=\"0\"/></Entities></Level>";

class DerUvadDriverTest : public ::testing::Test {
 protected:
  // Files and configuration rows come first, because the engine context started below them works
  // from both.
  void SetUp() override {
    mTitle.write("Data/Xui/Skin/Default.xui",
                 "<XuiCanvas "
                 "version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    mTitle.write("Data/Xui/Hud.xui",
                 "<XuiCanvas "
                 "version=\"000c\"><XuiScene><Properties><Id>H</Id></Properties>"
                 "</XuiScene></XuiCanvas>");
    mTitle.write("Data/Levels/Runner.xml", kLevel);
    // Forty characters end inside the word typeName of the first entity, so the text is no
    // complete XML and yields no player.
    mTitle.write("Data/Levels/Cut.xml", std::string(kLevel).substr(0, 40));
    mTitle.write("Data/Levels/Racer.xml", kRacerLevel);
    // Below the race's map of 2560 x 352 pixels.
    std::string low = kRacerLevel;
    // 21 is the length of the text initialPositionY="10", quotes included, so exactly that
    // attribute is replaced.
    low.replace(low.find("initialPositionY=\"10\""), 21, "initialPositionY=\"1900\"");
    mTitle.write("Data/Levels/RacerLow.xml", low);
    std::filesystem::copy_file(RACE_MAP, mTitle / "Data/Levels/Race1.map");
    const std::filesystem::path sprites = mTitle / "Data/AnimatedSprites";
    std::filesystem::copy(DERUVAD_RACERS_FIXTURE "/Data/AnimatedSprites", sprites,
                          std::filesystem::copy_options::recursive);
    // The sprite list is also needed under a second name, so the copied names.txt is duplicated
    // inside the test's own folder.
    std::filesystem::copy_file(sprites / "names.txt", sprites / "AnimatedSpritesList.txt");
    std::vector<TitleConfig::Row> rows = {{"Root.StartBook", "string", "B"},
                                          {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                          {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                          {"Root.HUD", "string", "Hud.xui"},
                                          {"Book.B.BasePath", "string", "Data\\B\\"}};
    struct Node {
      const char* name;
      const char* time;
      const char* length;
      const char* level;
      const char* map;
    };
    // Each node but Race breaks one rule and keeps the earlier ones, so its refusal can have only
    // one reason. NegativeLength, for example, has a good time of 30.
    for (const Node& n :
         {Node{"NoTime", nullptr, "1000", "Runner.xml", nullptr}, Node{"ZeroTime", "0", "1000", "Runner.xml", nullptr},
          Node{"NegativeLength", "30", "-5", "Runner.xml", nullptr},
          Node{"NoRacer", "30", "1000", "Runner.xml", nullptr}, Node{"CutLevel", "30", "1000", "Cut.xml", nullptr},
          Node{"NoMap", "30", "1000", "Runner.xml", "None.map"}, Node{"Race", "30", "1000", "Racer.xml", nullptr},
          Node{"OffMap", "30", "1000", "RacerLow.xml", "Race1.map"},
          Node{"PastTheMap", "30", "4000", "Racer.xml", "Race1.map"}}) {
      const std::string node = std::string("Book.B.") + n.name + ".";
      // A null time writes no row at all. That keeps a missing key apart from a key whose value is
      // 0, which gets a different message.
      if (n.time) rows.push_back({node + "TotalTime", "float", n.time});
      rows.push_back({node + "GameLength", "int", n.length});
      rows.push_back({node + "EntityFile", "string", n.level});
      // Differs from the rate of 1 that the driver leaves behind, so the tests can tell a taken
      // accelerometer from one given back.
      rows.push_back({node + "AcceleroMeterRate", "int", "6"});
      rows.push_back({node + "AnimatedPath", "string", "Data/AnimatedSprites"});
      if (n.map) rows.push_back({node + "MapFile", "string", n.map});
    }
    mConfig.reset(new TitleConfig(rows));
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    // The engine's accelerometer now works on the fixture's own device, whose mode and rate the
    // tests read.
    InputManager::instance().getAccelerometer().init(&mKio);
    // The player numbers the class tree at its start; kind tests need it.
    Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  }
  void TearDown() override {
    // The input manager outlives the fixture, so it has to let go of mKio before that member is
    // destroyed.
    InputManager::instance().getAccelerometer().init(nullptr);
    ISCore_Uninit();
    mConfig.reset();
  }

  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
  // Runs while the fixture is being constructed, before SetUp. It reads mDevice, so it must stay
  // declared after it.
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::unique_ptr<TitleConfig> mConfig;
  Morvanta::Zuli::CAccelerometerKio mKio;
};

TEST_F(DerUvadDriverTest, ARaceThatCannotRunIsTracedGivesTheAccelerometerBackAndLeaves) {
  struct Case {
    const char* node;
    const char* why;
  };
  const Case cases[] = {
      {"NoTime", "\"TotalTime\" is missing: the run's time in seconds must be above 0"},
      {"ZeroTime", "\"TotalTime\" is 0: the run's time in seconds must be above 0"},
      {"NegativeLength", "\"GameLength\" is -5: the length of the run must be above 0"},
      {"NoRacer", "the level \"Runner.xml\" has no racer as its player"},
      {"CutLevel", "the level \"Cut.xml\" has no racer as its player"},
      {"NoMap", "the map \"None.map\" does not load"},
      // The rule of "game check", told as it is there.
      {"OffMap",
       "the level's player starts at (10, 1900), outside the map's 2560 x 352 pixels: it stands in an empty world"},
      {"PastTheMap",
       "GameLength 4000 runs past the end of the map's 2560 x 352 pixels: the last of the run is an empty world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    gConfigFile.setCurrentPath((std::string("Book.B.") + c.node).c_str());
    // Capturing starts before the driver is made, so a trace from its constructor would be caught
    // as well as one from enter().
    testing::internal::CaptureStdout();
    DerUvad driver(AtNode(std::string("Book.B.") + c.node));
    // The constructor alone has already taken the accelerometer, at the rate from the node. That
    // is why a refusal must give it back.
    EXPECT_EQ(mKio.GetAccelerometerMode(), 1);
    EXPECT_EQ(mKio.GetAccelerometerRate(), 6);
    // A refused race returns 0 here like any other; the reason has to be read from getRefusal().
    EXPECT_EQ(driver.enter(), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver.getRefusal(), c.why);
    EXPECT_NE(said.find(std::string("[DerUvad] the game cannot run: ") + c.why), std::string::npos) << said;
    EXPECT_EQ(driver.getWorld(), nullptr);
    EXPECT_EQ(driver.getStateMachine(), nullptr);
    // Mode 3 and rate 1 are what the driver leaves behind, with a range of 3 and no cool-down,
    // both after a refusal and after a normal exit.
    EXPECT_EQ(mKio.GetAccelerometerMode(), 3);
    EXPECT_EQ(mKio.GetAccelerometerRate(), 1);
    EXPECT_EQ(InputManager::instance().getAccelerometer().getSensorRange(), 3);
    EXPECT_EQ(InputManager::instance().getAccelerometer().getCoolDownLength(), 0);
    // Its frames leave once and touch nothing that is gone.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(driver.update(1.0f / 60), 0);
    MouseEventArgs touch{nullptr, 10, 10};
    driver.mouseDown(touch);
    // There is no state machine to pause, so the call must change nothing and ispause() stays
    // false.
    driver.pause();
    EXPECT_FALSE(driver.ispause());
    EXPECT_FALSE(driver.isMiniGameOver());
    EXPECT_EQ(driver.render(nullptr), 0);
    EXPECT_EQ(driver.exit(), 0);
  }
}

// Touches reach the world in every state, keys only in play; there is no
// cut scene to switch to.
TEST_F(DerUvadDriverTest, TouchesReachTheWorldInEveryStateKeysOnlyInPlay) {
  gConfigFile.setCurrentPath("Book.B.Race");
  RecordingDriver driver(AtNode("Book.B.Race"));
  KeyEventArgs key{nullptr, 5};
  // The fractions show that coordinates are cut, not rounded: 100.7 must arrive as 100 and 50.2 as
  // 50.
  MouseEventArgs touch{nullptr, 100.7f, 50.2f};
  driver.mouseDown(touch);
  EXPECT_EQ(driver.world().mInput.size(), 1u) << "a world before its machine";
  driver.world().mInput.clear();
  driver.enter();
  ASSERT_EQ(driver.getRefusal(), "");
  // State 4 is play and comes last on purpose: the check after the loop expects the driver to be
  // still in it.
  for (int state : {2, 3, 5, 4}) {
    driver.swichState(state);
    driver.world().mInput.clear();
    driver.keyDown(key);
    driver.mouseDown(touch);
    driver.mouseUp(touch);
    driver.mouseMove(touch);
    const std::vector<InputMessage>& in = driver.world().mInput;
    // Three touches in every state, and in play the key before them, which makes four.
    ASSERT_EQ(in.size(), state == 4 ? 4u : 3u) << state;
    size_t i = 0;
    if (state == 4) {
      EXPECT_EQ(in[0].type, 1u);
      EXPECT_EQ(in[0].a, 5u);
      i = 1;
    }
    // Down, up and move arrive as types 4, 5 and 6, in the order they were sent.
    for (uint32_t type : {4u, 5u, 6u}) {
      EXPECT_EQ(in[i].type, type) << state;
      EXPECT_EQ(100, in[i].TouchPoint().x) << state;
      // The index moves on inside the last check, once per message, since the macro evaluates its
      // argument a single time.
      EXPECT_EQ(50, in[i++].TouchPoint().y) << state;
    }
  }
  // An unknown state is refused with 0 and the current one is kept.
  EXPECT_EQ(driver.swichState(9), 0) << "no cut-scene state";
  EXPECT_EQ(driver.state(), 4);

  // A press that skips a seen tutorial also reaches the world.
  IStage::g_pIStageContext->m_sMiniGameName = "MiniGame1";
  // Marks the tutorial as seen. The word belongs to the game name set above, so the two must be
  // changed together.
  GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_MiniGameTutorial1] = 1;
  driver.swichState(2);
  driver.world().mInput.clear();
  driver.mouseDown(touch);
  // The one press does both: it moves the driver from state 2 to 3 and is also passed to the
  // world, once.
  EXPECT_EQ(driver.state(), 3);
  EXPECT_EQ(driver.world().mInput.size(), 1u);
  driver.exit();
  EXPECT_EQ(mKio.GetAccelerometerMode(), 3);
}

}  // namespace
