// The turnstile game over the started engine: the turnstile's positions by
// the finger's angle and by keys, tracks of consecutive items, what happens
// at the gates and the entry, the stun, the star's flying points and the
// refused launches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "CatchTestKit.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "MiniGames/CatchObject/Gantrix/GantrixItem.h"
#include "MiniGames/CatchObject/Gantrix/GantrixItemFactory.h"
#include "MiniGames/CatchObject/Gantrix/GantrixScene.h"
#include "MiniGames/CatchObject/Gantrix/GantrixVehicle.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemFrame.h"
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"
#include "Xui/Core/XuiInput.h"

namespace {

typedef GantrixScene S;
typedef CatchObjectItemBase::Vec3 Vec3;

// Shared by every test here, because the listener is a plain function pointer and cannot capture a
// fixture. SetUp and ToRunning empty the list, so Heard counts only what was played since then.
std::vector<std::string> gCues;
void Listen(std::string const& name, int) { gCues.push_back(name); }
int Heard(std::string const& name) { return static_cast<int>(std::count(gCues.begin(), gCues.end(), name)); }

// Gate k lies 60 px from the pivot (240, 200) in the middle of sector k.
Vec3 Gate(int k) {
  // Angles start at the left and grow over the top, as x subtracts the cosine and y, which runs
  // downwards, subtracts the sine. Gate 0 at 18 degrees is about (182.9, 181.5), and gate 2 at 90
  // degrees is (240, 140), straight above the pivot.
  double const a = (18 + 36 * k) * M_PI / 180;
  return Vec3(static_cast<float>(240 - 60 * std::cos(a)), static_cast<float>(200 - 60 * std::sin(a)), 0);
}

// Builds the scene without the element whose id equals skip, which lets the refusal test remove
// one required element at a time. EffectLayer is not subject to skip and is there in each variant.
std::string Scene(std::string const& skip = "") {
  auto keep = [&](char const* id) { return skip != id; };
  std::string children = CatchKit::Element("XuiElement", "EffectLayer");
  if (keep("LettersWillAppearInThisLayer")) children += CatchKit::Element("XuiElement", "LettersWillAppearInThisLayer");
  // Its 40 x 40 box at (220, 180) has its centre at (240, 200), the pivot that Gate and the
  // config's RadioPoint use. Move one and the others must follow.
  if (keep("Vehicle"))
    children += CatchKit::Element("ISGantrixVehicle", "Vehicle",
                                  "<Width>40</Width><Height>40</Height><Position>220,180,0</Position>"
                                  "<Visual>Turnstile</Visual>");
  if (keep("Blocker_Control"))
    children += CatchKit::Element("ISCatchObjectBlocker", "Blocker_Control", "<Width>480</Width><Height>272</Height>");
  return CatchKit::Element("ISGantrixScene", "Game", "<Width>480</Width><Height>272</Height>", children);
}

// A type of item with its hot point at angle `degrees`, 140 px out.
std::vector<TitleConfig::Row> Type(int n, char const* kind, int degrees, int score) {
  // At 90 degrees this gives the point (240, 60), and at 18 degrees (106.85, 156.74), rounded to
  // (107, 157). The distance of 140 px starts the item 80 px outside the gates, which lie 60 px
  // from the pivot.
  double const a = degrees * M_PI / 180;
  std::string const t = "CatchObject.ItemType.Type" + std::to_string(n);
  int const x = static_cast<int>(std::lround(240 - 140 * std::cos(a)));
  int const y = static_cast<int>(std::lround(200 - 140 * std::sin(a)));
  // The types differ only in kind, score and place. Speed has length 100 and SpeedEx length 200,
  // in directions that do not lead to the entry, so a test can tell that only their lengths are
  // kept.
  return {{t + ".BaseType", "string", "GXItem"},
          {t + ".Frequency", "float", "1"},
          {t + ".ItemType", "string", kind},
          {t + ".Visual", "string", "Thing"},
          {t + ".Radio", "float", "8"},
          {t + ".Score", "int", std::to_string(score)},
          {t + ".HotPointX", "int", std::to_string(x)},
          {t + ".HotPointY", "int", std::to_string(y)},
          {t + ".StartPosX", "int", std::to_string(x)},
          {t + ".StartPosY", "int", std::to_string(y)},
          {t + ".Speed", "vector2", "0 100"},
          {t + ".SpeedEx", "vector2", "200 0"}};
}

std::vector<TitleConfig::Row> Config() {
  // The create interval of 100 is longer than the round of 30, and the tests make their items
  // themselves through Item or CreateOnce. The goal of 3 is above the 2 points of one score
  // effect, so a win by stars takes two of them.
  std::vector<TitleConfig::Row> rows = {
      {"CatchObject.Game.TotalTime", "float", "30"},
      {"CatchObject.Game.Goal", "int", "3"},
      {"CatchObject.Game.AppearLine", "float", "100"},
      {"CatchObject.Game.CleanBorder", "int", "100"},
      {"CatchObject.Game.ScreenBottom", "int", "0"},
      {"CatchObject.Game.ScreenTop", "int", "480"},
      {"CatchObject.Game.CreateIntervalMin", "float", "100"},
      {"CatchObject.Game.CreateIntervalMax", "float", "100"},
      {"CatchObject.Vehicle.RadioPoint", "vector2", "240 200"},
      {"CatchObject.Vehicle.RadioLineCount", "int", "6"},
      {"CatchObject.ItemBaseType.GXItem.ObstacleStunTime", "float", "1"},
      {"CatchObject.ItemBaseType.GXItem.GatePointCount", "int", "5"},
      {"CatchObject.ItemBaseType.GXItem.EnterPoint", "vector2", "240 200"},
      {"CatchObject.ItemBaseType.GXItem.EnterRadio", "float", "10"},
      {"CatchObject.ItemType.ScoreEffect.Visual", "string", "Thing"},
      {"CatchObject.ItemType.ScoreEffect.Score", "int", "2"},
      {"CatchObject.ItemType.ScoreEffect.Speed", "vector2", "0 -300"},
      {"CatchObject.ItemType.ScoreEffect.TargetPoint", "vector2", "20 20"},
      {"CatchObject.ItemType.Count", "int", "4"},
  };
  // Six lines at 0, 36, 72, 108, 144 and 180 degrees bound five sectors, which is why
  // RadioLineCount is one more than GatePointCount. The keys count from 1 while i counts from 0.
  for (int i = 0; i < 6; ++i)
    rows.push_back({"CatchObject.Vehicle.Radio" + std::to_string(i + 1), "float", std::to_string(36 * i)});
  // Each gate is written from the same Gate function that AtGate uses later, so an item placed by
  // a test lies on the configured point, give or take the rounding of the text.
  for (int k = 0; k < 5; ++k) {
    Vec3 const g = Gate(k);
    rows.push_back({"CatchObject.ItemBaseType.GXItem.GatePoint" + std::to_string(k + 1), "vector2",
                    std::to_string(g.x) + " " + std::to_string(g.y)});
  }
  // Types 1 to 3 share sector 2 and only type 4 lies elsewhere, in sector 0. Tests that need two
  // items in a row at gate 2 depend on this, and so does the alternation of tracks seen by the
  // CreateOnce test.
  for (auto const& type :
       {Type(1, "Star", 90, 0), Type(2, "Target", 90, 1), Type(3, "Obstacle", 90, -2), Type(4, "Target", 18, 1)})
    rows.insert(rows.end(), type.begin(), type.end());
  return rows;
}

class GantrixSceneTest : public CatchTest {
 protected:
  void SetUp() override {
    CatchTest::SetUp();
    tMath::generateFloatTrigonometricFunctionTable();
    std::vector<std::string> turnstile;
    // Gives each of the five states its own stretch of six frames: State1 runs from 10 to 15,
    // State5 from 50 to 55. The stretches do not overlap, so no state's end falls inside another.
    for (int i = 1; i <= 5; ++i) {
      turnstile.push_back("State" + std::to_string(i) + "=" + std::to_string(10 * i));
      turnstile.push_back("EndState" + std::to_string(i) + "=" + std::to_string(10 * i + 5));
    }
    turnstile.push_back("LightLeft=0");
    turnstile.push_back("EndLightRight=5");
    // TurningBack and Caught span only a few frames, so a test can wait out a turn in 20 ticks.
    // The names must match those the items play.
    Start(CatchKit::Visual("Turnstile", turnstile, 40, 40) +
          CatchKit::Visual("Thing",
                           {"Caught=0", "EndCaught=2", "TurnBack=4", "EndTurnBack=6", "TurningBack=8",
                            "EndTurningBack=10", "Pause=12", "EndPause=40", "Disappear=42", "EndDisappear=44"},
                           10, 10));
    gCues.clear();
    CatchObjectSceneBase::sCueListener = Listen;
  }
  void TearDown() override {
    // The listener is static and would outlive this fixture, so it is taken off before the base
    // class tears the engine down.
    CatchObjectSceneBase::sCueListener = nullptr;
    CatchTest::TearDown();
  }
  // Returns void because the ASSERT macros leave a function with a plain return. With ticks at 0
  // the scene exists but has not run yet, which the refusal test needs to read its reason first.
  void Launch(std::string const& scene = Scene(), std::string const& config = "Data/G/gantrix.xml", int ticks = 3) {
    // The good config is written on each launch whatever path is passed, so a launch with another
    // path fails for that path alone and not for lack of a file.
    CatchKit::Write("Data/G/gantrix.xml", TitleConfig::Xml(Config()));
    mScene = LaunchGame("Gantrix.xui", scene, config, "MiniGame2", ticks);
    mGame = S::FromHandle(mScene);
    ASSERT_NE(nullptr, mGame);
  }
  // Each timeline end finishes one of the two stages before play, the second being the countdown.
  // The tick of zero length lets the running state settle without moving anything, and the cues of
  // the way there are then dropped.
  void ToRunning() {
    Launch();
    Send(mScene, XM_TIMELINE_END);
    Send(mScene, XM_TIMELINE_END);
    ASSERT_EQ(S::eGameState_Running, mGame->GetGameState());
    ASSERT_NE(nullptr, mGame->mVehicle);
    Frames(1, 0.0f);
    gCues.clear();
  }
  GantrixVehicle* Turnstile() { return mGame->mVehicle; }
  // An item of that type, made whatever the track before it.
  GantrixItem* Item(int type) {
    // The factory does not put two consecutive items in the same sector. Forgetting the last one
    // lets a test ask for types 1, 2 and 3 in a row, though all three come down at 90 degrees.
    mGame->mGantrixFactory->mLastSector = -1;
    _XUIOBJ* e = mGame->mFactory->CreateItem(CatchObjectItemFactory::eItem_GXItem,
                                             ("CatchObject.ItemType.Type" + std::to_string(type)).c_str());
    if (!e) return nullptr;
    // The gate and entry checks work on the scene's list, so an item made directly has to be
    // entered there before AtGate can have it judged.
    mGame->mItems.push_back(e);
    return dynamic_cast<GantrixItem*>(CatchObjectItemFrame::FromHandle(e)->mItem);
  }
  // The item at gate k, judged there.
  void AtGate(GantrixItem* item, int k) {
    // The hot point is set by hand and the check called directly, without a tick, so neither time
    // nor movement blurs where the item is judged.
    item->mHotPoint = Gate(k);
    mGame->CheckCatchObject();
  }
  void Key(std::uint32_t code) {
    XUIMessageInput input{};
    input.dwKeyCode = code;
    Send(Turnstile()->m_hObj, XM_KEY_DOWN, &input, sizeof(input));
  }

  _XUIOBJ* mScene = nullptr;
  S* mGame = nullptr;
};

TEST_F(GantrixSceneTest, TheFingerTurnsTheTurnstileTowardTheSectorItPointsAtWithOneCuePerChange) {
  ToRunning();
  ASSERT_EQ(10, Turnstile()->GetState()) << "the middle at the countdown";
  // The angles of the first four points are about 29, 90, 113 and 153 degrees, which fall in
  // sectors 0, 2, 3 and 4, and the position is 8 plus the sector. The last two points give no
  // angle, so the turnstile keeps position 12.
  struct Case {
    float x, y;
    int position;
  } const cases[] = {
      {60, 100, 8},   {240, 50, 10}, {300, 60, 11}, {400, 120, 12}, {380, 200, 12},  // level with the pivot: no angle
      {100, 260, 12},                                                                // below it
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Turnstile()->ChangeDirection(c.x, c.y);
    EXPECT_EQ(c.position, Turnstile()->GetState());
  }
  // The changes are 10 to 8, 8 to 10, 10 to 11 and 11 to 12. The two points without an angle add
  // no cue.
  EXPECT_EQ(4, Heard("5_4_A_Game_Turnstile")) << "one per real change";
  Turnstile()->ChangeDirection(410, 125);
  EXPECT_EQ(4, Heard("5_4_A_Game_Turnstile")) << "within the sector: none";
  // A point exactly on a radio line is in no sector.
  float a = 0;
  ASSERT_TRUE(GantrixVehicle::AngleOf(100, 150, a));
  // The line is moved onto the point's own computed angle, about 19.7 degrees, instead of choosing
  // a point for the line. That makes the two floats exactly equal, which a hand-picked point could
  // miss by rounding.
  CatchObjectParamReader::Get().mGame.mRadio[1] = a;
  Turnstile()->ChangeDirection(100, 150);
  EXPECT_EQ(12, Turnstile()->GetState());
  EXPECT_EQ(-1, GantrixVehicle::SectorOf(100, 150));
}

TEST_F(GantrixSceneTest, KeysTurnItAStepButNotPastTheEndsNorWhileItemsRideOrItIsStunned) {
  ToRunning();
  // Key 1 goes one position up and key 2 one down, within 8 to 12. The fifth step starts from 9,
  // which the step before did not reach, so the loop sets that position first.
  struct Step {
    std::uint32_t key;
    int from, to;
  } const steps[] = {{1, 10, 11}, {1, 11, 12}, {1, 12, 12}, {2, 12, 11}, {2, 9, 8}, {2, 8, 8}};
  for (Step const& s : steps) {
    SCOPED_TRACE(std::to_string(s.key) + " from " + std::to_string(s.from));
    if (Turnstile()->GetState() != s.from) Turnstile()->ChangeStateAction(s.from);
    Key(s.key);
    EXPECT_EQ(s.to, Turnstile()->GetState());
  }
  // Any handle serves as a rider, since the lock asks only whether the set is empty. It is cleared
  // again before the stun, or the second lock could not be told from the first.
  Turnstile()->mRiders.insert(mScene);
  Key(1);
  Turnstile()->ChangeDirection(400, 120);
  EXPECT_EQ(8, Turnstile()->GetState()) << "riders lock turning";
  Turnstile()->mRiders.clear();
  Turnstile()->Stun_Set(1);
  Key(1);
  EXPECT_EQ(8, Turnstile()->GetState()) << "so does the stun";
  // A stun the round ended in is over when the next one counts down.
  mGame->ChangeGameState(S::eGameState_Lost);
  mGame->ChangeGameState(S::eGameState_Finished);
  mGame->ChangeGameState(S::eGameState_Countdown);
  mGame->ChangeGameState(S::eGameState_Running);
  EXPECT_FALSE(Turnstile()->Stun_GetIsRunning());
  Key(1);
  // The turnstile was left at 8, so 11 also shows that the countdown put it back to the middle: 10
  // plus one step. Without that reset the key would give 9.
  EXPECT_EQ(11, Turnstile()->GetState()) << "it turns from its first frame";
}

TEST_F(GantrixSceneTest, ConsecutiveItemsComeOnOtherTracksAndTravelToTheEntry) {
  ToRunning();
  // No track has this number, so the first item passes. The configured types lie in two sectors
  // only, so from then on the tracks have to alternate between 1 and 3.
  int previous = -1;
  for (int i = 0; i < 30; ++i) {
    mGame->mFactory->CreateOnce();
    ASSERT_FALSE(mGame->mItems.empty());
    GantrixItem* item = dynamic_cast<GantrixItem*>(CatchObjectItemFrame::FromHandle(mGame->mItems.back())->mItem);
    ASSERT_NE(nullptr, item);
    EXPECT_NE(previous, item->mTrack);
    previous = item->mTrack;
  }
  GantrixItem* star = Item(1);
  ASSERT_NE(nullptr, star);
  EXPECT_EQ(3, star->mTrack) << "1 + the sector at 90 degrees";
  // The star starts at (240, 60) and the entry is at (240, 200), so its direction is (0, 1). The
  // configured (0, 100) and (200, 0) become (0, 100) and (0, 200).
  EXPECT_NEAR(0, star->mSpeed.x, 1e-3) << "straight down to the entry, at the length of its speed";
  EXPECT_NEAR(100, star->mSpeed.y, 1e-3);
  EXPECT_NEAR(200, star->mSpeedStop.y, 1e-3) << "riding at the length of its SpeedEx";
}

TEST_F(GantrixSceneTest, AtTheGateAStarRidesThroughTheOpenTurnstileAndTurnsBackAtAClosedOneATargetTurningFirst) {
  ToRunning();
  GantrixItem* star = Item(1);
  AtGate(star, 2);
  EXPECT_EQ(CatchObjectNormal::eAction_Stop, star->mState) << "position 10 faces gate 2";
  EXPECT_EQ(1u, Turnstile()->mRiders.count(star->mObject));
  Turnstile()->ChangeDirection(60, 100);
  EXPECT_EQ(10, Turnstile()->GetState()) << "locked while it rides";
  // Five px from the entry point, inside the EnterRadio of 10. The same check that judges gates
  // then lets the star in and takes it off the riders.
  star->mHotPoint = Vec3(240, 195, 0);
  mGame->CheckCatchObject();
  EXPECT_TRUE(Turnstile()->mRiders.empty()) << "entered";
  EXPECT_EQ(1, Heard("5_4_A_Game_SpecialBonusObject"));

  // Position 9 faces gate 1, so for an item at gate 2 the turnstile is closed.
  Turnstile()->ChangeStateAction(9);
  GantrixItem* other = Item(1);
  AtGate(other, 2);
  EXPECT_EQ(CatchObjectNormal::eAction_TurnBack, other->mState) << "position 9: back at once";
  GantrixItem* target = Item(2);
  AtGate(target, 2);
  EXPECT_EQ(GantrixItem::eState_TurningBack, target->mState) << "a target plays its turn first";
  Frames(20, 1.0f / 60);
  EXPECT_EQ(CatchObjectNormal::eAction_TurnBack, target->mState) << "and then goes back";
  EXPECT_LT(target->mSpeed.y, 0);
}

TEST_F(GantrixSceneTest, AnObstacleCostsItsPointsStunsTheTurnstileSendsItsTrackBackAndLeavesWhenTheStunEnds) {
  ToRunning();
  mGame->mScore = 5;
  // The rider has to be on board before the obstacle arrives, because the test is about what the
  // stun does to an item already let through gate 2.
  GantrixItem* rider = Item(2);
  AtGate(rider, 2);
  ASSERT_EQ(1u, Turnstile()->mRiders.size());
  GantrixItem* obstacle = Item(3);
  AtGate(obstacle, 2);
  // The obstacle's score of -2 is added to the 5 set above.
  EXPECT_EQ(3, mGame->mScore);
  EXPECT_EQ(1, mGame->mCard.costs) << "counted apart, for the cards to name";
  EXPECT_EQ(0, mGame->mCard.things) << "the rider turned back is no present let in";
  EXPECT_TRUE(Turnstile()->Stun_GetIsRunning());
  EXPECT_EQ(1, Heard("5_4_A_Game_PenaltyObject"));
  EXPECT_EQ(GantrixItem::eAction_AtGate, obstacle->mState) << "held at its gate";
  EXPECT_NE(CatchObjectNormal::eAction_Stop, rider->mState) << "the rider on its track turns back";
  EXPECT_TRUE(Turnstile()->mRiders.empty()) << "and no longer locks the turnstile";
  // Position 10 still faces gate 2, so without the stun this star would ride through. Only the
  // stun can be what turns it back.
  GantrixItem* late = Item(1);
  AtGate(late, 2);
  EXPECT_EQ(CatchObjectNormal::eAction_TurnBack, late->mState) << "during the stun every item turns back";
  // Fifty ticks are about 0.83 s, short of the stun of 1 s. The 15 after them bring it to about
  // 1.08 s, just past its end, while the obstacle is still in its \"Caught\" state.
  Frames(50, 1.0f / 60);
  EXPECT_EQ(GantrixItem::eAction_AtGate, obstacle->mState) << "it waits out the stun";
  Frames(15, 1.0f / 60);
  EXPECT_FALSE(Turnstile()->Stun_GetIsRunning());
  EXPECT_EQ(CatchObjectNormal::eAction_Caught, obstacle->mState) << "\"Caught\" when the stun ends";
  Turnstile()->ChangeDirection(60, 100);
  EXPECT_EQ(8, Turnstile()->GetState()) << "it turns again";
  mGame->mScore = -1;
  Frames(1, 0.0f);
  EXPECT_EQ(0, mGame->mScore) << "a negative score is set to 0";
}

TEST_F(GantrixSceneTest, AStarsPointsComeWhenItsEffectCrossesTheLineLeftwardsOrOnceAtTimeUp) {
  ToRunning();
  GantrixItem* star = Item(1);
  // The star goes straight to the entry without passing a gate. Its own score is 0, so whatever
  // the score shows later comes from the flying effect.
  star->mHotPoint = Vec3(240, 195, 0);
  mGame->CheckCatchObject();
  auto flying = [&]() -> CatchObjectPhysicalItem* {
    for (_XUIOBJ* e : mGame->mItems)
      if (auto* p = dynamic_cast<CatchObjectPhysicalItem*>(CatchObjectItemFrame::FromHandle(e)->mItem)) return p;
    return nullptr;
  };
  CatchObjectPhysicalItem* points = flying();
  ASSERT_NE(nullptr, points);
  EXPECT_LT(points->mSpeed.x, 0) << "turned toward its target point";
  EXPECT_EQ(0, mGame->mScore) << "not yet";
  // From x 240 at about 235 px/s leftwards it crosses x 100 within a second.
  for (int i = 0; i < 60 && mGame->mScore == 0; ++i) Frames(1, 1.0f / 60);
  EXPECT_EQ(2, mGame->mScore);
  Vec3 edge, size;
  // The edge of the judged box is measured, not the hot point. A tick moves it about 3.9 px, so at
  // the moment of counting it can be at most that far from the line, within the 5 px allowed.
  points->GetJudgeAAWH(edge, size);
  EXPECT_GT(edge.x, 100.0f) << "counted in the frame whose step (under 300 / 60 px) crosses x 100";
  EXPECT_LT(edge.x, 105.0f);
  Frames(20, 1.0f / 60);
  EXPECT_EQ(2, mGame->mScore) << "once";

  GantrixItem* second = Item(1);
  second->mHotPoint = Vec3(240, 195, 0);
  mGame->CheckCatchObject();
  // Less than the tick of 1/60 s that follows, so the round ends in that tick, long before the
  // second effect could reach the line.
  mGame->mTotalTime.Set(0.01f);
  Frames(1, 1.0f / 60);
  EXPECT_EQ(4, mGame->mScore) << "counted at time-up";
  EXPECT_EQ(0, mGame->mCard.things) << "the cards count no star as a present";
  EXPECT_EQ(2, mGame->mCard.bonuses);
  EXPECT_EQ(S::eGameState_Won, mGame->GetGameState()) << "4 reaches the goal of 3";
  EXPECT_EQ(1, Heard("5_4_A_Game_OutroWin"));
  EXPECT_EQ(1, Heard("5_4_A_Game_OutroWinSFX"));
}

TEST_F(GantrixSceneTest, AnItemOnNoGatesPathReachesTheEntryUndecidedAndOneAtTheEntryStandsStill) {
  ToRunning();
  GantrixItem* target = Item(4);  // at 18 degrees, off every gate's 8 px
  // About 5.4 px from the entry point, so inside its radius of 10, and more than 50 px from gate
  // 0, the nearest gate on this item's side.
  target->mHotPoint = Vec3(235, 198, 0);
  mGame->CheckCatchObject();
  EXPECT_EQ(0, target->mGatePassed);
  EXPECT_EQ(1, mGame->mScore) << "a target scores";
  EXPECT_EQ(1, mGame->mCard.things);
  EXPECT_EQ(1, Heard("5_4_A_Game_CA"));
  // A type whose hot point is the entry point: no direction to go.
  CatchObjectParamReader& r = CatchObjectParamReader::Get();
  // This is exactly where type 1 starts, so the way to the entry has length 0 and cannot be scaled
  // to a speed. It has to be set before Item, as the speeds are worked out when the item is made.
  r.mGXEnterPoint = Vec3(240, 60, 0);
  GantrixItem* still = Item(1);
  ASSERT_NE(nullptr, still);
  EXPECT_EQ(0, still->mSpeed.x);
  EXPECT_EQ(0, still->mSpeed.y);
  EXPECT_FALSE(std::isnan(still->mSpeedStop.y));
}

TEST_F(GantrixSceneTest, ALaunchWithoutWhatTheGameNeedsLeavesOnItsFirstTick) {
  // The reason is a piece of the text that Refusal must contain, so each row also proves that the
  // launch was refused for its own cause and not for another.
  struct Case {
    std::string skip, config, reason;
  } const cases[] = {
      {"", "", "ConfigFilePath"},
      {"", "Data/G/missing.xml", "does not load"},
      {"Vehicle", "Data/G/gantrix.xml", "\"Vehicle\""},
      {"Blocker_Control", "Data/G/gantrix.xml", "\"Blocker_Control\""},
      {"LettersWillAppearInThisLayer", "Data/G/gantrix.xml", "\"LettersWillAppearInThisLayer\""},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.reason);
    // No tick is run here, so the refusal is read while the scene is still waiting. The single
    // tick after it is the one in which the game leaves.
    Launch(Scene(c.skip), c.config, 0);
    EXPECT_NE(std::string::npos, mGame->Refusal().find(c.reason)) << mGame->Refusal();
    Frames(1, 0.0f);
    EXPECT_EQ(S::eGameState_Idle, mGame->GetGameState()) << "never entered";
    EXPECT_EQ(HudScene::kNoLayer, mGame->mHudLayer) << "the HUD goes back";
  }
}

}  // namespace
