// The conveyor game over the started engine: the belt holding the factory,
// where crates start and how they drop, bonus catches with their time and
// speed-up, the belt graphic, the second half and the restart, the driving
// sound and the refused launches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../../AudioSystem/SoundTestSupport.h"
#include "Base/InputMessage.h"
#include "BaseFramework/InputManager.h"
#include "CatchTestKit.h"
#include "MiniGames/CatchObject/Crateloft/CrateloftLetter.h"
#include "MiniGames/CatchObject/Crateloft/CrateloftScene.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/XuiElementFunctions.h"

namespace {

// Drives the conveyor game inside the running engine and reads its fields after each step. The
// fixture starts the engine with small visuals of known size, writes settings with round numbers
// and launches the scene; the tests then pass time with Frames, or call one of the scene's checks
// directly when no time may pass. Launch has to come before the helpers that use mGame, and
// ToRunning where the rules of a running round count. Items put into play by hand are made by the
// factory and added to mItems, the list the scene's checks work on. Sound cues reach the tests
// through a listener that fills gCues.
typedef CrateloftScene S;
typedef CatchObjectItemBase::Vec3 Vec3;
typedef CatchObjectItemFactory F;

// Cue names in the order the scene reports them. SetUp empties the list, so a count covers the
// whole test so far: after two bonuses Heard gives 2, not 1.
std::vector<std::string> gCues;
void Listen(std::string const& name, int) { gCues.push_back(name); }
int Heard(std::string const& name) { return static_cast<int>(std::count(gCues.begin(), gCues.end(), name)); }

// The belt at the top, the vehicle below it (taking the keys unfocused, as
// the titles author it); leaving out the id in skip makes a scene without it.
std::string Scene(std::string const& skip = "") {
  // Asked for three ids only, the layer of the letters, the vehicle and its blocker; any other id
  // in skip leaves the scene whole.
  auto keep = [&](char const* id) { return skip != id; };
  // The belt starts at 95, 5 px short of the loop of 100 in Config, so that a single step of 10 px
  // already wraps.
  std::string children = CatchKit::Element("XuiElement", "RollingThings", "<Position>95,40,0</Position>") +
                         CatchKit::Element("XuiElement", "LowerLayerAnimationWillApearHear");
  if (keep("LettersWillAppearInThisLayer")) children += CatchKit::Element("XuiElement", "LettersWillAppearInThisLayer");
  // At 180,190 with 40 x 20 px the cart's middle lies at 200,200, the StartPosX and StartPosY of
  // Config. Change the two together, or the places and touches the tests use no longer meet the
  // cart.
  if (keep("Vehicle"))
    children += CatchKit::Element("ISCatchObjectVehicle", "Vehicle",
                                  "<Width>40</Width><Height>20</Height><Position>180,190,0</Position>"
                                  "<Visual>Cart</Visual><UnfocusedInput>true</UnfocusedInput>");
  if (keep("Blocker_VehicleControl"))
    children +=
        CatchKit::Element("ISCatchObjectBlocker", "Blocker_VehicleControl", "<Width>480</Width><Height>272</Height>");
  children += CatchKit::Element("XuiElement", "HighterLayerAnimationWillApearHear") +
              CatchKit::Element("XuiSlider", "Time") + CatchKit::Element("XuiLabel", "Score") +
              CatchKit::Element("XuiLabel", "ScoreEnd");
  return CatchKit::Element("ISCrateloftScene", "Game", "<Width>480</Width><Height>272</Height>", children);
}

std::vector<TitleConfig::Row> Config(std::vector<TitleConfig::Row> const& more = {}) {
  // The values are chosen for exact sums: equal interval limits make the wait a fixed 1 s, and the
  // speeds give whole or half pixels in steps of a quarter second. The expected numbers in the
  // tests are worked out from these rows.
  std::vector<TitleConfig::Row> rows = {
      {"CatchObject.Game.TotalTime", "float", "30"},
      {"CatchObject.Game.FirstHalfTime", "float", "20"},
      {"CatchObject.Game.Goal", "int", "2"},
      {"CatchObject.Game.CleanBorder", "int", "100"},
      {"CatchObject.Game.ScreenBottom", "int", "-100"},
      {"CatchObject.Game.ScreenTop", "int", "480"},
      {"CatchObject.Game.CreateIntervalMin", "float", "1"},
      {"CatchObject.Game.CreateIntervalMax", "float", "1"},
      {"CatchObject.Game.RollingSpeed", "float", "20"},
      {"CatchObject.Game.RollingSpeedEx", "float", "2"},
      {"CatchObject.Game.RollingLoop", "float", "100"},
      {"CatchObject.Vehicle.JudgeWidth", "int", "40"},
      {"CatchObject.Vehicle.JudgeHeight", "int", "20"},
      {"CatchObject.Vehicle.StartPosX", "int", "200"},
      {"CatchObject.Vehicle.StartPosY", "int", "200"},
      {"CatchObject.Vehicle.Speed", "float", "100"},
      {"CatchObject.Vehicle.SpeedEx", "float", "200"},
      {"CatchObject.Vehicle.SpeedUpTime", "float", "5"},
      {"CatchObject.ItemBaseType.Letter.Visual", "string", "Crate"},
      {"CatchObject.ItemBaseType.Letter.StartPosX", "int", "0"},
      {"CatchObject.ItemBaseType.Letter.StartPosY", "int", "50"},
      {"CatchObject.ItemBaseType.Letter.Speed", "vector2", "50 0"},
      {"CatchObject.ItemBaseType.Letter.SpeedFall", "vector2", "0 100"},
      {"CatchObject.ItemBaseType.Letter.DisappearLine", "int", "250"},
      {"CatchObject.ItemBaseType.Letter.CompleteAppearLine", "int", "100"},
      {"CatchObject.ItemBaseType.Normal.SpeedEx", "float", "2"},
      {"CatchObject.ItemBaseType.Normal.ReverseLineLeft", "int", "150"},
      {"CatchObject.ItemBaseType.Normal.ReverseLineRight", "int", "300"},
      {"CatchObject.ItemType.Count", "int", "1"},
      {"CatchObject.ItemType.Type1.BaseType", "string", "Letter"},
      {"CatchObject.ItemType.Type1.Frequency", "float", "1"},
      {"CatchObject.ItemType.Type1.Visual", "string", "LetterA"},
      {"CatchObject.ItemType.Bonus.Visual", "string", "Star"},
      {"CatchObject.ItemType.Bonus.Width", "int", "20"},
      {"CatchObject.ItemType.Bonus.Height", "int", "20"},
      {"CatchObject.ItemType.SpeedUpEffect.Visual", "string", "Boost"},
      {"CatchObject.ItemType.CatchStarEffect.Visual", "string", "Spark"},
      {"CatchObject.ItemType.AddTimeEffect.Visual", "string", "Spark"},
      {"CatchObject.ItemType.CatchWordEffect1.Visual", "string", "Spark"},
      {"CatchObject.ItemType.CatchWordEffect2.Visual", "string", "Spark"},
  };
  // A row in more replaces the one with the same key here, so a test names only what it changes.
  return CatchKit::Merged(rows, more);
}

// The crate's visual holds the control its letter shows in.
std::string CrateVisual() {
  // Written out because CatchKit::Visual gives a plain element "Body", and the letter needs an
  // XuiControl to carry its own visual. The width of 60 is what the start at -60 and the splash
  // scale of 6 are worked out from.
  return "<XuiVisual><Properties><Id>Crate</Id><Width>60</Width><Height>30</Height></Properties>"
         "<XuiControl><Properties><Id>Letter</Id><Width>60</Width><Height>30</Height></Properties></XuiControl>"
         "<Timelines><NamedFrames><NamedFrame><Name>Normal</Name><Time>0</Time><Command>play</Command></NamedFrame>"
         "<NamedFrame><Name>EndNormal</Name><Time>2</Time><Command>stop</Command></NamedFrame>"
         "<NamedFrame><Name>Caught</Name><Time>4</Time><Command>play</Command></NamedFrame>"
         "<NamedFrame><Name>EndCaught</Name><Time>6</Time><Command>stop</Command></NamedFrame></NamedFrames>"
         "<Timeline><Id>Letter</Id><TimelineProp>Opacity</TimelineProp><KeyFrame><Time>0</Time><Prop>1</Prop>"
         "</KeyFrame><KeyFrame><Time>60</Time><Prop>1</Prop></KeyFrame></Timeline></Timelines></XuiVisual>";
}

// Each test gets a freshly started engine but no game: the test calls Launch or ToRunning itself,
// as some need their own settings, scene or number of ticks.
class CrateloftSceneTest : public CatchTest {
 protected:
  void SetUp() override {
    CatchTest::SetUp();
    // Two short ranges that stop at their end frame, so that each plays once and reports its end
    // instead of running on.
    std::vector<std::string> const once = {"Normal=0", "EndNormal=2", "Caught=4", "EndCaught=6"};
    Start(CrateVisual() + CatchKit::Visual("LetterA", {}, 60, 30) + CatchKit::Visual("Cart", {}, 40, 20) +
          CatchKit::Visual("Star", once, 20, 20) + CatchKit::Visual("Spark", once, 10, 10) +
          // The boost's "Right" range ends after 20 frames.
          CatchKit::Visual("Boost", {"Right=0", "EndRight=20", "Left=30", "EndLeft=60"}, 10, 10));
    gCues.clear();
    CatchObjectSceneBase::sCueListener = Listen;
  }
  void TearDown() override {
    // The listener is static and outlives the fixture, so it is taken off first; the engine then
    // shuts down without adding cues to the list.
    CatchObjectSceneBase::sCueListener = nullptr;
    CatchTest::TearDown();
  }
  void Launch(std::vector<TitleConfig::Row> const& rows = Config(), std::string const& scene = Scene(),
              std::string const& config = "Data/G/crates.xml", int ticks = 3) {
    // The rows go into crates.xml whatever config says. The argument only picks the path handed to
    // the game, so a launch with another path does not see these rows.
    CatchKit::Write("Data/G/crates.xml", TitleConfig::Xml(rows));
    mScene = LaunchGame("Crates.xui", scene, config, "MiniGame1", ticks);
    mGame = S::FromHandle(mScene);
    ASSERT_NE(nullptr, mGame);
  }
  // Ends the tutorial and the countdown by message, since the pages of the test HUD are 300 frames
  // long. No game time passes: Launch ticks with a frame time of 0, so a round begins with its
  // timers unspent.
  void ToRunning() {
    Launch();
    Send(mScene, XM_TIMELINE_END);
    Send(mScene, XM_TIMELINE_END);
    ASSERT_EQ(S::eGameState_Running, mGame->GetGameState());
    ASSERT_NE(nullptr, mGame->mVehicle);
  }
  // The factory only makes the element; the scene moves, checks and clears what is in mItems, so
  // it is added by hand. The crate comes at its normal start place, not yet dropping.
  CrateloftLetter* Crate() {
    _XUIOBJ* e = mGame->mFactory->CreateItem(F::eItem_Letter, "CatchObject.ItemType.Type1");
    mGame->mItems.push_back(e);
    return dynamic_cast<CrateloftLetter*>(CatchObjectItemFrame::FromHandle(e)->mItem);
  }
  // A bonus item standing where the vehicle catches it on the next check.
  CatchObjectNormal* BonusAtTheVehicle() {
    _XUIOBJ* e = mGame->mFactory->CreateItem(F::eItem_Normal, "CatchObject.ItemType.Bonus");
    mGame->mItems.push_back(e);
    auto* item = dynamic_cast<CatchObjectNormal*>(CatchObjectItemFrame::FromHandle(e)->mItem);
    // Without speed it stays put however many frames run before the check. The point 195,195 lies
    // inside the cart's catch box, which spans 180 to 220 by 190 to 210 around 200,200.
    item->mSpeed = Vec3();
    item->mHotPoint = Vec3(195, 195, 0);
    return item;
  }
  // Input as the device gives it: a key mask, or a touch at (x, y).
  static void Input(InputMessage::Type type, std::uint32_t a, int x = 0, int y = 0) {
    // The place is packed as the engine reads it, y in the upper 16 bits and x in the lower. Both
    // must be from 0 to 65535: a negative x would fill the upper half with ones and spoil y.
    InputMessage const message{type, a, (static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint32_t>(x)};
    ISInput_Process(&message);
  }
  int Count(int kind) const {
    int n = 0;
    for (_XUIOBJ* e : mGame->mItems) n += CatchObjectItemFrame::FromHandle(e)->mItem->mItemKind == kind;
    return n;
  }

  _XUIOBJ* mScene = nullptr;
  S* mGame = nullptr;
};

TEST_F(CrateloftSceneTest, ACrateComingOntoTheBeltHoldsTheFactoryAndItsWaitAndStartsItsWidthLeftOfTheStart) {
  ToRunning();
  // Four quarters make exactly 1 s, which does not yet exceed the wait; the fifth, at 1.25 s,
  // makes the crate.
  Frames(5, 0.25f);
  ASSERT_EQ(1, Count(F::eItem_Letter)) << "made once the wait of 1 s was exceeded";
  auto* crate = dynamic_cast<CrateloftLetter*>(CatchObjectItemFrame::FromHandle(mGame->mItems.front())->mItem);
  Frames(1, 0.0f);
  EXPECT_FLOAT_EQ(-60, crate->mHotPoint.x) << "its right edge at the start";
  EXPECT_FLOAT_EQ(-60, CatchKit::X(crate->mObject));
  _XUIOBJ* visual = nullptr;
  XuiControlGetVisual(crate->mObject, &visual);
  Xui::XuiControl* letter =
      Xui::XuiControlFromHandle(visual ? Xui::XuiFindChildAll(visual, "Letter", nullptr) : nullptr);
  ASSERT_NE(nullptr, letter);
  EXPECT_EQ("LetterA", std::string(letter->Visual ? letter->Visual : "")) << "the letter in the crate";
  // From -60 at 50 px/s its left edge passes 100 after 3.2 s.
  Frames(12, 0.25f);
  EXPECT_EQ(0, crate->mFullyOnBelt);
  EXPECT_EQ(1u, mGame->mItems.size());
  EXPECT_FLOAT_EQ(0, mGame->mFactory->mCreateTime) << "the wait stood still";
  Frames(1, 0.25f);
  // A frame without time lets the scene see the crate past the line while the factory's wait gains
  // nothing.
  Frames(1, 0.0f);
  ASSERT_EQ(1, crate->mFullyOnBelt);
  // Again four quarters reach 1 s without exceeding it, so the second crate comes with the fifth.
  // Had the wait run on while the belt was held, it would be here already.
  Frames(4, 0.25f);
  EXPECT_EQ(1u, mGame->mItems.size()) << "the whole wait comes after it";
  Frames(1, 0.25f);
  EXPECT_EQ(2, Count(F::eItem_Letter));
}

TEST_F(CrateloftSceneTest, CratesStartAndDropWithinTheirSpreadsAndNegativeSpreadsCountAsNone) {
  struct Case {
    char const* what;
    std::string yDelta, fallDelta;
    // The two spreads are measured differently. A y delta of 10 is the whole width, 5 to each side
    // of 50, while an x fall delta of 20.7 reaches to both sides of 0, seen as -20 and 20 once the
    // cast drops the fraction.
    int yMin, yMax, xSpeedMin, xSpeedMax;
  } const cases[] = {
      {"spreads", "10", "20.7 0", 45, 55, -20, 20},
      {"none", "0", "0 0", 50, 50, 0, 0},
      {"negative", "-10", "-5 -5", 50, 50, 0, 0},
  };
  Launch();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Params replaces the settings under the launched game, so crates made from here on use the
    // new spreads without another launch.
    Params(Config({{"CatchObject.ItemBaseType.Letter.StartPosYDelta", "int", c.yDelta},
                   {"CatchObject.ItemBaseType.Letter.SpeedFallDelta", "vector2", c.fallDelta}}));
    std::set<int> ys, xs;
    for (int i = 0; i < 200; ++i) {
      // Fixed seeds make the 200 draws the same on every run. The checks below want the exact ends
      // of each range, so the draws have to reach both of them.
      tMath::iRandomSeed(7 + i);
      CrateloftLetter* crate = Crate();
      ys.insert(static_cast<int>(crate->mHotPoint.y));
      crate->DoAction(CatchObjectNormal::eAction_Fall);
      xs.insert(static_cast<int>(crate->mSpeed.x));
      EXPECT_FLOAT_EQ(100, crate->mSpeed.y) << "no y spread";
      EXPECT_EQ(CatchObjectNormal::eAction_Fall, crate->mState);
      // With the speed cleared, a drop that was carried out again would draw a new x speed. Only
      // the case with a spread can show it, as the others would give 0 either way.
      crate->mSpeed = Vec3();
      crate->DoAction(CatchObjectNormal::eAction_Fall);
      EXPECT_FLOAT_EQ(0, crate->mSpeed.x) << "a second drop is ignored";
    }
    EXPECT_EQ(c.yMin, *ys.begin());
    EXPECT_EQ(c.yMax, *ys.rbegin());
    EXPECT_EQ(c.xSpeedMin, *xs.begin());
    EXPECT_EQ(c.xSpeedMax, *xs.rbegin());
    if (c.yMin == c.yMax) {
      // No draw is made: the sequence goes on where it was.
      tMath::iRandomSeed(3);
      int const next = tMath::iRandom();
      tMath::iRandomSeed(3);
      // Making and dropping both happen between the seeding and the next draw, so a draw by either
      // one would shift the sequence and show.
      Crate()->DoAction(CatchObjectNormal::eAction_Fall);
      EXPECT_EQ(next, tMath::iRandom());
    }
  }
}

TEST_F(CrateloftSceneTest, ABonusAddsThreeSecondsAndTheSpeedUpAndASecondKeepsTheEffectAndRestartsTheTime) {
  ToRunning();
  mGame->mTotalTime.Set(12.5f);
  BonusAtTheVehicle();
  // Called directly rather than through a frame, so no time is taken off and the sums are exact:
  // 12.5 + 3 = 15.5.
  mGame->CheckCatchObject();
  EXPECT_FLOAT_EQ(15.5f, mGame->mTotalTime.Get());
  EXPECT_FLOAT_EQ(5, mGame->mVehicle->mSpeedUpTimer.Get());
  EXPECT_EQ(1, Heard("6_1_A_Game_Bonus"));
  _XUIOBJ* const effect = mGame->mSpeedUpEffect;
  ASSERT_NE(nullptr, effect);
  EXPECT_EQ("Boost", std::string(Xui::XuiControlFromHandle(effect)->Visual));
  // One second of the boost goes by, 5 down to 4, so that the second bonus can be seen to set it
  // back to 5 and not to add to it, which would give 9. The total of 1 s does not exceed the
  // factory's wait, so no crate comes in between.
  Frames(4, 0.25f);
  ASSERT_FLOAT_EQ(4, mGame->mVehicle->mSpeedUpTimer.Get());
  BonusAtTheVehicle();
  mGame->CheckCatchObject();
  EXPECT_EQ(effect, mGame->mSpeedUpEffect) << "the riding effect is kept";
  EXPECT_FLOAT_EQ(5, mGame->mVehicle->mSpeedUpTimer.Get());
  EXPECT_EQ(2, Heard("6_1_A_Game_Bonus"));
  // A crate counts one.
  CrateloftLetter* crate = Crate();
  // The new crate goes through one frame without time before it is moved, so that its start place
  // is settled and does not undo the place set next.
  Frames(1, 0.0f);
  crate->mHotPoint = Vec3(195, 195, 0);
  mGame->CheckCatchObject();
  EXPECT_EQ(1, mGame->mScore);
  EXPECT_EQ(1, Heard("6_1_A_Game_CA"));
}

TEST_F(CrateloftSceneTest, ARidingEffectWhoseRangeEndedIsForgottenAndTheNextBonusMakesANewOne) {
  ToRunning();
  // The vehicle faces right: the boost plays its short "Right".
  BonusAtTheVehicle();
  Frames(1, 0.0f);
  _XUIOBJ* const first = mGame->mSpeedUpEffect;
  ASSERT_NE(nullptr, first);
  // Its range ends, it moves away and the clean-up destroys it; the scene
  // must not place it again.
  Frames(40, 1.0f / 60);
  EXPECT_EQ(nullptr, mGame->mSpeedUpEffect);
  // The pointer is only compared, never followed, as its element may be gone by now.
  EXPECT_EQ(mGame->mItems.end(), std::find(mGame->mItems.begin(), mGame->mItems.end(), first));
  BonusAtTheVehicle();
  Frames(1, 0.0f);
  EXPECT_NE(nullptr, mGame->mSpeedUpEffect);
}

TEST_F(CrateloftSceneTest, TheBeltWrapsByItsLoopRunsFasterInTheSecondHalfAndARestartSlowsEverything) {
  ToRunning();
  _XUIOBJ* belt = Xui::XuiFindChildAll(mScene, "RollingThings", nullptr);
  // The frame time is set by hand and TatchObject called alone, so the belt moves by one known
  // step: 20 px/s for 0.5 s is 10 px.
  mClock.frame = 0.5f;
  mGame->TatchObject();
  EXPECT_FLOAT_EQ(5, CatchKit::X(belt)) << "95 + 10 wraps at 100";
  CrateloftLetter* crate = Crate();
  // Leaves exactly one quarter of the first half, so the next frame ends it while the crate above
  // is already in play.
  mGame->mFirstHalfTime.Set(0.25f);
  Frames(1, 0.25f);
  EXPECT_EQ(1, mGame->mFactory->mSpeedUp);
  EXPECT_EQ(1, crate->mIsSpeedEx) << "the crate already on the belt";
  // Read anew because that frame moved the belt as well. The step is now 20 * 2 * 0.5 = 20 px, and
  // the belt is still far enough from 100 not to wrap.
  float const x = CatchKit::X(belt);
  mClock.frame = 0.5f;
  mGame->TatchObject();
  EXPECT_FLOAT_EQ(x + 20, CatchKit::X(belt)) << "twice as fast";
  EXPECT_EQ(
      1, dynamic_cast<CrateloftLetter*>(CatchObjectItemFrame::FromHandle(
                                            mGame->mFactory->CreateItem(F::eItem_Letter, "CatchObject.ItemType.Type1"))
                                            ->mItem)
             ->mIsSpeedEx)
      << "and a new one";
  // The restart comes as the state message, in the middle of a running round. It has to undo the
  // speed-up in the factory too, or the new round's crates would start fast.
  IStage::ISMessageMiniGameState restart{7};
  Send(mScene, IStage::XM_MINI_GAME_STATE_CHANGED, &restart, sizeof(restart));
  EXPECT_EQ(0, mGame->mFactory->mSpeedUp);
  EXPECT_TRUE(mGame->mItems.empty());
  EXPECT_EQ(S::eGameState_Tutorial, mGame->GetGameState());
  float const y = CatchKit::X(belt);
  mClock.frame = 0.5f;
  mGame->TatchObject();
  // The belt may stand anywhere in its loop after the restart, so the expected place, held in y
  // though it is an x position, is wrapped here as the scene wraps it.
  EXPECT_FLOAT_EQ(y + 10 >= 100 ? y + 10 - 100 : y + 10, CatchKit::X(belt));
}

TEST_F(CrateloftSceneTest, TheDrivingSoundStartsAgainWhenTheVehicleMovesOnAfterAStop) {
  // The first write makes the folders on the way to the sound; the tone then takes the place of
  // the empty file.
  CatchKit::Write(S::kDriving, "");
  SoundTest::WriteTone(S::kDriving, 2.0);
  ToRunning();
  mGame->mVehicle->mMoveRight = 1;
  Frames(1, 0.1f);
  int const first = mGame->mDrivingId;
  EXPECT_GT(first, 0);
  Frames(3, 0.1f);
  EXPECT_EQ(first, mGame->mDrivingId) << "one sound while it moves on";
  mGame->mVehicle->mMoveRight = 0;
  Frames(1, 0.1f);
  EXPECT_EQ(0, mGame->mDrivingId);
  // The direction is the same as before the stop. A scene that started the sound only when the
  // direction changes would stay silent here.
  mGame->mVehicle->mMoveRight = 1;
  Frames(1, 0.1f);
  EXPECT_GT(mGame->mDrivingId, 0) << "the same way after a stop";
  // Less time than one frame of 0.1 s is left, so the next frame ends the round. With no crate
  // caught against a goal of 2 it is lost, and the sound has to end although the cart was still
  // moving.
  mGame->mTotalTime.Set(0.05f);
  Frames(1, 0.1f);
  EXPECT_EQ(S::eGameState_Lost, mGame->GetGameState());
  EXPECT_EQ(0, mGame->mDrivingId);
  EXPECT_EQ(1, Heard("6_1_A_Game_Lose"));
}

TEST_F(CrateloftSceneTest, AfterARestartFromTheResultTheCartStandsAtItsStartAndTheKeyAndADragMoveItAgain) {
  ToRunning();
  CatchObjectVehicle* cart = mGame->mVehicle;
  // The catch place and the drawn place are separate values, and a restart has to bring both back;
  // hence two starting values.
  float const start = cart->GetHotPoint().x, startLeft = CatchKit::X(cart->m_hObj);
  // Round one: the cart dragged right, the finger still down when the
  // round is lost and lifted on the result.
  Input(InputMessage::eTouchHit, 1, 200, 200);
  Frames(1, 0.1f);
  Input(InputMessage::eTouchDragged, 1, 300, 200);
  Frames(3, 0.1f);
  ASSERT_GT(cart->GetHotPoint().x, 200) << "the drag moved it in round one";
  mGame->mTotalTime.Set(0.05f);
  Frames(1, 0.1f);
  ASSERT_EQ(S::eGameState_Lost, mGame->GetGameState());
  Send(mScene, XM_TIMELINE_END);
  ASSERT_EQ(S::eGameState_Finished, mGame->GetGameState());
  // The finger is lifted while the game is Finished, not Running. If the vehicle still held on to
  // the drag, it would pull the cart from its start in round two, which the standing checks below
  // would show.
  Input(InputMessage::eTouchReleased, 1, 300, 200);
  Frames(2, 0.1f);
  // Key code 2 restarts; tutorial and countdown run out.
  Input(InputMessage::eKeyDown, 2);
  Frames(1, 0.1f);
  Input(InputMessage::eKeyUp, 2);
  Frames(1, 0.1f);
  ASSERT_EQ(S::eGameState_Tutorial, mGame->GetGameState());
  Send(mScene, XM_TIMELINE_END);
  Send(mScene, XM_TIMELINE_END);
  ASSERT_EQ(S::eGameState_Running, mGame->GetGameState());
  Frames(2, 0.1f);
  float const still = cart->GetHotPoint().x;
  EXPECT_FLOAT_EQ(start, still) << "back where the first round started";
  EXPECT_FLOAT_EQ(startLeft, CatchKit::X(cart->m_hObj)) << "and drawn there";
  Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(still, cart->GetHotPoint().x) << "standing until told";

  Input(InputMessage::eKeyDown, 1);
  // At 100 px/s three frames of 0.1 s give 30 px at the most. Asking for more than 20 leaves room
  // for a frame that passes before the key takes effect.
  Frames(3, 0.1f);
  Input(InputMessage::eKeyUp, 1);
  Frames(1, 0.1f);
  float const keyed = cart->GetHotPoint().x;
  EXPECT_GT(keyed, still + 20) << "the right key moves it";
  // A drag from the cart to the left.
  float const x = CatchKit::X(cart->m_hObj) + 20, y = CatchKit::Y(cart->m_hObj) + 10;
  Input(InputMessage::eTouchHit, 1, static_cast<int>(x), static_cast<int>(y));
  Frames(1, 0.1f);
  Input(InputMessage::eTouchDragged, 1, static_cast<int>(x) - 100, static_cast<int>(y));
  Frames(3, 0.1f);
  Input(InputMessage::eTouchReleased, 1, static_cast<int>(x) - 100, static_cast<int>(y));
  Frames(1, 0.1f);
  EXPECT_LT(cart->GetHotPoint().x, keyed - 10) << "a drag moves it";
}

// A finger put on the cart while the tutorial card shows (whose page takes
// the touch) and held there drags the cart once the round runs, as one put
// down in the countdown does.
TEST_F(CrateloftSceneTest, AFingerPutOnTheCartDuringTheTutorialAndHeldDragsItOnceTheRoundRuns) {
  Launch();
  ASSERT_EQ(S::eGameState_Tutorial, mGame->GetGameState());
  CatchObjectVehicle* cart = mGame->mVehicle;
  ASSERT_NE(nullptr, cart);
  int const x = static_cast<int>(CatchKit::X(cart->m_hObj)) + 20, y = static_cast<int>(CatchKit::Y(cart->m_hObj)) + 10;
  InputManager& device = InputManager::instance();
  // The touch is set on the device instead of being sent as a message, so the finger stays down
  // through both page changes with no new touch to tell the vehicle of it.
  device.getTouchScreen().setTpData(TPData{x, y, true});
  device.update();
  Send(mScene, XM_TIMELINE_END);
  Send(mScene, XM_TIMELINE_END);
  ASSERT_EQ(S::eGameState_Running, mGame->GetGameState());
  float const start = cart->GetHotPoint().x;
  // The finger moves on the device; its moves go to the page that took it.
  device.getTouchScreen().setTpData(TPData{x + 100, y, true});
  device.update();
  Frames(3, 0.1f);
  EXPECT_GT(cart->GetHotPoint().x, start + 20) << "dragged";
  device.getTouchScreen().setTpData(TPData{x + 100, y, false});
  device.update();
  // One frame lets the vehicle take in the release; only then is its place noted and compared
  // after three more.
  Frames(1, 0.1f);
  float const let = cart->GetHotPoint().x;
  Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(let, cart->GetHotPoint().x) << "let go, it stops";
}

// Under the result card nothing of the round shows: the crates on the belt
// and in the air, the shine of a catch.
TEST_F(CrateloftSceneTest, NothingOfTheRoundShowsUnderTheResultCard) {
  ToRunning();
  Crate();
  // A second crate, off the belt at 200,120 and well above the cart's box, so it is neither caught
  // nor lost before the round ends.
  Crate()->mHotPoint = Vec3(200, 120, 0);
  Frames(1, 0.0f);
  ASSERT_GE(mGame->mItems.size(), 2u);
  mGame->mTotalTime.Set(0.05f);
  Frames(1, 0.1f);
  ASSERT_EQ(S::eGameState_Lost, mGame->GetGameState());
  // The items may stay in the list under the card; being hidden is what counts.
  for (_XUIOBJ* item : mGame->mItems) EXPECT_EQ(0, XuiElementIsShown(item)) << "an item under the card";
}

// An idle cart catches nothing: in the sample title's settings the cart's
// catch box at its start lies clear of every crate a drop place can send,
// however far the fall spreads it sideways. A crate (44 px wide, as the
// title draws it) drops once its right edge reaches a fall box, and may
// still be caught until its top passes the box's bottom.
TEST_F(CrateloftSceneTest, InTheSampleTitleACartLeftAtItsStartIsUnderNoFallingCrate) {
  // Starts from an empty reader, so that no value from another test's settings stands in for one
  // of the sample's.
  CatchObjectParamReader::Destroy();
  ASSERT_TRUE(
      CatchObjectParamReader::Get().load(SAMPLES_DIR "/TheToyFactory/Data/ToyFactory/MiniGame/Crates/Crates.xml"));
  CatchObjectParamReader::Get().Load(nullptr);
  CatchObjectParamReader const& r = CatchObjectParamReader::Get();
  float const crate = 44;
  float const boxRight = r.mGame.mStartPosX + r.mGame.mJudgeWidth / 2.0f;
  float const boxBottom = r.mGame.mStartPosY + r.mGame.mJudgeHeight / 2.0f;
  ASSERT_GT(r.mLetter.mSpeedFall.y, 0);
  // The longest a crate can fall and still be caught, from the belt's height to the bottom of the
  // box. With the numbers of Config it would be (210 - 50) / 100 = 1.6 s, and a spread of 20.7
  // px/s would then drift about 33 px. The check above keeps the divisor above 0.
  float const falling = (boxBottom - r.mLetter.mStartPosY) / r.mLetter.mSpeedFall.y;
  float const drift = std::fabs(r.mLetter.mSpeedFallDelta.x) * falling;
  int drops = 0;
  for (auto const& box : r.mNormalAutoActions) {
    if (box.mAction != "Fall") continue;
    ++drops;
    // The furthest left a crate's left edge can get: its right edge touches the box's nearer side,
    // then it drifts left the whole way down. The two corners may be given in either order, hence
    // the minimum.
    float const left = std::min(box.mMin.x, box.mMax.x) - crate - drift;
    EXPECT_GT(left, boxRight) << "a crate dropped at " << box.mMin.x << " can reach the cart's box";
  }
  // Without this count a settings file with no drop places would pass with nothing checked. It has
  // to follow when the title gains or loses one.
  EXPECT_EQ(3, drops);
  CatchObjectParamReader::Destroy();
}

TEST_F(CrateloftSceneTest, LostCratesSplashAsWideAsTheyAreAndBonusItemsBounceBetweenTheLines) {
  ToRunning();
  CrateloftLetter* crate = Crate();
  Frames(1, 0.0f);
  // From 230 with its 30 px of height the crate reaches down to 260, past the disappear line at
  // 250, and at x 300 it is clear of the cart.
  crate->mHotPoint = Vec3(300, 230, 0);
  mGame->CheckItemEx();
  // The flag marks an item as done with, lost as well as caught; the score below tells the two
  // apart.
  EXPECT_EQ(1, crate->mCatched);
  EXPECT_EQ(1, Heard("6_1_A_Game_WA"));
  _XUIOBJ* splash = mGame->mItems.back();
  float scale[3] = {0, 0, 0};
  XuiElementGetScale(splash, scale);
  EXPECT_FLOAT_EQ(6, scale[0]) << "60 wide over the splash's 10";
  _XUIOBJ* parent = nullptr;
  XuiElementGetParent(splash, &parent);
  EXPECT_EQ(XuiGetOuter(mScene), XuiGetOuter(parent)) << "in the scene, below the items";
  EXPECT_EQ(0, mGame->mScore) << "never lowered";

  CatchObjectNormal* bonus = BonusAtTheVehicle();
  // Just past the right reverse line at 300 and moving outwards. The speed is given here because
  // the helper hands the item over standing still.
  bonus->mHotPoint = Vec3(310, 60, 0);
  bonus->mSpeed = Vec3(40, 0, 0);
  mGame->CheckItemEx();
  EXPECT_FLOAT_EQ(-40, bonus->mSpeed.x);
  // Between the reverse lines at 150 and 300, so only the height matters: 240 plus its 20 px is
  // past 250.
  bonus->mHotPoint = Vec3(200, 240, 0);
  mGame->CheckItemEx();
  EXPECT_EQ(1, bonus->mCatched) << "ended below the line without a score";
  EXPECT_EQ(0, Heard("6_1_A_Game_Bonus"));
}

TEST_F(CrateloftSceneTest, ALaunchWithoutWhatTheGameNeedsLeavesOnItsFirstTick) {
  struct Case {
    std::string skip, config, reason;
  } const cases[] = {
      {"", "", "ConfigFilePath"},
      {"", "Data/G/missing.xml", "does not load"},
      {"Vehicle", "Data/G/crates.xml", "\"Vehicle\""},
      {"Blocker_VehicleControl", "Data/G/crates.xml", "\"Blocker_VehicleControl\""},
      {"LettersWillAppearInThisLayer", "Data/G/crates.xml", "\"LettersWillAppearInThisLayer\""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reason);
    // No ticks, so that the refusal can be read before the first tick makes the game leave; the
    // single frame below is that tick.
    Launch(Config(), Scene(c.skip), c.config, 0);
    EXPECT_NE(std::string::npos, mGame->Refusal().find(c.reason)) << mGame->Refusal();
    Frames(1, 0.0f);
    EXPECT_EQ(S::eGameState_Idle, mGame->GetGameState()) << "never entered";
    EXPECT_EQ(HudScene::kNoLayer, mGame->mHudLayer) << "the HUD goes back";
  }
}

}  // namespace
