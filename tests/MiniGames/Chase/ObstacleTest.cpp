/*
 * Drives the three Chase obstacles against a tow truck and checks both sides of a contact: the
 * truck's state and dodge flag, and the obstacle's box, animation and motion track. A test places
 * its obstacles through the fixture, makes a runner with truck(), then either lets Ruxen_OnGround
 * find the contact or sends the collision message by hand with hit(). Time passes through explicit
 * update calls, so frame counts stand for seconds at 60 frames a second. Further tests cover the
 * fly-away track, the cell listing of ChaseContact and the Lua accessors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/GameMessage/XGameMsg.h"
#include "GE2D/MotionInstance.h"
#include "GE2DTestSupport.h"
#include "MiniGames/Chase/BreakAbleObject.h"
#include "MiniGames/Chase/ChaseContact.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/CrossObject.h"
#include "MiniGames/Chase/CrouchObject.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/Chase/Ruxen_OnGround.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

namespace {

typedef tMath::tVector<float, 3> Vec3;
typedef tMath::tAABB<float, 2> Box;

const float kFrame = 1.0f / 60;

// The three obstacles (sprite "obstacle": action 1 lasting 0.5 s, 9 0.3 s)
// in the back lane of two lanes of floor, met by a tow truck.
class ObstacleTest : public ChaseFixture {
 protected:
  void SetUp() override {
    ChaseFixture::SetUp();
    twoLanes();
  }
  // Sets the obstacle's centre 16 above the floor at y 240, at the back lane's depth of 1. The
  // motion name picks a track such as "loop" or "wait"; null leaves the obstacle without one.
  template <class T>
  T* obstacle(const char* className, float x, const char* motion = nullptr, int param1 = 0,
              const char* effect = nullptr, int effectAction = 0) {
    return placed<T>(className, record("obstacle", x, 240 - 16, 1.0f, motion, param1), effect, effectAction);
  }
  // A tow truck facing right that has had one frame (its collision tests
  // sweep over the frame time).
  Ruxen* truck(float x) {
    Ruxen* made = runner<Ruxen>("Ruxen", "ruxen", x, 0);
    // The frame may move the truck as well as change its state, so position, direction and state
    // are set again after it.
    made->update(kFrame);
    made->forceSetPosition(Vec3(x, 240 - 16, 1.0f));
    made->setDirection(eDIR_Right);
    // That frame may have knocked it down: it starts up, running, not held.
    made->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
    made->release();
    return made;
  }
  // Hands the message straight to the obstacle and returns whether it was handled. The payload has
  // no field names, so the write order is part of the format: push x, push y, then the id of the
  // other party.
  static bool hit(XEntity* obstacle, float pushX, float pushY, XObjectID from) {
    XGameMsg msg;
    msg.mType = XGM_CollisionDetected;
    msg.mReceiver = obstacle->getObjID();
    msg.write(pushX);
    msg.write(pushY);
    msg.write(from);
    return obstacle->dealMessage(msg);
  }
  // The result tells whether the obstacle accepted the start, which is what the tests compare.
  static bool startMotion(XEntity* obstacle) {
    XGameMsg msg;
    msg.mType = XGM_StartMotion;
    msg.mReceiver = obstacle->getObjID();
    return obstacle->dealMessage(msg);
  }
  // Passes on the two flags of the track's status and drops its time. An obstacle placed without a
  // track must not be given here, since the motion is used unchecked.
  static void motion(XEntity* e, int& playing, int& paused) {
    float time;
    e->getMotion()->getStatus(time, playing, paused);
  }
  static unsigned state(XEntity* e) { return e->getEntityState()->getCurrentState(); }
};

TEST_F(ObstacleTest, ARunnerBreaksABreakableWhileInvincibleElseIsBumpedAndItGoesAfterAction1) {
  struct Case {
    float x;  // the breakable's box starts 17 units right of it, 1 beyond the truck's
    bool invincible;
    unsigned state;
    // How far the left edge of the breakable's box moves during the one ground step.
    float boxShift;
  };
  const Case cases[] = {
      {100, false, 11, 0},      // bumped (11, 6), the dodge failed
      {100 - 7, true, 27, 40},  // 8 units short: the invincible probe reaches 10
      {100 - 7, false, 2, 0},   // the plain probe does not
  };
  for (const Case& c : cases) {
    BreakAbleObject* crate = obstacle<BreakAbleObject>("BreakAbleObject", 133);
    Ruxen* runner = truck(c.x);
    if (c.invincible) runner->setInvincible(true);
    // Read before the ground step, because a break shifts the box within that same step.
    const float before = crate->getCurrentBox().mMinX;
    Ruxen_OnGround ground(runner);
    // The ground step runs alone, without the runner's full update, so what follows comes from
    // this single probe.
    ground.update(kFrame);
    EXPECT_EQ(state(runner), c.state) << c.x << " " << c.invincible;
    EXPECT_FLOAT_EQ(crate->getCurrentBox().mMinX - before, c.boxShift) << c.x;
    // State 2 is the undisturbed run: there was no contact, so the crate still shows action 0 and
    // the dodge still counts as successful.
    if (c.state == 2) {
      EXPECT_EQ(crate->getModel().getCurrentAnimationID(), 0u);
      EXPECT_TRUE(runner->isSuccessDodge());
    } else {
      EXPECT_EQ(crate->getModel().getCurrentAnimationID(), BreakAbleObject::kBreakAction);
      EXPECT_FALSE(runner->isSuccessDodge()) << "the probe's touch marks the dodge failed";
      if (c.state == 11) {
        EXPECT_EQ(runner->getEntityState()->getCurrentParam(), 6u);
        EXPECT_FLOAT_EQ(runner->getEntityState()->getTimer(), 0.4f);
      }
      // Its sprite plays by the world's frame time.
      crate->getModel().update(0.3f);
      EXPECT_TRUE(crate->isValid());
      // 0.3 + 0.25 = 0.55 s, just past the 0.5 s of action 1; the check before it falls inside the
      // action.
      crate->getModel().update(0.25f);
      EXPECT_FALSE(crate->isValid()) << "gone when action 1 has played";
    }
    // Both objects leave the world so that the next case's truck meets its own crate and not this
    // one.
    crate->setValid(false);
    runner->setValid(false);
  }
}

TEST_F(ObstacleTest, APushedCrouchObstacleHoldsItsTrackTwoSecondsAndAnUnpushedOneOnlyPlaysAction9) {
  Ruxen* runner = truck(100);
  struct Case {
    // The push is given as the truck would feel it; the obstacle's box moves the opposite way.
    float pushX, pushY;
    bool holds;
  };
  const Case cases[] = {{-6, 0, true}, {0, 0, false}};
  for (const Case& c : cases) {
    CrouchObject* bar = obstacle<CrouchObject>("CrouchObject", 300, "loop");
    ASSERT_NE(bar->getMotion(), nullptr);
    bar->update(kFrame);
    const float before = bar->getCurrentBox().mMinX;
    EXPECT_TRUE(hit(bar, c.pushX, c.pushY, runner->getObjID()));
    // A push of -6 shifts the box by +6, and a push of 0 leaves it in place.
    EXPECT_FLOAT_EQ(bar->getCurrentBox().mMinX - before, -c.pushX) << "the box yields until refreshed";
    EXPECT_EQ(bar->getModel().getCurrentAnimationID(), CrouchObject::kHitAction);
    EXPECT_FALSE(runner->isSuccessDodge());
    // The runner is shared by both cases and the hit has just cleared its dodge flag, so it is set
    // again for the next check to mean something.
    runner->setDodgeState(true);
    int playing, paused;
    motion(bar, playing, paused);
    EXPECT_EQ(paused, c.holds ? 1 : 0) << c.pushX;
    // The pause timer counts down from 2 while the track is held; without a push it stays at 0 and
    // the track keeps playing.
    EXPECT_FLOAT_EQ(bar->getPauseTimer(), c.holds ? 2.0f : 0.0f);
    if (!c.holds) continue;
    // Held, each refresh keeps the edge on the player's side where the push
    // left it; once the track moves on the box follows the sprite again.
    for (int i = 0; i < 60; ++i) bar->update(kFrame);
    EXPECT_FLOAT_EQ(bar->getCurrentBox().mMinX, before + 6) << "1 s into the hold";
    // Two seconds later it moves on, though the truck is near: the search
    // for characters goes through the player filter, which passes nobody.
    runner->forceSetPosition(Vec3(300 - 32 - 5, 240 - 16, 1.0f));
    // With the 60 frames above this makes 117 since the hit, three short of the 120 that two
    // seconds take.
    for (int i = 0; i < 57; ++i) bar->update(kFrame);
    motion(bar, playing, paused);
    EXPECT_EQ(paused, 1) << "1.97 s";
    // Frame 121 since the hit is past the two seconds, so the track has been released.
    for (int i = 0; i < 4; ++i) bar->update(kFrame);
    motion(bar, playing, paused);
    EXPECT_EQ(paused, 0) << "2.03 s";
    // The box is refreshed by an update, so one more frame is run before comparing it with the
    // sprite, whose half width is 16.
    bar->update(kFrame);
    EXPECT_FLOAT_EQ(bar->getCurrentBox().mMinX, bar->getModel().mPosition.x - 16);
    EXPECT_EQ(playing, 1);
  }
}

TEST_F(ObstacleTest, OnlyAWaitingTrackStartsOnTheStartMotionMessage) {
  BreakAbleObject* looping = obstacle<BreakAbleObject>("BreakAbleObject", 300, "loop");
  CrouchObject* waiting = obstacle<CrouchObject>("CrouchObject", 500, "wait");
  CrossObject* still = obstacle<CrossObject>("CrossObject", 700);
  // The call reports false when there is nothing to start, either because the track already runs
  // by itself or because there is none.
  EXPECT_FALSE(startMotion(looping)) << "mode 0";
  EXPECT_FALSE(startMotion(still)) << "no track";
  int playing, paused;
  motion(waiting, playing, paused);
  EXPECT_EQ(playing, 0);
  EXPECT_TRUE(startMotion(waiting));
  motion(waiting, playing, paused);
  EXPECT_EQ(playing, 1);
  // Starting sets the pause timer to -1, which differs from the 2 of a hold and the 0 of an
  // untouched track.
  EXPECT_FLOAT_EQ(waiting->getPauseTimer(), -1.0f);
  // The track lifts the bar 40 units over its second.
  for (int i = 0; i < 61; ++i) waiting->update(kFrame);
  EXPECT_NEAR(waiting->getPosition().y, 240 - 16 + 40, 0.5f);

  // A hit stops a looping track for good.
  Ruxen* runner = truck(100);
  // Lets the track run for a frame first, so that the hit stops something already under way.
  looping->update(kFrame);
  hit(looping, 3, 0, runner->getObjID());
  motion(looping, playing, paused);
  // Neither playing nor paused: unlike the crouch obstacle's hold, no timer is left to set the
  // track going again.
  EXPECT_EQ(playing, 0);
  EXPECT_EQ(paused, 0);
  const float x = looping->getPosition().x;
  for (int i = 0; i < 30; ++i) looping->update(kFrame);
  EXPECT_FLOAT_EQ(looping->getPosition().x, x);
}

TEST_F(ObstacleTest, ACrossObstacleKnocksDownByItsParameterUnlessInvincibleAndAlwaysYields) {
  struct Case {
    int param;
    bool invincible;
    // The runner's state right after the hit: 11 is knocked down, 27 is the invincible run and 2
    // the plain one.
    unsigned state;
    float time;
  };
  const Case cases[] = {
      {6, false, 11, 0.4f},  // the truck's action 1
      {4, false, 11, 0.5f},  // action 2
      {6, true, 27, 0},      // invincible: not knocked down
      {5, false, 2, 0},      // no time for this parameter: traced and skipped
  };
  for (const Case& c : cases) {
    CrossObject* cross = obstacle<CrossObject>("CrossObject", 300, nullptr, c.param, "effect", 1);
    ASSERT_NE(cross->getEffectModel(), nullptr);
    Ruxen* runner = truck(100);
    if (c.invincible) runner->setInvincible(true);
    const float before = cross->getCurrentBox().mMinX;
    // The message counts as handled in all four cases, even where the runner is not knocked down.
    EXPECT_TRUE(hit(cross, -3, 0, runner->getObjID()));
    EXPECT_EQ(state(runner), c.state) << c.param << " " << c.invincible;
    if (c.state == 11) {
      EXPECT_EQ(runner->getEntityState()->getCurrentParam(), static_cast<unsigned>(c.param));
      EXPECT_FLOAT_EQ(runner->getEntityState()->getTimer(), c.time);
      // When the knock-down timer runs out the runner goes back to running, state 2.
      EXPECT_EQ(runner->getEntityState()->getNextState(), 2u);
    }
    // The push of -3 moves the box by +3 whatever happened to the runner.
    EXPECT_FLOAT_EQ(cross->getCurrentBox().mMinX - before, 3);
    EXPECT_EQ(cross->getModel().getCurrentAnimationID(), CrossObject::kHitAction);
    EXPECT_EQ(cross->getEffectModel()->getCurrentAnimationID(), 1u);
    EXPECT_TRUE(runner->isSuccessDodge()) << "a cross leaves the dodge alone";
    cross->setValid(false);
    runner->setValid(false);
  }
  // An effect name that cannot be found leaves the effect model null, but the obstacle itself is
  // still made and keeps its parameter.
  CrossObject* bare = obstacle<CrossObject>("CrossObject", 300, nullptr, 6, "no_such_effect", 1);
  EXPECT_EQ(bare->getEffectModel(), nullptr);
  EXPECT_EQ(bare->getParameter(), 6);
  EXPECT_EQ(obstacle<BreakAbleObject>("BreakAbleObject", 500, nullptr, 6)->getParameter(), 0)
      << "the breakable and crouch obstacles do not read their block parameter";
}

TEST_F(ObstacleTest, TheFlyAwayStartsWhereTheObstacleIsDrawnAndASecondSampleStartsAgain) {
  BreakAbleObject* crate = obstacle<BreakAbleObject>("BreakAbleObject", 300);
  crate->addSample();
  crate->addSample();
  const ObstacleFlight::PositionTrack& track = crate->getFlight().getPositionTrack();
  // Two keys and not four: the second call replaces the first one's keys instead of appending to
  // them.
  ASSERT_EQ(track.size(), 2);
  EXPECT_FLOAT_EQ(track.mKeys[0].time, 0);
  EXPECT_FLOAT_EQ(track.mKeys[1].time, 2);
  EXPECT_FLOAT_EQ(track.mKeys[1].value.x, 480);
  EXPECT_FLOAT_EQ(track.mKeys[1].value.y, 0);
  // The track lasts 2 s. One second in, the flight is unfinished and the crate stays valid; the
  // next second lands exactly on the last key, which already counts as the end, and the crate is
  // made invalid.
  EXPECT_FALSE(crate->updateFlyAway(1.0f));
  EXPECT_TRUE(crate->isValid());
  EXPECT_TRUE(crate->updateFlyAway(1.0f));
  EXPECT_FALSE(crate->isValid());
}

// The grid has 80 columns of 480 and 50 rows of 272, numbered row by row. A box from 0,0 to
// 480,272 thus touches columns 0 and 1 in rows 0 and 1, which gives cells 0, 1, 80 and 81.
TEST_F(ObstacleTest, AnUpdateRectangleListsOnlyTheCellsOfTheGrid) {
  const float nan = std::nanf("");
  struct Case {
    Box area;
    size_t cells;
    // Lowest and highest cell index; not compared in the cases that expect no cells.
    int first, last;
  };
  const Case cases[] = {
      {Box(0, 0, 480, 272), 4, 0, 81},                 // both ends in
      {Box(-1e9f, -1e9f, 1e9f, 1e9f), 4000, 0, 3999},  // the whole grid once
      {Box(-100, 0, 400, 0), 1, 0, 0},                 // from the first step inside
      {Box(38400, 0, 50000, 0), 0, 0, 0},              // past the 80th column
      {Box(0, 13600, 0, 20000), 0, 0, 0},              // past the 50th row
      {Box(-5000, -5000, -1, -1), 0, 0, 0},
      {Box(nan, 0, 100, 100), 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<int> cells;
    ChaseContact::gridCells(c.area, 0, tMath::tVector<float, 2>(0, 0), cells);
    EXPECT_EQ(cells.size(), c.cells) << c.area.min.x << " " << c.area.max.x;
    // The size check above does not stop the test, so an empty list has to be caught before the
    // ends of the set are read.
    if (cells.empty() || c.cells == 0) continue;
    const std::set<int> unique(cells.begin(), cells.end());
    // A set drops duplicates, so equal sizes mean that no cell is listed twice, even for the box
    // far larger than the grid.
    EXPECT_EQ(unique.size(), cells.size());
    EXPECT_EQ(*unique.begin(), c.first);
    EXPECT_EQ(*unique.rbegin(), c.last);
  }
}

TEST_F(ObstacleTest, ScriptsGetEachObstacleOfAnIdOrNil) {
  BreakAbleObject* crate = obstacle<BreakAbleObject>("BreakAbleObject", 300);
  CrossObject* cross = obstacle<CrossObject>("CrossObject", 500);
  CrouchObject* bar = obstacle<CrouchObject>("CrouchObject", 700);
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::set(L, "b", crate->getObjID());
  lua_tinker::set(L, "x", cross->getObjID());
  lua_tinker::set(L, "c", bar->getObjID());
  // runLua gives back an error text, empty when the asserts pass. Asking an id for the wrong kind
  // of obstacle must give nil and not raise an error, so that scripts can test for it.
  EXPECT_EQ(
      runLua("assert(getmetatable(b:getBreakAbleObject()) == 'BreakAbleObject')\n"
             "assert(getmetatable(x:getCrossObject()) == 'CrossObject')\n"
             "assert(getmetatable(c:getCrouchObject()) == 'CrouchObject')\n"
             "assert(b:getCrossObject() == nil and x:getCrouchObject() == nil and c:getBreakAbleObject() == nil)"),
      "");
}

}  // namespace
