// The berry catch game over the started engine: the round against the goal
// and the saved best, praises, the draw before and after the second half,
// shaking and falling, restores, restarts and refused launches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../Base/ChildInput.h"
#include "CatchTestKit.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchItemFactory.h"
#include "MiniGames/CatchObject/BerryCatch/BerryCatchScene.h"
#include "MiniGames/CatchObject/Item/CatchObjectClickableItem.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControl.h"

namespace {

// Runs the berry catch scene in a started engine, from a scene and a configuration built as
// strings, and steps it frame by frame. The fixture's Launch writes the configuration and opens
// the scene, and ToRunning ends the two pages that stand before a round. The tests then mostly
// change items by hand, such as moving a berry into the basket, and let Frames run the game's own
// update on them. Cues reach gCues through a static listener and the best is kept in the shared
// title archive, so the fixture sets up and clears both around each test.
typedef BerryCatchScene S;
typedef CatchObjectClickableItem Tree;

// Cue names in the order they were played. The list is emptied in SetUp and not by a retry, so a
// count covers every round of the test so far.
std::vector<std::string> gCues;
void Listen(std::string const& name, int) { gCues.push_back(name); }
int Heard(std::string const& name) { return static_cast<int>(std::count(gCues.begin(), gCues.end(), name)); }

// Gives each animation a start mark and an end mark two ticks later, with starts four ticks apart:
// "Effect=0,EndEffect=2,Fall=4,EndFall=6," and so on to "EndNormal=22,". The comma after the last
// mark matters to FrameList.
std::string Frames() {
  std::string text;
  int t = 0;
  for (char const* name : {"Effect", "Fall", "Caught", "Reset", "Disappear", "Normal"}) {
    text += std::string(name) + "=" + std::to_string(t) + ",";
    text += std::string("End") + name + "=" + std::to_string(t + 2) + ",";
    t += 4;
  }
  return text;
}

// The same marks as separate strings, twelve in all. The call below is to the free function;
// inside a test of the fixture, Frames with arguments advances the game instead.
std::vector<std::string> FrameList() {
  std::vector<std::string> list;
  std::string const all = Frames();
  // A piece is taken only when a comma follows it, so the closing comma is what brings
  // "EndNormal=22" into the list. The loop ends at the first search that finds none.
  for (std::size_t at = 0, comma; (comma = all.find(',', at)) != std::string::npos; at = comma + 1)
    list.push_back(all.substr(at, comma - at));
  return list;
}

// Every tree item hangs at y 20 and differs only in id and x, so a test can tell items apart by
// their hot point's x.
std::string TreeItem(char const* id, int x) {
  return CatchKit::Element("ISCatchObjectItemFrame", id,
                           "<Position>" + std::to_string(x) + ",20,0</Position><Visual>Fruit</Visual>");
}

// The tree of three berries and two worms over the basket's row; leaving
// out one of the ids named in skip makes a scene without it.
std::string Scene(std::string const& skip = "") {
  std::string children;
  // Compares the text, not the pointer. An empty skip equals no id, so the default scene keeps
  // everything.
  auto keep = [&](char const* id) { return skip != id; };
  if (keep("LettersWillAppearInThisLayer")) children += CatchKit::Element("XuiElement", "LettersWillAppearInThisLayer");
  children += CatchKit::Element("XuiElement", "EffectLayer");
  if (keep("Vehicle"))
    children += CatchKit::Element("ISCatchObjectVehicle", "Vehicle",
                                  "<Width>40</Width><Height>20</Height><Position>80,220,0</Position>"
                                  "<Visual>Basket</Visual>");
  if (keep("Blocker_Control"))
    children += CatchKit::Element("ISCatchObjectBlocker", "Blocker_Control", "<Width>480</Width><Height>272</Height>");
  // There is no Worm3, so the numbering of the worms breaks before Worm4. The frame of Worm4 is in
  // the scene but gets no item.
  children += TreeItem("Berry1", 10) + TreeItem("Berry2", 40) + TreeItem("Berry3", 150) + TreeItem("Worm1", 300) +
              TreeItem("Worm2", 340) + TreeItem("Worm4", 380);
  children += CatchKit::Element("XuiLabel", "Score") + CatchKit::Element("XuiLabel", "HighScore");
  return CatchKit::Element("ISBerryCatchScene", "Game", "<Width>480</Width><Height>272</Height>", children);
}

// Small numbers that the tests count on: a round of one second is four updates of 0.25, and three
// berries worth 1 each just reach the goal of 3. Rows in more win over these defaults, which is
// how a test can set the speed to 0.
std::vector<TitleConfig::Row> Config(std::vector<TitleConfig::Row> const& more = {}) {
  std::vector<TitleConfig::Row> rows = {
      {"CatchObject.Game.TotalTime", "float", "1"},
      {"CatchObject.Game.FirstHalfTime", "float", "0.5"},
      {"CatchObject.Game.Goal", "int", "3"},
      {"CatchObject.Game.HighScoreMin", "int", "3"},
      {"CatchObject.Game.DisappearLine", "float", "250"},
      {"CatchObject.Game.CleanBorder", "int", "100"},
      {"CatchObject.Game.ScreenBottom", "int", "0"},
      {"CatchObject.Game.ScreenTop", "int", "480"},
      {"CatchObject.Vehicle.JudgeWidth", "int", "40"},
      {"CatchObject.Vehicle.JudgeHeight", "int", "20"},
      {"CatchObject.Vehicle.Speed", "float", "600"},
      {"CatchObject.Vehicle.StartPosX", "int", "100"},
      {"CatchObject.Vehicle.StartPosY", "int", "230"},
      {"CatchObject.Sound.Sound2", "string", "Won"},
      {"CatchObject.Sound.Sound4", "string", "Lost"},
      {"CatchObject.Sound.Sound5", "string", "Best"},
      {"CatchObject.Sound.Sound7", "string", "Bonus"},
      {"CatchObject.ItemType.Berry.Score", "int", "1"},
      {"CatchObject.ItemType.Berry.SpeedFall", "vector2", "0 400"},
      {"CatchObject.ItemType.Berry.Width", "float", "20"},
      {"CatchObject.ItemType.Berry.Height", "float", "20"},
      {"CatchObject.ItemType.Berry.FlashTime", "float", "0.5"},
      {"CatchObject.ItemType.Worm.Score", "int", "-2"},
      {"CatchObject.ItemType.Worm.Width", "float", "20"},
      {"CatchObject.ItemType.Worm.Height", "float", "20"},
      {"CatchObject.ItemType.Berry.MinOnTree", "int", "1"},
      {"CatchObject.ItemType.Berry.RestoreCount", "int", "1"},
  };
  return CatchKit::Merged(rows, more);
}

// Three types drawn: berries and worms off the tree, and the time bonus.
std::vector<TitleConfig::Row> Draws() {
  // Equal weights give each type the same share of the draws. MinOnTree is -1 here against the 1
  // of Config, and the draw test then expects all three berries to shake, with none held back.
  return {{"CatchObject.ItemType.Count", "int", "3"},
          {"CatchObject.ItemType.Type1.BaseType", "string", "Clickable"},
          {"CatchObject.ItemType.Type1.Frequency", "float", "3"},
          {"CatchObject.ItemType.Type1.PreNameInXUI", "string", "Berry"},
          {"CatchObject.ItemType.Type2.BaseType", "string", "Clickable"},
          {"CatchObject.ItemType.Type2.Frequency", "float", "3"},
          {"CatchObject.ItemType.Type2.PreNameInXUI", "string", "Worm"},
          {"CatchObject.ItemType.Type3.BaseType", "string", "Normal"},
          {"CatchObject.ItemType.Type3.Frequency", "float", "3"},
          {"CatchObject.ItemType.Type3.Visual", "string", "Fruit"},
          {"CatchObject.ItemType.Type3.StartPosX", "int", "200"},
          {"CatchObject.ItemType.Type3.HotPointX", "int", "200"},
          {"CatchObject.ItemType.Worm.MinOnTree", "int", "-1"},
          {"CatchObject.ItemType.Berry.MinOnTree", "int", "-1"}};
}

class BerryCatchSceneTest : public CatchTest {
 protected:
  // The base class comes first because Start needs the engine. The listener goes in after Start
  // and after the list is cleared, so no cue from starting up is counted.
  void SetUp() override {
    CatchTest::SetUp();
    Start(CatchKit::Visual("Fruit", FrameList(), 20, 20) + CatchKit::Visual("Basket", {}, 40, 20));
    gCues.clear();
    CatchObjectSceneBase::sCueListener = Listen;
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
  }
  // Undoes SetUp in reverse. The listener is static and would otherwise stay in place after the
  // test, and a best left in the archive would show up in the next one.
  void TearDown() override {
    CatchObjectSceneBase::sCueListener = nullptr;
    *GetTitleArchiver()->data_of<ArchiveMess>() = ArchiveMess();
    CatchTest::TearDown();
  }
  // The rows always go to Data/G/berry.xml, while config is the path the game is told to read, so
  // a test can point it at a file that is not there. Three ticks bring a good launch to the
  // tutorial; with 0 the test sees the scene before its first tick.
  void Launch(std::vector<TitleConfig::Row> const& rows = Config(), std::string const& scene = Scene(),
              std::string const& config = "Data/G/berry.xml", int ticks = 3) {
    CatchKit::Write("Data/G/berry.xml", TitleConfig::Xml(rows));
    mScene = LaunchGame("Berry.xui", scene, config, "MiniGame1", ticks);
    mGame = S::FromHandle(mScene);
    ASSERT_NE(nullptr, mGame);
  }
  // Reports the end of a timeline directly, so that no test has to play a page's animation
  // through.
  void PageEnds() { Send(mScene, XM_TIMELINE_END); }
  // Two pages end before play begins. It holds after a launch and after a retry alike, since both
  // stand in the tutorial. A failed ASSERT leaves only this helper, not the test that called it.
  void ToRunning() {
    PageEnds();
    PageEnds();
    ASSERT_EQ(S::eGameState_Running, mGame->GetGameState());
  }
  // The tests send 7, after which the game is back in the tutorial with its counts fresh. They
  // check this with no frame in between, so the message has to be handled within Send.
  void StateMessage(int state) {
    IStage::ISMessageMiniGameState message{state};
    Send(mScene, IStage::XM_MINI_GAME_STATE_CHANGED, &message, sizeof(message));
  }
  // Null both when the scene has no such frame and when the frame got no item, as with Worm4,
  // since a dynamic_cast of null gives null.
  Tree* Item(std::string const& id) {
    CatchObjectItemFrame* frame = CatchObjectItemFrame::FromHandle(Xui::XuiFindChildAll(mScene, id.c_str(), nullptr));
    return frame ? dynamic_cast<Tree*>(frame->mItem) : nullptr;
  }
  // Into the basket's rectangle; caught on the next tick.
  void IntoBasket(Tree* item) { item->mHotPoint = CatchObjectItemBase::Vec3(95, 225, 0); }
  // The id must name a control that is in the scene, as the text is read straight from it.
  std::string Shown(char const* id) {
    return Xui::XuiControlFromHandle(Xui::XuiFindChildAll(mScene, id, nullptr))->Text;
  }
  // Counts tree items of one kind, 0 for berries and 1 for worms, that are in the given state. The
  // scene's list also holds elements that are no tree items; the factory answers null for those
  // and they are passed over.
  int InState(int kind, int state) {
    int n = 0;
    for (_XUIOBJ* e : mGame->mItems)
      if (Tree* t = BerryCatchItemFactory::TreeItem(e)) n += t->mTreeKind == kind && t->mState == state;
    return n;
  }
  // A reference into the archive, so each call reads what the game has saved by then. The fixture
  // resets it to a fresh archive before each test.
  static int& Best() { return GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_MiniGameRecord2]; }

  _XUIOBJ* mScene = nullptr;
  S* mGame = nullptr;
};

TEST_F(BerryCatchSceneTest, TheTreeIsBuiltFromTheNumberedFramesUpToTheFirstGap) {
  Launch();
  BerryCatchItemFactory* f = mGame->mBerryFactory;
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(3, f->mTotal[0]);
  EXPECT_EQ(2, f->mTotal[1]) << "Worm4 comes after a gap";
  EXPECT_EQ(3, f->mOnTree[0]);
  Tree* berry = Item("Berry2");
  ASSERT_NE(nullptr, berry);
  // Kind 5 is the Clickable base type, under the same number in the dump tool's listing.
  EXPECT_EQ(5, berry->mItemKind);
  EXPECT_FLOAT_EQ(40, berry->mHotPoint.x);
  EXPECT_FLOAT_EQ(0.5f, berry->mFlashTime);
  EXPECT_EQ(nullptr, Item("Worm4"));
  EXPECT_EQ(S::eGameState_Tutorial, mGame->GetGameState());
  EXPECT_EQ(1, Heard("2B_1_A_G2_Intro_Tutorial"));
  EXPECT_EQ("", Shown("HighScore")) << "no best before a berry is caught, whatever the minimum";
}

TEST_F(BerryCatchSceneTest, TheRoundIsWonOnlyAtTheGoalAndTheSavedBestIsAScoreMade) {
  Launch();
  // The mini-game's counter badge: each check counts one.
  ArchiveAchievement::CounterEntry& badge =
      GetTitleArchiver()->data_of<ArchiveAchievement>()->mCounters[IStage::eAchievement_MiniGame1];
  // The reference points into the archive itself, so the checks further down see what the game
  // counted. The count starts at 0 here so that the loss can be shown to leave it alone.
  badge = ArchiveAchievement::CounterEntry{0, 10, 0};
  ToRunning();
  EXPECT_EQ(0, mGame->mMusicId) << "the title has no music file: a failed start keeps no id";
  // Three quarters make 0.75 of the one second, so the round must still run; the fourth update
  // brings it to exactly 1.
  Frames(3, 0.25f);
  EXPECT_EQ(S::eGameState_Running, mGame->GetGameState());
  Frames(1, 0.25f);
  EXPECT_EQ(S::eGameState_ResultCue, mGame->GetGameState()) << "one second in four updates of a quarter";
  EXPECT_EQ(1, Heard("Lost"));
  EXPECT_EQ(0, Best()) << "the minimum of 3 was never scored";
  EXPECT_EQ("", Shown("HighScore")) << "and a first round lost with none shows no best";
  Frames(1);
  EXPECT_EQ(S::eGameState_Finished, mGame->GetGameState()) << "no cue of the game holds the result";
  EXPECT_EQ(1, Heard("2B_1_A_Game_PlayAgain"));
  EXPECT_EQ(0u, badge.count) << "a loss checks no badge";

  StateMessage(7);
  EXPECT_EQ(S::eGameState_Tutorial, mGame->GetGameState());
  ToRunning();
  ChildPressesAButton();  // the child plays the round
  // A frame of length 0 lets the game find the catch without using up the round. All three berries
  // are caught with the full second still left.
  for (char const* id : {"Berry1", "Berry2", "Berry3"}) {
    IntoBasket(Item(id));
    Frames(1, 0.0f);
  }
  EXPECT_EQ(3, mGame->mScore);
  EXPECT_EQ("3", Shown("HighScore")) << "the berries caught are the best";
  Frames(4, 0.25f);
  EXPECT_NE(S::eGameState_Running, mGame->GetGameState());
  EXPECT_EQ(1, Heard("Best")) << "3 equals the best shown: a best score";
  EXPECT_EQ(0, Heard("Won"));
  EXPECT_EQ(3, Best());
  // Several more frames pass after the win, and the badge must still stand at 1: the check belongs
  // to the win, not to each tick of the result.
  Frames(5);
  EXPECT_EQ(1u, badge.count) << "a win checks it once";
}

// The best kept and shown is what the won card counts: the berries, not the
// score a big berry raised and a worm lowered.
TEST_F(BerryCatchSceneTest, TheBestIsTheBerriesTheCardCountsNotTheScore) {
  Launch();
  ToRunning();
  ChildPressesAButton();
  // A berry worth more than the configured 1 counts as a bonus, apart from the plain berries. The
  // score therefore runs 1, 2, 6 and, after the worm, 4, while the card stays at Berry1 and
  // Berry2.
  Item("Berry3")->mScore = 4;
  for (char const* id : {"Berry1", "Berry2", "Berry3", "Worm1"}) {
    IntoBasket(Item(id));
    Frames(1, 0.0f);
  }
  ASSERT_EQ(4, mGame->mScore) << "1 + 1 + 4 - 2";
  EXPECT_EQ("2", Shown("HighScore"));
  Frames(4, 0.25f);
  ASSERT_NE(S::eGameState_Running, mGame->GetGameState());
  _XUIOBJ* card = Xui::XuiFindChildAll(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD), "CardCount", nullptr);
  ASSERT_NE(nullptr, card);
  EXPECT_EQ("2", Xui::XuiControlFromHandle(card)->Text);
  EXPECT_EQ(2, Best()) << "as the card counts";
  EXPECT_EQ("2", Shown("HighScore"));
  // Two separate measures meet here: the score of 4 passes the goal of 3, so the round is won,
  // while the best of 2 does not reach the minimum of 3, so the best-score cue stays silent.
  EXPECT_EQ(1, Heard("Won")) << "2 berries are below the file's minimum best of 3";
  EXPECT_EQ(0, Heard("Best"));
}

TEST_F(BerryCatchSceneTest, PraisesComeOnePerCatchAndSeeTheSumBeforeTheClamp) {
  Launch();
  ToRunning();
  // From 4, a berry of 12 jumps to 16 and passes 5, 10 and 15 in a single catch. Only the praise
  // for 5 may sound now; the others wait for later catches.
  mGame->mScore = 4;
  Item("Berry1")->mScore = 12;
  IntoBasket(Item("Berry1"));
  Frames(1, 0.0f);
  EXPECT_EQ(16, mGame->mScore);
  // The last two cues, in order: the praise comes before the ordinary catch cue.
  EXPECT_EQ((std::vector<std::string>{"2B_1_A_Game_CA05_Sorv", "2B_1_A_Game_CA"}),
            std::vector<std::string>(gCues.end() - 2, gCues.end()));
  EXPECT_EQ(0, Heard("2B_1_A_Game_CA10_Sorv"));
  // Each further catch plays one of the praises still owed: the score goes to 17 with the praise
  // for 10 and to 18 with the one for 15.
  for (char const* id : {"Berry2", "Berry3"}) {
    IntoBasket(Item(id));
    Frames(1, 0.0f);
  }
  EXPECT_EQ(1, Heard("2B_1_A_Game_CA10_Sorv"));
  EXPECT_EQ(1, Heard("2B_1_A_Game_CA15_Sorv"));
  // The bar is the game's own and shows the score; the result cards' count
  // is on the HUD and counts the berries, the 12-point one a bonus apart.
  _XUIOBJ* card = Xui::XuiFindChildAll(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD), "CardCount", nullptr);
  ASSERT_NE(nullptr, card);
  EXPECT_EQ("2", Xui::XuiControlFromHandle(card)->Text);
  EXPECT_EQ(1, mGame->mCard.bonuses);

  // A retry in the middle of a round, which must clear the score and the card's counts before the
  // worm is caught.
  StateMessage(7);
  ToRunning();
  // A worm at 0 leaves 0 on the HUD.
  IntoBasket(Item("Worm1"));
  Frames(1, 0.0f);
  EXPECT_EQ(0, mGame->mScore);
  EXPECT_EQ("0", Shown("Score"));
  EXPECT_EQ(1, mGame->mCard.costs) << "the worm, for the cards to name apart";
  EXPECT_EQ(0, mGame->mCard.things) << "a retry counts afresh";
  EXPECT_EQ(1, Heard("2B_1_A_Game_WA1"));
  // Within one tick the praise sees the sum unclamped: -3 + 7 is 4.
  mGame->mScore = -3;
  Item("Berry1")->mScore = 7;
  IntoBasket(Item("Berry1"));
  Frames(1, 0.0f);
  EXPECT_EQ(4, mGame->mScore);
  // The one heard is still that of the first round. A sum of 4 stays below 5, whereas raising -3
  // to 0 before adding 7 would give 7 and sound the praise a second time.
  EXPECT_EQ(1, Heard("2B_1_A_Game_CA05_Sorv"));
}

TEST_F(BerryCatchSceneTest, BeforeTheSecondHalfOnlyBerriesDropAndNormalsRedrawAfterItEachNormalSounds) {
  Launch(Config(Draws()));
  ToRunning();
  BerryCatchItemFactory* f = mGame->mBerryFactory;
  // Shaking an item only changes its state, so any growth of the list past this size is a newly
  // made Normal item.
  std::size_t const tree = mGame->mItems.size();
  // Calls the draw directly with no frames in between, so a berry that has started to shake stays
  // in that state and can be counted afterwards.
  for (int i = 0; i < 20; ++i) f->CreateOnce();
  EXPECT_EQ(0, InState(1, Tree::eAction_Effect)) << "no worm shakes";
  EXPECT_EQ(3, InState(0, Tree::eAction_Effect)) << "every berry does";
  EXPECT_EQ(tree, mGame->mItems.size()) << "no Normal item was made";
  EXPECT_EQ(0, Heard("Bonus"));
  // Starts the second half by hand, without waiting for the clock to pass 0.5.
  mGame->DoSpeedUp();
  for (int i = 0; i < 20; ++i) f->CreateOnce();
  int const normals = static_cast<int>(mGame->mItems.size() - tree);
  EXPECT_GT(normals, 0);
  EXPECT_EQ(normals, Heard("Bonus"));
  EXPECT_GT(InState(1, Tree::eAction_Effect), 0) << "worms drop in the second half";
}

TEST_F(BerryCatchSceneTest, ADrawThatCanOnlyRedrawEndsAndAnEmptyListMakesNothingFall) {
  // Normal is the only type, and before the second half a Normal draw is made again. Every attempt
  // gives the same answer, so the draw must give up by itself for this test to end.
  Launch(Config({{"CatchObject.ItemType.Count", "int", "1"},
                 {"CatchObject.ItemType.Type1.BaseType", "string", "Normal"},
                 {"CatchObject.ItemType.Type1.Frequency", "float", "5"}}));
  std::size_t const before = mGame->mItems.size();
  mGame->mBerryFactory->CreateOnce();
  EXPECT_EQ(before, mGame->mItems.size());
  std::list<_XUIOBJ*> empty;
  BerryCatchItemFactory lone;
  lone.Initial(mScene, &empty);
  // The counters claim two hanging berries while the list has none. The search must end
  // empty-handed and leave the count at 2, neither lowered for a berry that did not fall nor
  // raised for one that did not return.
  lone.mTotal[0] = lone.mOnTree[0] = 2;
  lone.MakeItemFall(0);
  lone.BerryRestoreOne(0);
  EXPECT_EQ(2, lone.mOnTree[0]);
}

TEST_F(BerryCatchSceneTest, AShakenBerryFallsAfterItsFlashTimeAndIsMissedBelowTheLine) {
  // Long enough that the round cannot end while the berry shakes and falls. These rows also give
  // no type count, so the only berry to drop is the one the test asks for.
  Launch(Config({{"CatchObject.Game.TotalTime", "float", "60"}}));
  ToRunning();
  mGame->mBerryFactory->MakeItemFall(0);
  ASSERT_EQ(1, InState(0, Tree::eAction_Effect));
  Frames(1, 0.25f);  // the shake timer starts
  Frames(1, 0.25f);
  EXPECT_EQ(1, InState(0, Tree::eAction_Effect));
  Frames(1, 0.25f);
  ASSERT_EQ(1, InState(0, Tree::eAction_Fall)) << "half a second after it began";
  EXPECT_TRUE(mGame->mFlashTimers.empty());
  // The line at 250 is 230 below the tree, which a fall of 400 a second covers in about 0.58
  // seconds, so one second is enough. Berries hang at x 10, 40 and 150, clear of the basket around
  // 100, so it does not matter which one was picked.
  Frames(60, 1.0f / 60);
  EXPECT_EQ(1, Heard("2B_1_A_Game_WA2")) << "below the line: a missed berry";
  EXPECT_EQ(S::eGameState_Running, mGame->GetGameState());
}

// Wherever the draw starts in the scene's list (worms and effects among the
// berries), the one berry that hangs starts to shake and the one hidden
// comes back: no draw is lost while the tree has what it asks for.
TEST_F(BerryCatchSceneTest, TheOneBerryThatHangsFallsAndTheOneHiddenComesBackWhereverTheDrawStarts) {
  Launch();
  ToRunning();
  BerryCatchItemFactory* f = mGame->mBerryFactory;
  int const n = static_cast<int>(mGame->mItems.size());
  ASSERT_GT(n, 3);
  // Four seeds for each entry in the list, so that the search begins at many different places.
  for (int seed = 1; seed <= 4 * n; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (char const* id : {"Berry1", "Berry2", "Berry3"}) Item(id)->DoAction(Tree::eAction_Reset);
    // Two berries are marked as caught, which leaves Berry3 as the only one that can fall. The
    // factory's counter is separate from the items and has to be set to match, here to 1.
    Item("Berry1")->mCatched = Item("Berry2")->mCatched = 1;
    f->mOnTree[0] = 1;
    tMath::iRandomSeed(seed);
    f->MakeItemFall(0);
    EXPECT_EQ(Tree::eAction_Effect, Item("Berry3")->mState);
    // Now Berry3 is the hidden one, so the counter says 2 of 3 and the restore has exactly one
    // berry to find.
    Item("Berry3")->DoAction(Tree::eAction_Vanish);
    f->mOnTree[0] = 2;
    f->BerryRestoreOne(0);
    EXPECT_EQ(Tree::eAction_Reset, Item("Berry3")->mState);
    EXPECT_EQ(3, f->mOnTree[0]);
  }
}

TEST_F(BerryCatchSceneTest, ARestoreBringsBackAtMostItsCountOfHiddenBerries) {
  Launch();
  ToRunning();
  BerryCatchItemFactory* f = mGame->mBerryFactory;
  for (char const* id : {"Berry1", "Berry2", "Berry3"}) Item(id)->DoAction(Tree::eAction_Vanish);
  // Hiding the berries by hand does not pass through the factory, so its counter is brought down
  // to match.
  f->mOnTree[0] = 0;
  f->BerryRestore(f->mRestoreCount[0], 0);
  // An upper bound: the configured restore count is 1, and a restore may also bring back none. The
  // next check ties the counter to what really came back.
  EXPECT_LE(InState(0, Tree::eAction_Reset), 1);
  EXPECT_EQ(f->mOnTree[0], InState(0, Tree::eAction_Reset));
  // Asks for far more than the three berries there are, and the counter must stop at the total.
  f->BerryRestore(10, 0);
  EXPECT_EQ(3, f->mOnTree[0]) << "never more than the tree holds";
  EXPECT_LE(InState(0, Tree::eAction_Reset), 3);
}

TEST_F(BerryCatchSceneTest, RestartsInMidGameCountEveryTreeItemAgain) {
  Launch();
  BerryCatchItemFactory* f = mGame->mBerryFactory;
  for (int round = 0; round < 2; ++round) {
    ToRunning();
    f->MakeItemFall(0);
    f->MakeItemFall(0);
    // 0.75 seconds is past the flash time of 0.5 but within the one-second round, so a berry has
    // left the tree and the restart still comes in mid-game.
    Frames(3, 0.25f);
    ASSERT_LT(f->mOnTree[0], 3);
    StateMessage(7);
    // Checked in both rounds, because a recount that added to the old numbers would only show as
    // too high a value after a restart.
    EXPECT_EQ(3, f->mOnTree[0]) << round;
    EXPECT_EQ(2, f->mOnTree[1]) << round;
    EXPECT_EQ(3, InState(0, Tree::eAction_Reset)) << round;
  }
  ToRunning();
  f->MakeItemFall(0);
  EXPECT_EQ(1, InState(0, Tree::eAction_Effect)) << "the tree still drops";
}

TEST_F(BerryCatchSceneTest, ALaunchWithoutWhatTheGameNeedsLeavesOnItsFirstTick) {
  // The default for rows lets the cases that only leave out an element or change the path stop
  // after the reason.
  struct Case {
    std::string skip, config, reason;
    std::vector<TitleConfig::Row> rows = {};
  } const cases[] = {
      {"", "", "ConfigFilePath"},
      {"", "Data/G/missing.xml", "does not load"},
      {"", "../outside.xml", "outside"},
      {"Vehicle", "Data/G/berry.xml", "\"Vehicle\""},
      {"Blocker_Control", "Data/G/berry.xml", "\"Blocker_Control\""},
      {"LettersWillAppearInThisLayer", "Data/G/berry.xml", "\"LettersWillAppearInThisLayer\""},
      // A basket that cannot move catches nothing.
      {"",
       "Data/G/berry.xml",
       "\"CatchObject.Vehicle.Speed\" is 0: the catcher's speed must be above 0",
       {{"CatchObject.Vehicle.Speed", "float", "0"}}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reason);
    // With no ticks the refusal can be read before the game has had a chance to leave. It must be
    // known from the launch itself, not found out later.
    Launch(Config(c.rows), Scene(c.skip), c.config, 0);
    EXPECT_NE(std::string::npos, mGame->Refusal().find(c.reason)) << mGame->Refusal();
    ASSERT_NE(nullptr, ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)) << "the HUD opened with the parameters";
    // A single frame of length 0 is all the game needs to leave and give the HUD back.
    Frames(1, 0.0f);
    EXPECT_EQ(S::eGameState_Idle, mGame->GetGameState()) << "never entered";
    EXPECT_EQ(HudScene::kNoLayer, mGame->mHudLayer) << "the HUD goes back";
    // Not even the intro cue may sound, as a refused game never reaches the tutorial.
    EXPECT_TRUE(gCues.empty());
  }
}

}  // namespace
