// The penguin catch game over the started engine: the vehicle's boxes over
// ticks (got in, caught, missed), misses below the line with their
// splashes, the catch cues, the HUD texts and the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CatchTestKit.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "MiniGames/CatchObject/PenguinCatch/PenguinCatchScene.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/XuiElementFunctions.h"

namespace {

typedef PenguinCatchScene S;
typedef CatchObjectItemBase::Vec3 Vec3;

// The turnstile tests have a list and a listener of the same names. The unnamed namespace keeps
// the two apart when both files are linked into one program.
std::vector<std::string> gCues;
void Listen(std::string const& name, int) { gCues.push_back(name); }
int Heard(std::string const& name) { return static_cast<int>(std::count(gCues.begin(), gCues.end(), name)); }

// The boat's 40 x 20 box at (180, 190) is centred on (200, 200), the start position in the config.
// Its child element is the place where items that got in are hung, so they are drawn with the
// boat.
std::string Scene() {
  return CatchKit::Element(
      "ISPenguinCatchScene", "Game", "<Width>480</Width><Height>272</Height>",
      CatchKit::Element("XuiElement", "LowerLayerAnimationWillApearHear") +
          CatchKit::Element("XuiElement", "LettersWillAppearInThisLayer") +
          CatchKit::Element("ISCatchObjectVehicle", "Vehicle",
                            "<Width>40</Width><Height>20</Height><Position>180,190,0</Position><Visual>Boat</Visual>",
                            CatchKit::Element("XuiElement", "PlaceHolderForItemInVehicle")) +
          CatchKit::Element("ISCatchObjectBlocker", "Blocker_VehicleControl",
                            "<Width>480</Width><Height>272</Height>"));
}

// The boat's hot point is (200, 200): its opening spans x 180..220 and
// y 190..200, its inside x 180..220 and y 200..205 with walls and floor 4
// thick, and the no-catch zone lies left of it.
std::vector<TitleConfig::Row> Config() {
  // The boxes are offsets from the hot point: CheckNoCatch, for one, covers x 140 to 160 and y 200
  // to 230 at the start. The opening ends at y 200 where the inside begins, so an item 10 px high
  // can touch both in one tick.
  return {{"CatchObject.Game.TotalTime", "float", "30"},
          {"CatchObject.Game.Goal", "int", "2"},
          {"CatchObject.Game.DisappearLine", "float", "260"},
          {"CatchObject.Game.CleanBorder", "int", "100"},
          {"CatchObject.Game.ScreenBottom", "int", "0"},
          {"CatchObject.Game.ScreenTop", "int", "480"},
          {"CatchObject.Vehicle.StartPosX", "int", "200"},
          {"CatchObject.Vehicle.StartPosY", "int", "200"},
          {"CatchObject.Vehicle.Speed", "float", "100"},
          {"CatchObject.Vehicle.CheckGetInAA", "vector2", "-20 -10"},
          {"CatchObject.Vehicle.CheckGetInBB", "vector2", "20 0"},
          {"CatchObject.Vehicle.CheckGetCatchedAA", "vector2", "-20 0"},
          {"CatchObject.Vehicle.CheckGetCatchedBB", "vector2", "20 5"},
          {"CatchObject.Vehicle.CheckNoCatchAA", "vector2", "-60 0"},
          {"CatchObject.Vehicle.CheckNoCatchBB", "vector2", "-40 30"},
          {"CatchObject.Vehicle.Border", "float", "4"},
          {"CatchObject.ItemType.Penguin.Visual", "string", "Penguin"},
          {"CatchObject.ItemType.MissEffect.Visual", "string", "Splash"},
          {"CatchObject.ItemType.MissEffect1.Visual", "string", "BigSplash"},
          {"CatchObject.ItemType.CatchEffect.Visual", "string", "Star"}};
}

class PenguinCatchSceneTest : public CatchTest {
 protected:
  void SetUp() override {
    CatchTest::SetUp();
    // A caught penguin plays its catch long enough to be seen riding.
    std::string visuals =
        CatchKit::Visual("Boat", {}, 40, 20) +
        CatchKit::Visual("Penguin", {"Caught=0", "EndCaught=50", "Disappear=51", "EndDisappear=55"}, 10, 10);
    // The effects share one short visual layout but keep separate names, which lets the miss test
    // tell by the Visual which splash was made.
    for (char const* v : {"Splash", "BigSplash", "Star"})
      visuals += CatchKit::Visual(v, {"Caught=0", "EndCaught=2", "Disappear=3", "EndDisappear=5"}, 10, 10);
    Start(visuals);
    gCues.clear();
    // Set before the launch, so cues of the stages before play are in the list too. Tests that
    // count a cue which could repeat clear the list first.
    CatchObjectSceneBase::sCueListener = Listen;
    CatchKit::Write("Data/G/penguin.xml", TitleConfig::Xml(Config()));
    mScene = LaunchGame("Penguin.xui", Scene(), "Data/G/penguin.xml", "MiniGame2");
    mGame = S::FromHandle(mScene);
    ASSERT_NE(nullptr, mGame);
    ASSERT_NE(nullptr, mGame->mVehicle);
    // The first timeline end finishes the tutorial and the second the countdown, so each test
    // starts in a running round.
    Send(mScene, XM_TIMELINE_END);
    Send(mScene, XM_TIMELINE_END);
    ASSERT_EQ(S::eGameState_Running, mGame->GetGameState());
  }
  void TearDown() override {
    CatchObjectSceneBase::sCueListener = nullptr;
    CatchTest::TearDown();
  }
  // Makes a penguin with the given score and enters it in the scene's list, where the checks find
  // it. The score is set by hand, as the config gives this type none.
  CatchObjectPhysicalItem* Penguin(int score) {
    _XUIOBJ* e = mGame->mFactory->CreateItem(CatchObjectItemFactory::eItem_Physical, "CatchObject.ItemType.Penguin");
    mGame->mItems.push_back(e);
    auto* item = dynamic_cast<CatchObjectPhysicalItem*>(CatchObjectItemFrame::FromHandle(e)->mItem);
    item->mScore = score;
    // Both the current and the base speed are zeroed, so an item stays where a test puts it even
    // if its speed is set again from the base.
    item->mSpeed = item->mSpeedBase = Vec3();
    return item;
  }
  _XUIOBJ* Child(char const* id) { return Xui::XuiFindChildAll(mScene, id, nullptr); }

  _XUIOBJ* mScene = nullptr;
  S* mGame = nullptr;
};

TEST_F(PenguinCatchSceneTest, TheBoxesDecideOverTicksWhetherAnItemGotInIsCaughtOrIsMissed) {
  // Each row feeds corners to the check one after another, since the result depends on the order:
  // what an item touched in an earlier tick decides what a later one can still do.
  struct Case {
    char const* what;
    std::vector<Vec3> ticks;  // the item's corner; its box is 10 x 10
    int gotIn, caught, missed;
  } const cases[] = {
      {"a wall touched from outside misses for good", {Vec3(170, 201, 0), Vec3(195, 195, 0)}, 0, 0, 1},
      {"opening and floor in one tick", {Vec3(195, 195, 0)}, 1, 1, 0},
      {"in through the opening, then onto the floor", {Vec3(195, 185, 0), Vec3(195, 196, 0)}, 1, 1, 0},
      {"the no-catch zone", {Vec3(145, 205, 0), Vec3(195, 195, 0)}, 0, 0, 1},
      {"far away", {Vec3(20, 20, 0)}, 0, 0, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    CatchObjectPhysicalItem* item = Penguin(1);
    for (Vec3 const& at : c.ticks) {
      item->mHotPoint = at;
      mGame->CheckCatchObject();
    }
    EXPECT_EQ(c.gotIn, item->mGotIn);
    EXPECT_EQ(c.caught, item->mCatched);
    EXPECT_EQ(c.missed, item->mMissed);
    if (c.gotIn) {
      _XUIOBJ* parent = nullptr;
      XuiElementGetParent(item->mObject, &parent);
      // Both handles are taken through XuiGetOuter before comparing, so the same element is
      // recognised whichever of its handles the parent call returns.
      EXPECT_EQ(XuiGetOuter(Child("PlaceHolderForItemInVehicle")), XuiGetOuter(parent)) << "drawn inside the boat";
    }
    // The item stays in the scene's list, so it is moved far away and marked as caught. Otherwise
    // the checks of the following rows would judge it again and could change the score counted at
    // the end.
    item->mHotPoint = Vec3(-5000, -5000, 0);
    item->mCatched = 1;
  }
  // Two rows end in a catch, each worth 1 point.
  EXPECT_EQ(2, mGame->mScore);
  EXPECT_EQ(2, Heard("2_2_A_Game_CA"));
}

TEST_F(PenguinCatchSceneTest, ScoresHaveTheirCuesAndMissesBelowTheLineSplash) {
  // Scores 3 and -1 share the penalty cue, though 3 still adds its three points. The cue depends
  // on the score's value and not simply on its sign.
  struct Case {
    int score;
    char const* cue;
  } const catches[] = {
      {1, "2_2_A_Game_CA"}, {2, "2_2_A_Game_BonusCatch"}, {3, "2_2_A_Game_Penalty"}, {-1, "2_2_A_Game_Penalty"}};
  for (Case const& c : catches) {
    SCOPED_TRACE(c.score);
    gCues.clear();
    int const before = mGame->mScore;
    // The corner (195, 195) touches the opening and the floor at once, so a single check is enough
    // for the catch. Penguins caught by earlier rows are still listed and must not score again.
    Penguin(c.score)->mHotPoint = Vec3(195, 195, 0);
    mGame->CheckCatchObject();
    EXPECT_EQ(before + c.score, mGame->mScore);
    EXPECT_EQ(1, Heard(c.cue));
  }
  struct Miss {
    int score;
    char const* splash;
  } const misses[] = {{1, "Splash"}, {2, "BigSplash"}};
  for (Miss const& m : misses) {
    SCOPED_TRACE(m.splash);
    gCues.clear();
    CatchObjectPhysicalItem* item = Penguin(m.score);
    // The box spans y 185 to 195, which is in the opening but above the inside at y 200. The item
    // has got in and is not caught, so it can still be missed.
    item->mHotPoint = Vec3(195, 185, 0);
    mGame->CheckCatchObject();
    ASSERT_EQ(1, item->mGotIn);
    // The box now spans y 255 to 265, across the DisappearLine of 260. Only CheckItemEx is called,
    // so the miss comes from the line and not from the boat's boxes.
    item->mHotPoint = Vec3(195, 255, 0);
    mGame->CheckItemEx();
    EXPECT_EQ(1, item->mMissed) << "got in, then below the line";
    EXPECT_EQ(1, Heard("2_2_A_Game_WA"));
    // The splash is the newest entry in the scene's list. A score of 1 gets the MissEffect visual
    // and a score of 2 that of MissEffect1.
    EXPECT_EQ(m.splash, std::string(Xui::XuiControlFromHandle(mGame->mItems.back())->Visual));
  }
}

TEST_F(PenguinCatchSceneTest, ACaughtPenguinRidesWithTheBoatAndTheHudShowsTheClampedScore) {
  CatchObjectPhysicalItem* item = Penguin(1);
  item->mHotPoint = Vec3(195, 195, 0);
  // A tick of zero length runs the whole check without moving boat or penguin, so x below is the
  // place of the catch itself.
  Frames(1, 0.0f);
  ASSERT_EQ(1, item->mCatched);
  float const x = item->mHotPoint.x;
  mGame->mVehicle->mMoveRight = 1;
  // Ten ticks of 0.05 s at a speed of 100 allow up to 50 px. The test compares the penguin with
  // the way the boat really went, so it does not depend on that exact distance.
  Frames(10, 0.05f);
  mGame->mVehicle->mMoveRight = 0;
  Frames(1, 0.0f);  // the ride follows the boat's step of the tick before
  float const moved = mGame->mVehicle->GetHotPoint().x - 200;
  EXPECT_GT(moved, 0);
  EXPECT_NEAR(x + moved, item->mHotPoint.x, 0.01) << "it rode along";
  mGame->mScore = -4;
  Frames(1, 0.0f);
  // The label belongs to the scene on the HUD layer and not to the game's own, so Child would not
  // find it.
  _XUIOBJ* label = Xui::XuiFindChildAll(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD), "Score", nullptr);
  ASSERT_NE(nullptr, label);
  EXPECT_EQ("0", Xui::XuiControlFromHandle(label)->Text);
}

TEST_F(PenguinCatchSceneTest, ARestartPutsTheBoatBackAtItsStartAndDestroysTheItems) {
  Penguin(1);
  mGame->mVehicle->mMoveRight = 1;
  Frames(10, 0.05f);
  ASSERT_GT(mGame->mVehicle->GetHotPoint().x, 200);
  // The same message is used for \"Retry\" at the end of a round. Here it comes in the middle of
  // one, with the boat under way and a penguin in the list.
  IStage::ISMessageMiniGameState message{7};
  Send(mScene, IStage::XM_MINI_GAME_STATE_CHANGED, &message, sizeof(message));
  EXPECT_FLOAT_EQ(200, mGame->mVehicle->GetHotPoint().x);
  // The element has to move as well as the hot point: 200 less half the boat's width of 40 is 180.
  EXPECT_FLOAT_EQ(180, CatchKit::X(mGame->mVehicle->m_hObj));
  EXPECT_TRUE(mGame->mItems.empty());
  EXPECT_EQ(S::eGameState_Tutorial, mGame->GetGameState());
  EXPECT_EQ(0, mGame->mScore);
}

TEST_F(PenguinCatchSceneTest, TheRoundEndsOnTimeAndAWinPlaysItsOutroCues) {
  // Exactly the goal, which is enough to win. The time of 0.5 s is used up by two ticks of 0.25 s
  // with nothing left over, so the round ends when the time reaches 0.
  mGame->mScore = 2;
  mGame->mTotalTime.Set(0.5f);
  Frames(2, 0.25f);
  EXPECT_EQ(S::eGameState_Won, mGame->GetGameState());
  EXPECT_EQ(1, Heard("2_2_A_Game_OutroWin1"));
  EXPECT_EQ(1, Heard("2_2_A_Game_OutroWinSFX"));
}

// At a round's end the splashes and stars it made go and the bar's goal
// after the count shows only toward a loss ("1/2"); over a win the count
// stands alone, as the won card praises it. The next countdown shows the
// goal again.
TEST_F(PenguinCatchSceneTest, ARoundsEndHidesItsEffectsAndTheGoalOverAWin) {
  const auto shown = [](_XUIOBJ* e) { return XuiElementIsShown(e) != 0; };
  _XUIOBJ* goal = Xui::XuiFindChildAll(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD), "Goal", nullptr);
  ASSERT_NE(nullptr, goal);
  // With a goal of 2, a score of 1 loses and 2 wins. The win comes second and is the row in which
  // the countdown really has to bring the goal back, since a loss leaves it showing.
  struct Case {
    int score, state;
    bool goal;
  } const cases[] = {{1, S::eGameState_Lost, true}, {2, S::eGameState_Won, false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.score);
    std::vector<_XUIOBJ*> effects;
    for (char const* type : {"CatchObject.ItemType.MissEffect", "CatchObject.ItemType.CatchEffect"}) {
      ASSERT_NE(nullptr, mGame->mFactory->CreateItem_Effect(type));
      // CreateItem_Effect enters the effect in the scene's list itself, unlike CreateItem in
      // Penguin, so the newest entry is the one just made.
      effects.push_back(mGame->mItems.back());
    }
    Frames(1, 0.0f);
    for (_XUIOBJ* e : effects) ASSERT_TRUE(shown(e)) << "shown while the round runs";
    mGame->mScore = c.score;
    // Shorter than the tick of 0.25 s after it, so one tick ends the round and the effects are
    // looked at right then, before their own short visuals could have run out over several ticks.
    mGame->mTotalTime.Set(0.1f);
    Frames(1, 0.25f);
    ASSERT_EQ(c.state, mGame->GetGameState());
    for (_XUIOBJ* e : effects) EXPECT_FALSE(shown(e));
    EXPECT_EQ(c.goal, shown(goal));
    // "Retry", the tutorial and the countdown over.
    IStage::ISMessageMiniGameState retry{7};
    // The first timeline end after the retry leads from the tutorial to the countdown, where the
    // goal is checked. The second starts the round that the next row needs.
    Send(mScene, IStage::XM_MINI_GAME_STATE_CHANGED, &retry, sizeof(retry));
    Send(mScene, XM_TIMELINE_END);
    EXPECT_TRUE(shown(goal)) << "the countdown";
    Send(mScene, XM_TIMELINE_END);
    ASSERT_EQ(S::eGameState_Running, mGame->GetGameState());
  }
}

}  // namespace
