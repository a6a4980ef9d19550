// The standard mini-game states over the started engine, with a HUD scene
// file whose timeline holds the pages.
#include <gtest/gtest.h>

#include <string>

#include "../../UserArchive/TitleConfig.h"
#include "../Base/ScopedTempFolder.h"
#include "BaseFramework/FSMMachine.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageContext.h"
#include "MiniGames/IMiniGameBase.h"
#include "MiniGames/MiniGame321State.h"
#include "MiniGames/MiniGameExitState.h"
#include "MiniGames/MiniGameHud.h"
#include "MiniGames/MiniGameOutroState.h"
#include "MiniGames/MiniGameRestartState.h"
#include "MiniGames/MiniGameTutorialState.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/XuiElementFunctions.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// A game without a world that runs on the standard states.
class StatesGame : public IMiniGameBase {
 public:
  using IMiniGameBase::IMiniGameBase;
  // Each override answers 0, so the game never reports itself over and the states under test are
  // driven only by the calls a test makes.
  int enter() override { return 0; }
  int exit() override { return 0; }
  int isMiniGameOver() override { return 0; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float) override { return 0; }
};

// The pages one after the other, each with a stop at its end.
std::string HudScene() {
  std::string frames;
  // Page k starts at frame 20k and stops at 20k + 10: TutorialPage at 0 and 10, 321Page at 20 and
  // 30, up to Page1 at 100 and 110. The start frames all differ, which lets a test tell from the
  // frame alone which page was played.
  int at = 0;
  for (char const* page : {"TutorialPage", "321Page", "HudPage", "WinPage", "LosePage", "Page1"}) {
    frames += std::string("<NamedFrame><Name>") + page + "</Name><Time>" + std::to_string(at) +
              "</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End" + page + "</Name><Time>" +
              std::to_string(at + 10) + "</Time><Command>stop</Command></NamedFrame>";
    at += 20;
  }
  // The Pad element exists only to carry a timeline. Its opacity stays at 1, and its last key lies
  // at 130, beyond the last stop at 110, so all the named frames fall inside the timeline.
  return "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>MiniGameHUD</Id><Width>480</Width><Height>272"
         "</Height></Properties><XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines>"
         "<NamedFrames>" +
         frames +
         "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1"
         "</Prop></KeyFrame><KeyFrame><Time>130</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines></XuiScene>"
         "</XuiCanvas>";
}

class MiniGameStatesTest : public ::testing::Test {
 protected:
  // The scene files and the configuration must be in place before the two ISCore_Init calls, and
  // the book name is set between them. The 60 frames then run 60 x 17 = 1020 ms of engine time
  // before a test begins.
  void SetUp() override {
    mTitle.write("Data/Xui/Skin/Default.xui",
                 "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    mTitle.write("Data/Xui/Hud.xui", "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>H</Id></Properties>"
                                     "</XuiScene></XuiCanvas>");
    // This path is the HudPath and Hud parameters of mGame joined together, so the two must change
    // together.
    mTitle.write("Data/B/Hud/MiniGameHUD.xui", HudScene());
    mConfig.reset(new TitleConfig({{"Root.StartBook", "string", "B"},
                                   {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                   {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                   {"Root.HUD", "string", "Hud.xui"},
                                   {"Book.B.BasePath", "string", "Data\\B\\"},
                                   {"Book.B.Game.LoadingTime", "float", "2.0"}}));
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    Frames(60);
    // This is the node mGame names as its MiniGameConfigPath. The restart test moves away from it
    // first, to make the switch back visible.
    gConfigFile.setCurrentPath("Book.B.Game");
  }
  // The engine goes down while the configuration still stands; only then is the configuration
  // released.
  void TearDown() override {
    ISCore_Uninit();
    mConfig.reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ISCore_RunFrame(17);
  }
  // The id of layer 7's scene: the layer's own root until a HUD opens.
  static std::string Layer7() {
    // Without a scene on the layer the id stays null and the result is an empty string, since a
    // std::string must not be built from a null pointer.
    char const* id = nullptr;
    if (_XUIOBJ* scene = ISCore_CurrentScene(7)) XuiElementGetId(scene, &id);
    return id ? id : "";
  }
  // Compared with MiniGameHud_Frame(page) straight after a state's enter(), with no engine frame
  // run between, so the timeline still stands on the page's first frame.
  static int HudFrame() { return MiniGameHud_CurrentFrame(MiniGameHud_Timeline()); }
  // The word is looked up by the current mini-game name, so the name is set first. It stays set
  // afterwards, and the state entered next works under the same name. The result is null for a
  // name without a slot digit.
  static int* SeenWord(char const* id) {
    IStage::g_pIStageContext->m_sMiniGameName = id;
    return MiniGameTutorialSeenWord();
  }

  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
  // Initialised for the effect of the call. Members are built in the order they are declared, so
  // mDevice must stay above this line.
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::unique_ptr<TitleConfig> mConfig;
  StatesGame mGame{{{"HudPath", "Data/B/Hud/"}, {"Hud", "MiniGameHUD.xui"}, {"MiniGameConfigPath", "Book.B.Game"}}};
};

TEST_F(MiniGameStatesTest, TheFirstTutorialOpensTheHudOnTheUpdateThatCrossesItsLoadingTime) {
  MiniGameTutorialState tutorial(&mGame);
  tutorial.enter();
  // Four updates of 0.5 s bring the 2.0 s of Book.B.Game.LoadingTime to exactly 0 and the HUD is
  // still closed; only the fifth goes past it. Both numbers are exact as floats, so no rounding
  // blurs the limit.
  for (int i = 0; i < 4; ++i) {
    tutorial.update(0.5f);
    EXPECT_NE("MiniGameHUD", Layer7()) << "still " << 2.0f - 0.5f * (i + 1) << " s";
  }
  tutorial.update(0.5f);
  ASSERT_EQ("MiniGameHUD", Layer7());
  EXPECT_EQ(MiniGameHud_Frame("TutorialPage"), HudFrame());
  XUITimeline const* timeline = MiniGameHud_Timeline();
  ASSERT_NE(nullptr, timeline);
  EXPECT_FALSE(XUITimeline_IsStopped(timeline)) << "the page plays";
  EXPECT_EQ(MiniGameTutorialState::kId, tutorial.checkTransitions(0)) << "a game without a world stays";
}

TEST_F(MiniGameStatesTest, TheCountdownMarksItsSlotOnlyWhenUnseenAndOnlyForASlotDigit) {
  struct Case {
    char const* id;
    int before;
    int after;
  };
  // An unseen slot goes from 0 to 1, while a word that already holds something, here 5, is left
  // alone.
  for (Case const& c : {Case{"MiniGame2", 0, 1}, Case{"MiniGame3", 5, 5}, Case{"MiniGame1", 0, 1}}) {
    SCOPED_TRACE(c.id);
    *SeenWord(c.id) = c.before;
    MiniGame321State countdown(&mGame);
    countdown.enter();
    EXPECT_EQ(c.after, *SeenWord(c.id));
  }
  // Besides returning null, this call leaves "MiniGameX" as the current name, which is the name
  // the countdown below is entered under.
  EXPECT_EQ(nullptr, SeenWord("MiniGameX")) << "no word to write";
  MiniGame321State countdown(&mGame);
  countdown.enter();  // and nothing breaks
  ASSERT_EQ("MiniGameHUD", Layer7()) << "a countdown without a HUD opens it";
  EXPECT_EQ(MiniGameHud_Frame("321Page"), HudFrame());
}

TEST_F(MiniGameStatesTest, AnOutroWithoutAWorldShowsTheLosePage) {
  // The HUD is opened by hand, as no tutorial or countdown has run before this outro.
  MiniGameHud_Open(mGame.Params());
  MiniGameOutroState outro(&mGame);
  outro.enter();
  EXPECT_EQ(MiniGameHud_Frame("LosePage"), HudFrame());
  EXPECT_EQ(MiniGameOutroState::kId, outro.checkTransitions(0));
}

TEST_F(MiniGameStatesTest, ARestartWorksUnderTheGamesNodeAndGivesThePathBack) {
  // SetUp left the path on the game's own node, where a switch would not show. Starting from the
  // parent makes both the change in enter() and the return in exit() visible.
  gConfigFile.setCurrentPath("Book.B");
  MiniGameRestartState restart(&mGame);
  restart.enter();
  EXPECT_EQ("Book.B.Game", gConfigFile.getCurrentPath());
  EXPECT_EQ(MiniGameRestartState::kId, restart.checkTransitions(0)) << "no new world yet";
  restart.exit();
  EXPECT_EQ("Book.B", gConfigFile.getCurrentPath());
}

TEST_F(MiniGameStatesTest, TheExitClosesTheHud) {
  MiniGameHud_Open(mGame.Params());
  ASSERT_EQ("MiniGameHUD", Layer7());
  MiniGameExitState leave(&mGame);
  leave.enter();
  // The HUD may take some frames to close after enter(); 30 frames allow it 510 ms.
  Frames(30);
  EXPECT_NE("MiniGameHUD", Layer7());
}

TEST_F(MiniGameStatesTest, PagesThatAreNotThereAreTracedAndNotPlayed) {
  // Capturing starts before the first attempt, so one captured text holds the traces of both.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(MiniGameHud_PlayPage("WinPage", "EndWinPage")) << "the layer's root has no pages";
  MiniGameHud_Open(mGame.Params());
  // HudScene defines Page1 but no Page7, so here the HUD is open and only the page is lacking.
  EXPECT_FALSE(MiniGameHud_PlayPage("Page7", "EndPage7"));
  std::string const said = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, said.find("lacks the page WinPage")) << said;
  EXPECT_NE(std::string::npos, said.find("lacks the page Page7")) << said;
}

}  // namespace
