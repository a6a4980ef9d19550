// The factory's table of built-in games: each name its class, exact names
// only, games refused for their parameters, and a game found by its folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../LaunchParams.h"
#include "IStage/Core/ISMGSceneInitData.h"
#include "MiniGames/Chase/MiniGameSkelvane.h"
#include "MiniGames/Chase/SkelvaneWorld.h"
#include "MiniGames/Chase/VozOzerAderiWorldSaveRecord.h"
#include "MiniGames/DerUvad/DerUvad.h"
#include "MiniGames/DerUvad/DerUvadWorldSaveRecord.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGame.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "MiniGames/CatchObject/MGCatchObject.h"
#include "MiniGames/Factory/MiniGameFactory.h"
#include "MiniGames/StepByStep/MGStepByStep.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "MiniGames/Thrumbo/ISThrumboMiniGame.h"
#include "MiniGames/WhackAMole/WhackAMole.h"
#include "IStage/Core/IStageClassTable.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiFramework.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// Writes the configuration files the games name in their parameters, makes a game through the
// factory and destroys what is left in mGame. Make overwrites mGame without destroying it, so a
// test that makes several games must destroy each one and set the pointer back to null.
class MiniGameFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A complete whack-a-mole configuration, with a round length and a goal both above 0, so a
    // refusal with this file must come from something else.
    mTitle.write("Data/wam.xml", Config("HUD",
                                        "<p name=\"TotalTime\" type=\"float\" value=\"12\"/>"
                                        "<p name=\"GoalScore\" type=\"int\" value=\"3\"/>",
                                        "MoleTypes", "<p name=\"MPS\" type=\"float\" value=\"2\"/>"));
    mTitle.write("Data/bongo.xml", Config("ConstValue", kBongo));
    // Ends in the middle of an attribute, so it is not well-formed XML and cannot be parsed.
    mTitle.write("Data/cut.xml", "<config>\n<node name=\"HUD\" nodeType=\"chi");
  }
  // A configuration of one or two nodes of properties.
  static std::string Config(std::string const& node, std::string const& props, std::string const& node2 = "",
                            std::string const& props2 = "") {
    auto one = [](std::string const& n, std::string const& p) {
      return "<node name=\"" + n + "\" nodeType=\"childNode\"><props nodeType=\"nodeProperty\">" + p +
             "</props></node>\n";
    };
    // An empty second name leaves the second node out altogether, rather than writing one without
    // a name.
    return "<config>\n" + one(node, props) + (node2.empty() ? "" : one(node2, props2)) + "</config>\n";
  }
  // Kept as a string of its own because a later test copies it and changes the type of one
  // property.
  static constexpr char const* kBongo =
      "<p name=\"ClankardCount\" type=\"int\" value=\"3\"/><p name=\"ClankardWidth\" type=\"int\" value=\"20\"/>"
      "<p name=\"ClankardHeight\" type=\"int\" value=\"20\"/><p name=\"TotalTime\" type=\"int\" value=\"12\"/>"
      "<p name=\"SpeedUp\" type=\"float\" value=\"40\"/><p name=\"TerminalSpeed\" type=\"float\" value=\"200\"/>";
  // The game of that name, and what the factory traced making it.
  std::string Make(char const* name, MiniGameParams const& params) {
    // The factory gives its reason for a refusal on stdout, so capturing around the one call
    // returns just what was said about this game.
    testing::internal::CaptureStdout();
    mGame = MiniGameFactory::getInstance().createMiniGame(name, params, nullptr);
    return testing::internal::GetCapturedStdout();
  }
  // Also runs when no game was made: destroying a null game returns 1, which a test below checks
  // by itself.
  void TearDown() override { EXPECT_EQ(1, MiniGameFactory::getInstance().destroyMiniGame(mGame)); }

  ScopedTempFolder mTitle{true};
  IMiniGameBase* mGame = nullptr;
};

// Everything WhackAMole needs. The test of unknown names passes these too, so that only the name
// can be the cause of the refusal.
MiniGameParams const kWhackAMole = LaunchParams({{"ConfigPathPrefix", "Book.B.MiniGame2."}, {"Path", "Data/wam.xml"}});

TEST_F(MiniGameFactoryTest, EachBuiltNameMakesItsClass) {
  struct Case {
    char const* name;
    MiniGameParams params;
    // Tells whether the game made is of the expected class and, for the games that come with a
    // world, whether the world is too.
    std::function<bool(IMiniGameBase*)> is;
  };
  Case const cases[] = {
      {"StepByStep", {}, [](IMiniGameBase* g) { return dynamic_cast<MGStepByStep*>(g) != nullptr; }},
      {"StepByStep2", LaunchParams({{"ConfigPathPrefix", "Book.B.MiniGame1."}}),
       [](IMiniGameBase* g) { return dynamic_cast<MGStepByStep2*>(g) != nullptr; }},
      {"CatchObject", {}, [](IMiniGameBase* g) { return dynamic_cast<MGCatchObject*>(g) != nullptr; }},
      {"WhackAMole", kWhackAMole, [](IMiniGameBase* g) { return dynamic_cast<WhackAMole*>(g) != nullptr; }},
      {"Thrumbo", LaunchParams({{"ConfigFilePath", "Data/bongo.xml"}}),
       [](IMiniGameBase* g) { return dynamic_cast<IStage::ISThrumboMiniGame*>(g) != nullptr; }},
      // The chase drivers come with their world.
      {"VozozerAderi", LaunchParams({}, true),
       [](IMiniGameBase* g) {
         // The second argument of LaunchParams selects the save-record world. The two DerUvad rows
         // show the difference: the same name gives a DerUvadWorldSaveRecord with it and a
         // different world without it.
         return dynamic_cast<MiniGameVozozerAderi*>(g) && !dynamic_cast<MiniGameSkelvane*>(g) &&
                dynamic_cast<VozOzerAderiWorldSaveRecord*>(g->getWorld());
       }},
      {"SkelvaneWorld",
       {},
       [](IMiniGameBase* g) {
         return dynamic_cast<MiniGameSkelvane*>(g) && dynamic_cast<SkelvaneWorld*>(g->getWorld());
       }},
      {"HobrinTrainTrip",
       {},
       [](IMiniGameBase* g) {
         return dynamic_cast<HobrinMiniGame*>(g) && dynamic_cast<HobrinMiniGameWorld*>(g->getWorld());
       }},
      {"DerUvad", LaunchParams({}, true),
       [](IMiniGameBase* g) {
         return dynamic_cast<DerUvad*>(g) && dynamic_cast<DerUvadWorldSaveRecord*>(g->getWorld());
       }},
      {"DerUvad",
       {},
       [](IMiniGameBase* g) {
         return dynamic_cast<DerUvad*>(g) && !dynamic_cast<DerUvadWorldSaveRecord*>(g->getWorld());
       }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.name, c.params);
    // Fatal, since the checks below dereference the game.
    ASSERT_NE(nullptr, mGame);
    EXPECT_TRUE(c.is(mGame));
    EXPECT_EQ(c.params.prefix, mGame->Params().prefix) << "with a copy of the parameters";
    EXPECT_EQ(c.params.configFile, mGame->Params().configFile);
    EXPECT_EQ(c.params.saveRecord, mGame->Params().saveRecord);
    // Making a game does not start it: the state machine is not there until later.
    EXPECT_EQ(nullptr, mGame->getStateMachine()) << "and no machine yet";
    EXPECT_EQ(1, MiniGameFactory::getInstance().destroyMiniGame(mGame));
    // Without this TearDown would destroy the last game a second time.
    mGame = nullptr;
  }
}

TEST_F(MiniGameFactoryTest, OtherNamesMakeNothingAndSaySo) {
  struct Case {
    char const* name;
    char const* said;
  };
  // One name differs only in case, one has a trailing space and one is empty; each is refused, so
  // names are neither folded nor trimmed.
  for (Case const& c : {Case{"stepbystep2", "not a built-in game"}, Case{"WhackAMole ", "not a built-in game"},
                        Case{"", "not a built-in game"}}) {
    SCOPED_TRACE(c.name);
    std::string const said = Make(c.name, kWhackAMole);
    EXPECT_EQ(nullptr, mGame);
    EXPECT_NE(std::string::npos, said.find(c.said)) << said;
  }
  // A null name is refused like an unknown one, and must not be read as a string. The result is
  // compared directly, so mGame stays null for TearDown.
  EXPECT_EQ(nullptr, MiniGameFactory::getInstance().createMiniGame(nullptr, {}, nullptr));
}

TEST_F(MiniGameFactoryTest, GamesWithoutWhatTheyNeedAreRefused) {
  struct Case {
    char const* name;
    MiniGameParams params;
    char const* said;
  };
  // Each row lacks one thing or has one wrong, and "said" is the part of the trace that names it.
  // A file that is cut short, one that was never written and paths leading out of the title folder
  // all end in the same "does not load".
  Case const cases[] = {
      {"WhackAMole", LaunchParams({{"Path", "Data/wam.xml"}}), "\"ConfigPathPrefix\""},
      {"WhackAMole", LaunchParams({{"ConfigPathPrefix", ""}, {"Path", "Data/wam.xml"}}), "\"ConfigPathPrefix\""},
      {"WhackAMole", LaunchParams({{"ConfigPathPrefix", "Book.B.MiniGame2."}}), "\"Path\""},
      {"WhackAMole", LaunchParams({{"ConfigPathPrefix", "Book.B.MiniGame2."}, {"Path", "Data/cut.xml"}}),
       "does not load"},
      {"WhackAMole", LaunchParams({{"ConfigPathPrefix", "Book.B.MiniGame2."}, {"Path", "../wam.xml"}}),
       "does not load"},
      {"WhackAMole", LaunchParams({{"ConfigPathPrefix", "Book.B.MiniGame2."}, {"Path", "Data/none.xml"}}),
       "does not load"},
      {"StepByStep2", {}, "\"ConfigPathPrefix\""},
      {"Thrumbo", {}, "\"ConfigFilePath\""},
      {"Thrumbo", LaunchParams({{"ConfigFilePath", "/etc/passwd"}}), "does not load"},
      // A round that never ends, or is won before it starts.
      {"WhackAMole", LaunchParams({{"ConfigPathPrefix", "Book.B.MiniGame2."}, {"Path", "Data/neg.xml"}}),
       "Data/neg.xml: \"HUD.TotalTime\" is -3: the round's length in seconds must be above 0"},
      {"WhackAMole", LaunchParams({{"ConfigPathPrefix", "Book.B.MiniGame2."}, {"Path", "Data/nogoal.xml"}}),
       "\"HUD.GoalScore\" is missing: the score that wins the round must be above 0"},
      {"Thrumbo", LaunchParams({{"ConfigFilePath", "Data/slow.xml"}}),
       "\"ConstValue.SpeedUp\" is written as int, and the game reads it only as float"},
  };
  // The rows above hold only paths, so the files can be written here, as long as it is before the
  // loop makes the games.
  mTitle.write("Data/neg.xml", Config("HUD", "<p name=\"TotalTime\" type=\"float\" value=\"-3\"/>"));
  // The time is valid here, so that the check of the round's length passes and the missing goal is
  // what gets reported.
  mTitle.write("Data/nogoal.xml", Config("HUD", "<p name=\"TotalTime\" type=\"float\" value=\"5\"/>"));
  std::string slow = kBongo;
  // The quotes are part of the search text, so it matches the "SpeedUp" property alone. It must be
  // found in kBongo: replace throws if it is given npos.
  std::string const speedUp = "\"SpeedUp\" type=\"float\"";
  // Only the type changes and the value stays 40. The refusal is about how the number is written,
  // not about its size.
  slow.replace(slow.find(speedUp), speedUp.size(), "\"SpeedUp\" type=\"int\"");
  mTitle.write("Data/slow.xml", Config("ConstValue", slow));
  for (Case const& c : cases) {
    // Several rows share a game name, so the expected words are needed to tell which one failed.
    SCOPED_TRACE(std::string(c.name) + " " + c.said);
    std::string const said = Make(c.name, c.params);
    EXPECT_EQ(nullptr, mGame);
    EXPECT_NE(std::string::npos, said.find(c.said)) << said;
  }
}

// The fixture game's folder (tests/MiniGames/Games/Pebble), which no other
// file names, is in the factory's table and made by its name; the engine
// learns from the descriptions that only the step-by-step game runs on its
// page.
TEST_F(MiniGameFactoryTest, AGameFolderNoOtherFileNamesIsFound) {
  // Null for a name the table does not have, hence the fatal check before the description is read.
  MiniGameDescription const* pebble = MiniGameFactory::Describe("Pebble");
  ASSERT_NE(nullptr, pebble);
  // Pebble's description sets only a name and a maker, so this is the type a description has by
  // default.
  EXPECT_STREQ("XUI2", pebble->type);
  EXPECT_TRUE(MiniGameFactory::getInstance().knows("Pebble"));
  Make("Pebble", LaunchParams({{"ConfigFilePath", "Data/pebble.xml"}}));
  ASSERT_NE(nullptr, mGame);
  // PebbleGame answers 1 from the start, so this shows that the folder's own maker was called.
  EXPECT_EQ(1, mGame->isMiniGameOver());
  EXPECT_EQ("Data/pebble.xml", mGame->Params().configFile);

  EXPECT_TRUE(IStage::ISGameRunsOnPage("StepByStep"));
  // Includes "stepbystep" and the empty name: this lookup, like the factory's, takes exact names
  // only.
  for (char const* name : {"Pebble", "StepByStep2", "WhackAMole", "stepbystep", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IStage::ISGameRunsOnPage(name));
  }
}

TEST_F(MiniGameFactoryTest, DestroyingNothingIsDone) {
  EXPECT_EQ(1, MiniGameFactory::getInstance().destroyMiniGame(nullptr));
}

// The fixture game's folder registers its own element class, which a scene
// then places as the engine's own; a class nobody registered is one line
// naming the scene and the class, and the scene goes without it.
TEST(GameFolderClass, AClassOfAGameFolderAloneIsCreatedFromAScene) {
  ScopedTempFolder title{true};
  // A scene with two children of classes from outside the engine. PebbleStone is registered by its
  // folder; PebbleShell is registered nowhere.
  title.write("Stones.xui",
              "<XuiCanvas><XuiScene><Properties><Id>Beach</Id></Properties>"
              "<PebbleStone><Properties><Id>Stone</Id></Properties></PebbleStone>"
              "<PebbleShell><Properties><Id>Shell</Id></Properties></PebbleShell>"
              "</XuiScene></XuiCanvas>");
  // The order matters: the element library comes first, then the registered classes of the games,
  // and the inheritance tree is built last, when PebbleStone and its base XuiControl are both
  // known.
  Xui::XuiInstallElementLibrary();
  ASSERT_EQ(0, XuiInit(nullptr));
  ASSERT_EQ(0, IStage::ISRegisterClassTable());
  XuiBuildInheritingTree();
  // The class is looked up by its name as text; this test includes no header of the Pebble folder.
  _XUICLASS* stoneClass = XuiFindClass("PebbleStone");
  ASSERT_NE(nullptr, stoneClass);
  EXPECT_EQ(1, XuiClassDerivesFrom(stoneClass, XuiFindClass("XuiControl")));

  _XUIOBJ* scene = nullptr;
  testing::internal::CaptureStderr();
  // Creating the scene still returns 0 although one of its elements has no class. The complaint
  // goes to stderr, not to stdout as the factory's does.
  ASSERT_EQ(0, XuiSceneCreate("", "Stones.xui", nullptr, &scene));
  // The whole output is compared, so a second line, or a complaint about PebbleStone, would fail
  // as well.
  EXPECT_EQ("Storyloom: Stones.xui: no element class \"PebbleShell\"\n", testing::internal::GetCapturedStderr());
  _XUIOBJ* stone = Xui::XuiFindChildAll(scene, "Stone", nullptr);
  ASSERT_NE(nullptr, stone);
  EXPECT_NE(0, XuiIsInstanceOf(stone, stoneClass));
  EXPECT_EQ(nullptr, Xui::XuiFindChildAll(scene, "Shell", nullptr));

  // Taken down in reverse: the scene and the queued objects go first, while their classes are
  // still registered, then the classes and the framework.
  XuiDestroyObject(scene);
  Xui::XuiDestroyObjectInQueue();
  IStage::ISUnregisterClassTable();
  XuiUninit();
}

}  // namespace
