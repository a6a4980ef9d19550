// The standard mini-game states over the started engine, with a HUD scene
// file whose timeline holds the pages.
#include <gtest/gtest.h>

#include <string>

#include "../../UserArchive/TitleConfig.h"
#include "../../AudioSystem/SoundTestSupport.h"
#include "../../Base/ScopedTempFolder.h"
#include "AudioSystem/WembSoundInterface.h"
#include "BaseFramework/FSMMachine.h"
#include "ChildInput.h"
#include "ClassRowsKept.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XBaseGameWorld.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageContext.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGame321State.h"
#include "MiniGames/Base/MiniGameCutSceneState.h"
#include "MiniGames/Base/MiniGameExitState.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameOutroState.h"
#include "MiniGames/Base/MiniGameRestartState.h"
#include "MiniGames/Base/MiniGameState.h"
#include "MiniGames/Base/MiniGameTutorialState.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/XuiElementFunctions.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// A game without a world that runs on the standard states.
class StatesGame : public IMiniGameBase {
 public:
  using IMiniGameBase::IMiniGameBase;
  int enter() override { return 0; }
  int exit() override { return 0; }
  int isMiniGameOver() override { return 0; }
  int render(XUIMessageRender*) override { return 0; }
  int update(float) override { return 0; }
};

// A world whose ends the test sets, counting its frames.
class TestWorld : public XBaseGameWorld {
 public:
  // Counts calls and ignores the time passed, so a test can tell exactly how often a state ran the
  // world.
  void update(float) override { ++mUpdates; }
  int isPlayerArrive() override { return mArrive; }
  int isWinTheGame() override { return mWin; }
  int isTimeUp() override { return mTimeUp; }
  int mArrive = 0, mWin = 0, mTimeUp = 0, mUpdates = 0;
};

// A world game: its world, and a fresh one on each restart.
class WorldGame : public StatesGame {
 public:
  using StatesGame::StatesGame;
  XBaseGameWorld* getWorld() override { return mWorld.get(); }
  // The new world is made before reset() destroys the old one, so the two never share an address
  // and a test can tell them apart by pointer. A pointer taken from world() earlier dangles
  // afterwards.
  XBaseGameWorld* createNewWorld() override {
    mWorld.reset(new TestWorld);
    return mWorld.get();
  }
  TestWorld* world() { return mWorld.get(); }
  std::unique_ptr<TestWorld> mWorld{new TestWorld};
};

// The pages one after the other, each with a stop at its end.
std::string HudScene() {
  std::string frames;
  int at = 0;
  // Pages start 20 frames apart and stop 10 after their start: TutorialPage runs 0 to 10, 321Page
  // 20 to 30, and so on to Page0 at 100 to 110. The gap keeps a page that ran past its stop from
  // being taken for the next one.
  for (char const* page : {"TutorialPage", "321Page", "HudPage", "WinPage", "LosePage", "Page0"}) {
    frames += std::string("<NamedFrame><Name>") + page + "</Name><Time>" + std::to_string(at) +
              "</Time><Command>play</Command></NamedFrame><NamedFrame><Name>End" + page + "</Name><Time>" +
              std::to_string(at + 10) + "</Time><Command>stop</Command></NamedFrame>";
    at += 20;
  }
  // The one animated property holds still at 1. Its last key at 130 carries the timeline beyond
  // the final stop at 110.
  return "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>MiniGameHUD</Id><Width>480</Width><Height>272"
         "</Height></Properties><XuiElement><Properties><Id>Pad</Id></Properties></XuiElement><Timelines>"
         "<NamedFrames>" +
         frames +
         "</NamedFrames><Timeline><Id>Pad</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1"
         "</Prop></KeyFrame><KeyFrame><Time>130</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines></XuiScene>"
         "</XuiCanvas>";
}

// Starts the engine for each test over a temporary title with one book, B, and one game node,
// Book.B.Game. The tests then drive the states by hand, calling enter, update, checkTransitions
// and exit themselves, while Frames() moves only the engine and with it the HUD's timeline.
class MiniGameStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // write() makes the file and gives its path for the tone. Five seconds far outlast the short
    // pages played here, so music found silent was stopped and did not just run out.
    SoundTest::WriteTone(mTitle.write("Data/Sound/tune.wav", ""), 5.0);
    mTitle.write("Data/Sound/list.xml",
                 R"(<SFXList><SFXNode SFXName="tune"><SFXSample FileName="tune.wav"/></SFXNode></SFXList>)");
    mTitle.write("Data/Xui/Skin/Default.xui",
                 "<XuiCanvas version=\"000c\"><Properties><Id>Skin</Id></Properties></XuiCanvas>");
    mTitle.write("Data/Xui/Hud.xui",
                 "<XuiCanvas version=\"000c\"><XuiScene><Properties><Id>H</Id></Properties>"
                 "</XuiScene></XuiCanvas>");
    mTitle.write("Data/B/Hud/MiniGameHUD.xui", HudScene());
    // The game's LoadingTime of 2.0 is the delay the tutorial tests count down, and BGM names the
    // tune in the list written above.
    mConfig.reset(new TitleConfig({{"Root.StartBook", "string", "B"},
                                   {"Root.UIBasePath", "string", "Data\\Xui\\"},
                                   {"Root.XuiDefaultSkin", "string", "Skin\\Default.xui"},
                                   {"Root.HUD", "string", "Hud.xui"},
                                   {"Book.B.BasePath", "string", "Data\\B\\"},
                                   {"Book.B.SoundPath", "string", mTitle.path() + "/Data/Sound/"},
                                   {"Book.B.SoundList", "string", mTitle.path() + "/Data/Sound/list.xml"},
                                   {"Book.B.Game.LoadingTime", "float", "2.0"},
                                   {"Book.B.Game.BGM", "string", "tune"}}));
    std::string error;
    // The mixer and the configuration must stand before the engine starts, and the book must be
    // named before its second start step.
    ASSERT_TRUE(ZuliHost::AudioMixer::Get().Open("", error)) << error;
    ASSERT_EQ(0, ISCore_Init_Context(nullptr));
    ISCore_SetBookName("B");
    ASSERT_GE(ISCore_Init_Storyloom(nullptr), 0);
    // About one second of frames (60 of 17 ms) for the engine to finish starting before a test
    // looks at its layers.
    Frames(60);
    // The game's own node, where LoadingTime and BGM lie. The restart tests move away from it on
    // purpose.
    gConfigFile.setCurrentPath("Book.B.Game");
  }
  // Undone in the reverse order of the start: the engine goes while its mixer and configuration
  // are still there.
  void TearDown() override {
    ISCore_Uninit();
    ZuliHost::AudioMixer::Get().Close();
    mConfig.reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ISCore_RunFrame(17);
  }
  // The id of layer 7's scene: the layer's own root until a HUD opens.
  static std::string Layer7() {
    char const* id = nullptr;
    if (_XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)) XuiElementGetId(scene, &id);
    return id ? id : "";
  }
  // Asks for the timeline anew on every call, so it follows a HUD opened since the last one.
  static int HudFrame() { return MiniGameHud_CurrentFrame(MiniGameHud_Timeline()); }
  // Frames until the HUD's timeline stops (at most two seconds).
  static void UntilStopped() {
    // A page of 10 frames takes about 170 ms, so 120 steps of 17 ms are ample. Running out of
    // steps is no failure here; callers check where the timeline stands.
    for (int i = 0; i < 120 && !XUITimeline_IsStopped(MiniGameHud_Timeline()); ++i) Frames(1);
  }
  static bool MusicPlays() { return WembSound::sndIsCurrentMusicFinished() == 0; }
  static std::uint32_t Achievements() {
    return GetTitleArchiver()->data_of<ArchiveAchievement>()->mCounters[IStage::eAchievement_MiniGame2].count;
  }
  // Has a side effect: the game's name stays set in the context, and the tutorial's seen word is
  // looked up by it. The result is null for a name without a slot digit.
  static int* SeenWord(char const* id) {
    IStage::g_pIStageContext->m_sMiniGameName = id;
    return MiniGameTutorialSeenWord();
  }

  ClassRowsKept mRows;
  ScopedTempFolder mDevice;
  // Held as a member so that the device folder is configured while the fixture is built, before
  // SetUp starts the engine. It must stay below mDevice, whose path it uses.
  bool const mConfigured = ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1);
  ScopedTempFolder mTitle{true};
  std::unique_ptr<TitleConfig> mConfig;
  // Must stay above the two games, which are built from it. The node is the same one the
  // configuration holds the game's values under.
  MiniGameParams const mParams = [] {
    MiniGameParams p;
    p.hud.path = "Data/B/Hud/";
    p.hud.scene = "MiniGameHUD.xui";
    p.node = "Book.B.Game";
    return p;
  }();
  StatesGame mGame{mParams};
  WorldGame mWorldGame{mParams};
};

// The card covers the field from the game's first frame: the HUD opens and
// its tutorial page plays as the state is entered; the loading time only
// holds the countdown back.
TEST_F(MiniGameStatesTest, TheFirstTutorialOpensTheHudAtOnceAndItsDelayOnlyHoldsTheCountdown) {
  MiniGameTutorialState tutorial(&mGame);
  tutorial.enter();
  ASSERT_EQ("MiniGameHUD", Layer7());
  // No engine frame has run since enter(), so the page is in place at once and not after the
  // loading time.
  EXPECT_EQ(MiniGameHud_Frame("TutorialPage"), HudFrame());
  XUITimeline const* timeline = MiniGameHud_Timeline();
  ASSERT_NE(nullptr, timeline);
  EXPECT_FALSE(XUITimeline_IsStopped(timeline)) << "the page plays";
  EXPECT_EQ(MiniGameTutorialState::kId, tutorial.checkTransitions(0)) << "a game without a world stays";
}

// Two things hold the countdown back, the page and the delay, and each is shown to be enough by
// itself: first the page still plays, then it has stopped with the delay still left.
TEST_F(MiniGameStatesTest, AWorldTutorialLeavesForTheCountdownOnceItsDelayAndItsPageHaveRun) {
  MiniGameTutorialState tutorial(&mWorldGame);
  tutorial.enter();
  ASSERT_EQ("MiniGameHUD", Layer7());
  EXPECT_EQ(MiniGameTutorialState::kId, tutorial.checkTransitions(0)) << "the page still plays";
  // Runs engine frames only. The tutorial's update() is not called, so none of the 2 s delay is
  // used up yet.
  UntilStopped();
  EXPECT_EQ(MiniGameHud_Frame("EndTutorialPage"), HudFrame());
  // Three half seconds leave 1.5, 1.0 and 0.5 s of the 2.0.
  for (int i = 0; i < 3; ++i) {
    tutorial.update(0.5f);
    EXPECT_EQ(MiniGameTutorialState::kId, tutorial.checkTransitions(0)) << "still " << 1.5f - 0.5f * i << " s";
  }
  tutorial.update(0.5f);
  // A little past the full 2 s, so the test does not depend on what happens at exactly zero.
  tutorial.update(0.01f);
  EXPECT_EQ(MiniGame321State::kId, tutorial.checkTransitions(0));
}

// The countdown's page stopped at a frame around its end: it leaves at the
// end frame and past it, never before.
TEST_F(MiniGameStatesTest, TheCountdownLeavesWhenItsPageStoppedAtOrPastItsEnd) {
  MiniGameHud_Open(mParams.hud);
  MiniGame321State countdown(&mWorldGame);
  countdown.enter();
  EXPECT_EQ(MiniGame321State::kId, countdown.checkTransitions(0)) << "the page plays";
  UntilStopped();
  XUITimeline* timeline = MiniGameHud_Timeline();
  ASSERT_TRUE(XUITimeline_IsStopped(timeline));
  int const end = MiniGameHud_Frame("End321Page");
  for (int const offset : {-1, 0, 1}) {
    SCOPED_TRACE(offset);
    // The timeline keeps milliseconds and 60 frames a second are 0.06 a millisecond; the 0.5
    // rounds to the nearest. For an end at 30, frames 29, 30 and 31 become 483, 500 and 517 ms.
    // Writing the time leaves the timeline stopped, so only its position differs between the
    // three.
    timeline->mTime = static_cast<int>((end + offset) / 0.06f + 0.5f);
    ASSERT_EQ(end + offset, HudFrame());
    EXPECT_EQ(offset < 0 ? MiniGame321State::kId : MiniGameState::kId, countdown.checkTransitions(0));
  }
}

// How play ends and what the outro makes of it: a run that arrives earns the
// badge, won or not, when the child played it; one left alone earns nothing,
// though its runner drove on to the finish by itself.
TEST_F(MiniGameStatesTest, PlayEndsOnArrivalOrTimeUpAndTheOutroCountsOnlyAnArrivalPlayed) {
  struct Case {
    char const* what;
    int arrive, win, timeUp;
    bool played;
    char const* page;
    std::uint32_t achievements;
  };
  // The name ties the run to MiniGame2's achievement, the counter Achievements() reads.
  IStage::g_pIStageContext->m_sMiniGameName = "MiniGame2";
  MiniGameHud_Open(mParams.hud);
  for (Case const& c :
       {Case{"won", 1, 1, 0, true, "WinPage", 1}, Case{"arrived, not won", 1, 0, 0, true, "LosePage", 1},
        Case{"time up", 0, 0, 1, true, "LosePage", 0}, Case{"won, left alone", 1, 1, 0, false, "WinPage", 0},
        Case{"arrived, left alone", 1, 0, 0, false, "LosePage", 0}}) {
    SCOPED_TRACE(c.what);
    ArchiveAchievement& achievements = *GetTitleArchiver()->data_of<ArchiveAchievement>();
    // Each case counts from a fresh archive, so a badge earned in one does not show in the next.
    achievements = ArchiveAchievement();
    achievements.initialCounterType(IStage::eAchievement_MiniGame2, 5);
    TestWorld& world = *mWorldGame.world();
    // One world serves all cases; an end left set by the last one would finish play before its
    // first frame.
    world.mArrive = world.mWin = world.mTimeUp = 0;
    // A round once played stays played until another begins. Going through the countdown and play
    // afresh keeps the press of the first three cases from earning the last two a badge.
    MiniGame321State(&mWorldGame).enter();
    MiniGameState play(&mWorldGame);
    play.enter();
    // Pressed after play is entered and before the outro, which is where it is decided whether the
    // arrival counts.
    if (c.played) ChildPressesAButton();
    play.update(0.1f);
    EXPECT_EQ(1, world.mUpdates) << "the world runs in play";
    EXPECT_EQ(MiniGameState::kId, play.checkTransitions(0));
    world.mArrive = c.arrive;
    world.mWin = c.win;
    world.mTimeUp = c.timeUp;
    EXPECT_EQ(MiniGameOutroState::kId, play.checkTransitions(0));
    play.exit();
    // The page follows the win alone and the badge follows arrival and input: an arrival without a
    // win shows LosePage and still counts 1, while a win left alone shows WinPage and counts 0.
    MiniGameOutroState outro(&mWorldGame);
    outro.enter();
    EXPECT_EQ(MiniGameHud_Frame(c.page), HudFrame());
    EXPECT_EQ(c.achievements, Achievements());
    world.mUpdates = 0;
  }
}

// Play is left twice, once for a cut scene and once for the outro. The same exit() keeps the music
// the first time and stops it the second, so checkTransitions() has to come before it, as it does
// here.
TEST_F(MiniGameStatesTest, ACutSceneKeepsTheMusicAndTheWorldRunningAndTheOutroStopsIt) {
  MiniGameHud_Open(mParams.hud);
  TestWorld& world = *mWorldGame.world();
  MiniGameState play(&mWorldGame);
  play.enter();
  ASSERT_TRUE(MusicPlays()) << "\"BGM\" starts with play";
  // Kept to tell music that went on from the same tune started again.
  WembSound::SFXInstID const music = WembSound::sndGetMusicHandle();
  world.TriggerCutScene(1);
  EXPECT_EQ(MiniGameCutSceneState::kId, play.checkTransitions(0));
  play.exit();
  MiniGameCutSceneState cut(&mWorldGame);
  cut.enter();
  // Cut scenes count from 1 and their pages from 0, so cut scene 1 plays Page0.
  EXPECT_EQ(MiniGameHud_Frame("Page0"), HudFrame()) << "the first cut scene";
  // If the request stayed set, play would leave for the cut scene again as soon as it came back.
  // The number of the current one remains.
  EXPECT_EQ(0, world.isNeedCutScene()) << "the request is taken";
  EXPECT_EQ(1, world.getCurrentCutScene());
  cut.update(0.1f);
  // Play was never updated in this test, so the one update is the cut scene's.
  EXPECT_EQ(1, world.mUpdates);
  EXPECT_TRUE(MusicPlays());
  UntilStopped();
  EXPECT_EQ(MiniGameState::kId, cut.checkTransitions(0));
  play.enter();
  EXPECT_EQ(music, WembSound::sndGetMusicHandle()) << "not started again";
  world.mArrive = 1;
  EXPECT_EQ(MiniGameOutroState::kId, play.checkTransitions(0));
  play.exit();
  EXPECT_FALSE(MusicPlays());
}

TEST_F(MiniGameStatesTest, ARestartMakesAWorldUnderTheGamesNodeAndReturnsToTheTutorial) {
  // Stands outside the game's node, so the test can see the restart give back the path it found
  // and not the game's own.
  gConfigFile.setCurrentPath("Book.B");
  // Only compared below, never followed: the restart destroys this world.
  TestWorld const* before = mWorldGame.world();
  MiniGameRestartState restart(&mWorldGame);
  restart.enter();
  EXPECT_NE(before, mWorldGame.world());
  EXPECT_EQ(MiniGameTutorialState::kId, restart.checkTransitions(0));
  restart.exit();
  EXPECT_EQ("Book.B", gConfigFile.getCurrentPath());
}

TEST_F(MiniGameStatesTest, TheCountdownMarksItsSlotOnlyWhenUnseenAndOnlyForASlotDigit) {
  struct Case {
    char const* id;
    int before;
    int after;
  };
  // An unseen 0 becomes 1, while a word already set, here 5, is left as it is and not put back to
  // 1.
  for (Case const& c : {Case{"MiniGame2", 0, 1}, Case{"MiniGame3", 5, 5}, Case{"MiniGame1", 0, 1}}) {
    SCOPED_TRACE(c.id);
    *SeenWord(c.id) = c.before;
    MiniGame321State countdown(&mGame);
    countdown.enter();
    EXPECT_EQ(c.after, *SeenWord(c.id));
  }
  // The call also leaves MiniGameX as the current name, so the countdown below runs without a word
  // to mark.
  EXPECT_EQ(nullptr, SeenWord("MiniGameX")) << "no word to write";
  MiniGame321State countdown(&mGame);
  countdown.enter();  // and nothing breaks
  // The test itself never opened a HUD, so the one on the layer came from a countdown.
  ASSERT_EQ("MiniGameHUD", Layer7()) << "a countdown without a HUD opens it";
  EXPECT_EQ(MiniGameHud_Frame("321Page"), HudFrame());
}

// With no world to ask about a win the outro falls back to LosePage, and it stays in its own
// state.
TEST_F(MiniGameStatesTest, AnOutroWithoutAWorldShowsTheLosePage) {
  MiniGameHud_Open(mGame.Params().hud);
  MiniGameOutroState outro(&mGame);
  outro.enter();
  EXPECT_EQ(MiniGameHud_Frame("LosePage"), HudFrame());
  EXPECT_EQ(MiniGameOutroState::kId, outro.checkTransitions(0));
}

TEST_F(MiniGameStatesTest, ARestartWorksUnderTheGamesNodeAndGivesThePathBack) {
  gConfigFile.setCurrentPath("Book.B");
  MiniGameRestartState restart(&mGame);
  restart.enter();
  // Between enter() and exit() the path is the node from the game's parameters, so a new world
  // would read its values there.
  EXPECT_EQ("Book.B.Game", gConfigFile.getCurrentPath());
  EXPECT_EQ(MiniGameRestartState::kId, restart.checkTransitions(0)) << "no new world yet";
  restart.exit();
  EXPECT_EQ("Book.B", gConfigFile.getCurrentPath());
}

TEST_F(MiniGameStatesTest, TheExitClosesTheHud) {
  MiniGameHud_Open(mGame.Params().hud);
  ASSERT_EQ("MiniGameHUD", Layer7());
  MiniGameExitState leave(&mGame);
  leave.enter();
  // Half a second of frames for the closing to take effect on the layer.
  Frames(30);
  EXPECT_NE("MiniGameHUD", Layer7());
}

TEST_F(MiniGameStatesTest, PagesThatAreNotThereAreTracedAndNotPlayed) {
  // The missing pages are reported on standard output, so capturing starts before the first
  // attempt.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(MiniGameHud_PlayPage("WinPage", "EndWinPage")) << "the layer's root has no pages";
  MiniGameHud_Open(mGame.Params().hud);
  // The HUD is open now, but of the numbered pages its scene has only Page0. A missing page gives
  // false and a message in both cases, with a HUD or without.
  EXPECT_FALSE(MiniGameHud_PlayPage("Page7", "EndPage7"));
  std::string const said = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, said.find("lacks the page WinPage")) << said;
  EXPECT_NE(std::string::npos, said.find("lacks the page Page7")) << said;
}

}  // namespace
