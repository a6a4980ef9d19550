// The racing driver over the started engine: a race that cannot run is
// traced, gives the accelerometer back and leaves on its first frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../UserArchive/TitleConfig.h"
#include "../Base/ScopedTempFolder.h"
#include "BaseFramework/InputManager.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "MiniGames/DerUvad/DerUvad.h"
#include "MiniGames/DerUvad/DerUvadWorld.h"
#include "Morvanta/Zuli/CAccelerometerKio.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

const char kLevel[] =
    "<Level ZSortOn=\"0\"><Entities><Entity typeName=\"Ruxen\" "
    "spriteName=\"none\" entityId=\"1\" isPlayer=\"1\" "
    "initialPositionX=\"10\" initialPositionY=\"10\" "
    "initialPositionZ=\"0\"/></Entities></Level>";

class DerUvadDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mTitle.write("Data/Xui/Skin/Default.xui",
                 "<XuiCanvas "
                 "version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    mTitle.write("Data/Xui/Hud.xui",
                 "<XuiCanvas "
                 "version=\"000c\"><XuiScene><Properties><Id>H</Id></Properties>"
                 "</XuiScene></XuiCanvas>");
    mTitle.write("Data/Levels/Runner.xml", kLevel);
    mTitle.write("Data/Levels/Cut.xml", std::string(kLevel).substr(0, 40));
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
    for (const Node& n :
         {Node{"NoTime", nullptr, "1000", "Runner.xml", nullptr}, Node{"ZeroTime", "0", "1000", "Runner.xml", nullptr},
          Node{"NegativeLength", "30", "-5", "Runner.xml", nullptr},
          Node{"NoRacer", "30", "1000", "Runner.xml", nullptr}, Node{"CutLevel", "30", "1000", "Cut.xml", nullptr},
          Node{"NoMap", "30", "1000", "Runner.xml", "None.map"}}) {
      const std::string node = std::string("Book.B.") + n.name + ".";
      if (n.time) rows.push_back({node + "TotalTime", "float", n.time});
      rows.push_back({node + "GameLength", "int", n.length});
      rows.push_back({node + "EntityFile", "string", n.level});
      rows.push_back({node + "AcceleroMeterRate", "int", "6"});
      if (n.map) rows.push_back({node + "MapFile", "string", n.map});
    }
    mConfig.reset(new TitleConfig(rows));
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    InputManager::instance().getAccelerometer().init(&mKio);
  }
  void TearDown() override {
    InputManager::instance().getAccelerometer().init(nullptr);
    ISCore_Uninit();
    mConfig.reset();
  }

  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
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
      {"NoTime", "\"TotalTime\" is missing or not above 0"},
      {"ZeroTime", "\"TotalTime\" is missing or not above 0"},
      {"NegativeLength", "\"GameLength\" is missing or not above 0"},
      {"NoRacer", "the level \"Runner.xml\" has no racer as its player"},
      {"CutLevel", "the level \"Cut.xml\" has no racer as its player"},
      {"NoMap", "the map \"None.map\" does not load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    gConfigFile.setCurrentPath((std::string("Book.B.") + c.node).c_str());
    testing::internal::CaptureStdout();
    DerUvad driver(NameValuePairList{{"SaveRecord", "false"}});
    EXPECT_EQ(mKio.GetAccelerometerMode(), 1);
    EXPECT_EQ(mKio.GetAccelerometerRate(), 6);
    EXPECT_EQ(driver.enter(), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(driver.getRefusal(), c.why);
    EXPECT_NE(said.find(std::string("[DerUvad] the game cannot run: ") + c.why), std::string::npos) << said;
    EXPECT_EQ(driver.getWorld(), nullptr);
    EXPECT_EQ(driver.getStateMachine(), nullptr);
    EXPECT_EQ(mKio.GetAccelerometerMode(), 3);
    EXPECT_EQ(mKio.GetAccelerometerRate(), 1);
    EXPECT_EQ(InputManager::instance().getAccelerometer().getSensorRange(), 3);
    EXPECT_EQ(InputManager::instance().getAccelerometer().getCoolDownLength(), 0);
    // Its frames leave once and touch nothing that is gone.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(driver.update(1.0f / 60), 0);
    MouseEventArgs touch{nullptr, 10, 10};
    driver.mouseDown(touch);
    driver.pause();
    EXPECT_FALSE(driver.ispause());
    EXPECT_FALSE(driver.isMiniGameOver());
    EXPECT_EQ(driver.render(nullptr), 0);
    EXPECT_EQ(driver.exit(), 0);
  }
}

}  // namespace
