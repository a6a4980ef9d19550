// The train over a real world: its animation and sound loops by speed, the
// star speed-up, the engine gauge and the stars it throws, the heart-or-star
// smoke and the idle prompt.
#include <gtest/gtest.h>

#include "GE2D/BaseObject/XObjectPool.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSmoke.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameStar.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "HobrinTrainFixture.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

namespace {

typedef HobrinMiniGameSequencer S;

class HobrinTrainTest : public HobrinTrainFixture {
 protected:
  // Tries every slot of the world's pool as an object id and keeps those that resolve to a star;
  // slots that yield null are skipped. The pointers belong to the world, so they must not be used
  // after configure(), which destroys it.
  std::vector<HobrinMiniGameStar*> stars() {
    std::vector<HobrinMiniGameStar*> out;
    XObjectPool& pool = mWorld->getObjectPool();
    for (unsigned i = 0; i < pool.size(); ++i) {
      XObjectID id = {pool.getPoolIndex(), static_cast<std::uint16_t>(i)};
      if (HobrinMiniGameStar* star = id.getTypedObj2<HobrinMiniGameStar>()) out.push_back(star);
    }
    return out;
  }
};

TEST_F(HobrinTrainTest, TheSpeedChoosesTheAnimationAndTheLoops) {
  HobrinMiniGameTrain* t = train();
  ASSERT_TRUE(t);
  // SlowSpeed is 50 and FastSpeed 150, and both limits count as normal: 49 is slow, 50 and 150 are
  // normal, 151 is quick.
  struct Row {
    float speed;
    int animation;
    unsigned long trainCaller, penguinCaller;
  };
  // Walked in order: a normal speed keeps the penguin cue it finds.
  const Row rows[] = {
      {30, 0, S::eCaller_Slowly, S::eCaller_PenguinSlowly},   {50, 1, S::eCaller_Normal, S::eCaller_PenguinSlowly},
      {150, 1, S::eCaller_Normal, S::eCaller_PenguinSlowly},  {151, 2, S::eCaller_Quickly, S::eCaller_PenguinQuickly},
      {100, 1, S::eCaller_Normal, S::eCaller_PenguinQuickly}, {49, 0, S::eCaller_Slowly, S::eCaller_PenguinSlowly},
  };
  for (const Row& row : rows) {
    // Written straight to the train. The fixture's SpeedDown of 0 lets the value last through the
    // frame, so the limits are tested exactly.
    t->mVelocityX = row.speed;
    sHeard.clear();
    frames(1);
    EXPECT_EQ(t->getCurrentAnimation(), row.animation) << row.speed;
    EXPECT_EQ(t->getModel().getCurrentAnimationID(), static_cast<unsigned>(row.animation)) << row.speed;
    EXPECT_EQ(t->getFace()->getCurrentAnimationID(), static_cast<unsigned>(row.animation)) << row.speed;
    EXPECT_EQ(t->getTrainCaller(), row.trainCaller) << row.speed;
    EXPECT_EQ(t->getPenguinCaller(), row.penguinCaller) << row.speed;
  }
  // A loop is owned, so the element restarts it; a penguin cue plays once.
  t->mVelocityX = 200;
  // The last row left the train slow, so the jump to 200 changes both the train's and the
  // penguins' cue, giving two entries in this order.
  sHeard.clear();
  frames(1);
  ASSERT_EQ(sHeard.size(), 2u);
  EXPECT_EQ(sHeard[0].name, "HobrinQuickly");
  EXPECT_TRUE(sHeard[0].owned);
  EXPECT_EQ(sHeard[1].name, "PenguinQuickly");
  EXPECT_FALSE(sHeard[1].owned);
  frames(1);
  EXPECT_EQ(sHeard.size(), 2u) << "no change, no cue";
}

TEST_F(HobrinTrainTest, AStarRunsAtSpeedStarAndASecondOneInTheBurstLeavesItAtSpeedStarClampedLater) {
  HobrinMiniGameTrain* t = train();
  t->mVelocityX = 60;
  frames(1);
  t->setSpeedUp(true);
  EXPECT_EQ(heard("HobrinRunInStar"), 1);
  EXPECT_TRUE(t->isEffectShown());
  // Movement is measured on the box because mVelocityX alone would not show which speed the frame
  // really used.
  float x = t->getAABB().mMinX;
  frames(1);
  EXPECT_NEAR(t->getAABB().mMinX - x, 400 * kFrame, 1e-3) << "at SpeedStar, above MaxSpeed, while the burst lasts";
  EXPECT_EQ(t->getTrainCaller(), S::eCaller_GetStar);
  EXPECT_EQ(t->getPenguinCaller(), S::eCaller_PenguinQuickly);
  // With the frame above this makes 31 frames, just over the 30 that StarSpeedUpTime of 0.5
  // seconds takes.
  frames(30);
  EXPECT_FLOAT_EQ(t->mVelocityX, 60) << "the saved speed comes back";
  EXPECT_FALSE(t->isEffectShown());
  EXPECT_EQ(t->getTrainCaller(), S::eCaller_Normal);

  t->setSpeedUp(true);
  frames(10);
  // Restarts the burst time after 10 frames. 29 frames later 29/60 = 0.483 seconds have passed and
  // it still runs; one more frame ends it. Without the restart it would have ended 20 frames after
  // this call.
  t->setSpeedUp(true);
  frames(29);
  EXPECT_GT(t->getStarTime(), 0);
  frames(1);
  EXPECT_FALSE(t->getStarTime() > 0);
  EXPECT_FLOAT_EQ(t->mVelocityX, 300) << "the second burst saved SpeedStar, clamped to MaxSpeed";
  x = t->getAABB().mMinX;
  frames(1);
  EXPECT_NEAR(t->getAABB().mMinX - x, 300 * kFrame, 1e-3);
}

TEST_F(HobrinTrainTest, AFullGaugeThrowsOneStarThatTheTrainCatchesOnce) {
  struct Case {
    const char* increase;
    int presses;
    int shown;
    size_t stars;
  };
  // Declared outside the loop because the checks after it go on with the last case's train. Each
  // configure() destroys the previous world together with its train.
  HobrinMiniGameTrain* t = nullptr;
  for (const Case& c : {Case{"25", 4, 100, 0}, Case{"26", 4, 104, 1}}) {
    configure({{"OtherConfig.StarIncrease", "float", c.increase}});
    t = train();
    for (int i = 0; i < c.presses; ++i) world().playerSpeedUp();
    // A star needs more than 100: 4 * 25 = 100 throws none and keeps the gauge full, while 4 * 26
    // = 104 throws one. The gauge then returns to 0, but the shown value stays at 104.
    EXPECT_EQ(t->getShownGauge(), c.shown) << c.increase;
    EXPECT_EQ(stars().size(), c.stars) << c.increase;
    EXPECT_FLOAT_EQ(t->getGauge(), c.stars ? 0.0f : 100.0f) << c.increase;
    EXPECT_EQ(heard("StarJump"), static_cast<int>(c.stars)) << c.increase;
  }
  ASSERT_EQ(stars().size(), 1u);
  HobrinMiniGameStar* star = stars().front();
  // Made at the train's box moved by StarDistance, the engine placing the
  // star's sprite at that box's first corner.
  const anim2d::AnimBox box = t->getAABB();
  EXPECT_FLOAT_EQ(star->getPosition().x, box.mMinX + 40);
  EXPECT_FLOAT_EQ(star->getPosition().y, box.mMinY);
  EXPECT_FALSE(star->isHide());

  // The train rolls into it: one speed-up, and the star hides at the origin.
  t->mVelocityX = 100;
  int speedUps = 0;
  for (int i = 0; i < 60; ++i) {
    // The star time rises only when a burst starts and otherwise runs down, so counting rises
    // counts catches. The 60 frames outlast the half-second burst, so a second catch would be
    // noticed.
    const float before = t->getStarTime();
    frames(1);
    speedUps += t->getStarTime() > before;
  }
  EXPECT_EQ(speedUps, 1);
  EXPECT_EQ(heard("HobrinRunInStar"), 1);
  EXPECT_TRUE(star->isHide());
  EXPECT_EQ(star->getState(), 0);
  EXPECT_FLOAT_EQ(star->getPosition().x, 0);
  EXPECT_FLOAT_EQ(star->getPosition().y, 0);
}

TEST_F(HobrinTrainTest, ANegativeDecreaseDrainsTheGaugeToZeroNeverBelow) {
  configure({{"OtherConfig.StarDecrease", "float", "-60"}});
  HobrinMiniGameTrain* t = train();
  world().playerSpeedUp();
  EXPECT_FLOAT_EQ(t->getGauge(), 26);
  // -60 a second is 1 a frame, so 15 frames take 26 to 11. The 60 frames after that would reach
  // -49 without the stop at 0.
  frames(15);
  EXPECT_NEAR(t->getGauge(), 11, 0.01);
  frames(60);
  EXPECT_EQ(t->getGauge(), 0);
  EXPECT_LE(t->getShownGauge(), 0) << "the raw value is shown before the reset";
}

TEST_F(HobrinTrainTest, HeartOrStarSmokeComesEveryNthPress) {
  struct Case {
    const char* count;
    int presses;
    int specials;
  };
  // With 3, presses 3 and 6 of the seven are special. A count of 1, 0 or below makes every press
  // special.
  for (const Case& c : {Case{"3", 7, 2}, Case{"1", 4, 4}, Case{"0", 3, 3}, Case{"-2", 2, 2}}) {
    configure({{"OtherConfig.TapCountOfStarSmokeAppear", "int", c.count}, {"SpeedValue.SpeedUp", "float", "0"}});
    HobrinMiniGameTrain* t = train();
    int specials = 0;
    for (int i = 0; i < c.presses; ++i) {
      // Put back before each press, since a special kind outlasts the press and would otherwise be
      // counted again.
      t->getSmoke().mKind = HobrinMiniGameSmoke::kNormal;
      world().playerSpeedUp();
      specials += t->getSmoke().mKind != HobrinMiniGameSmoke::kNormal;
    }
    EXPECT_EQ(specials, c.specials) << c.count;
    EXPECT_EQ(heard("HeartShapeRise"), c.specials) << c.count;
    // configure() leaves the heard cues in place, so they are cleared here for the next case.
    sHeard.clear();
  }
  // The special kind lasts HeartSmokeTime, then the smoke is plain again.
  HobrinMiniGameTrain* t = train();
  // The world is still that of the last case, count -2, so a single press is enough for a special
  // kind.
  world().playerSpeedUp();
  ASSERT_NE(t->getSmoke().mKind, HobrinMiniGameSmoke::kNormal);
  // 58 frames are 0.967 seconds and the 4 below bring it to 1.033, leaving room on both sides of
  // HeartSmokeTime for rounding in the summed frame times.
  frames(58);
  EXPECT_NE(t->getSmoke().mKind, HobrinMiniGameSmoke::kNormal);
  frames(4);
  EXPECT_EQ(t->getSmoke().mKind, HobrinMiniGameSmoke::kNormal);
}

TEST_F(HobrinTrainTest, AnIdleChildHearsThePromptAfterFiveSecondsAndAgainEveryFive) {
  train();
  // The frame that plays it adds no time, so each comes a frame later.
  frames(299);
  EXPECT_EQ(heard("InactivityPrompt"), 0);
  frames(4);
  EXPECT_EQ(heard("InactivityPrompt"), 1);
  frames(298);
  EXPECT_EQ(heard("InactivityPrompt"), 1);
  frames(4);
  EXPECT_EQ(heard("InactivityPrompt"), 2);
  world().playerSpeedUp();
  // 300 frames reach the five seconds, but the prompt would come only in the next frame. Had the
  // press not restarted the count, the few frames since the second prompt would have brought a
  // third one within this run.
  frames(300);
  EXPECT_EQ(heard("InactivityPrompt"), 2) << "a press restarts the count";
}

TEST_F(HobrinTrainTest, TheTrainIsReachableFromLua) {
  HobrinMiniGameTrain* t = train();
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::push(L, t->getObjID());
  lua_setglobal(L, "id");
  // luaL_dostring gives 0 on success; on failure the error text is on top of the stack, where the
  // message below reads it.
  ASSERT_EQ(luaL_dostring(L, "t = id:HobrinMiniGameTrain(); ok = t ~= nil; crouch = t:crouchEnable(false)"), 0)
      << lua_tostring(L, -1);
  lua_getglobal(L, "ok");
  EXPECT_TRUE(lua_toboolean(L, -1));
  // The Lua state is the script manager's own and outlives this test, so each value read is popped
  // again.
  lua_pop(L, 1);
  // An id without an object must turn into nil in the script, not raise an error.
  lua_tinker::push(L, INVALID_OBJID);
  lua_setglobal(L, "none");
  ASSERT_EQ(luaL_dostring(L, "nothing = none:HobrinMiniGameTrain() == nil"), 0) << lua_tostring(L, -1);
  lua_getglobal(L, "nothing");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
}

}  // namespace
