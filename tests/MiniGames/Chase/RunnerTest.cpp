/*
 * Tests the Chase runners, mainly the tow truck Ruxen and also Skelvane, from pad input to
 * movement, lane changes, score and scripts. Ground behaviour is driven by building the OnGround
 * state over a runner and calling its update, while collisions and items arrive as messages
 * through the world. State numbers recur throughout: 2 is the run, 27 the sped-up or invincible
 * run, 10 a dodge and 11 a bump. A lane change advances through the layer switcher, which settle()
 * steps separately, so a state's timer and the move between lanes can be checked independently.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BaseFramework/StateMachine.h"
#include "GE2D/Controller/ScriptCtrData.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/Map/TerrainInfo.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/Chase/RuxenController.h"
#include "MiniGames/Chase/Ruxen_OnGround.h"
#include "MiniGames/Chase/Skelvane.h"
#include "MiniGames/Chase/Skelvane_OnGround.h"
#include "ScriptManager/ScriptManager.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "lua_tinker.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;

const float kFrame = 1.0f / 60;
// Key bits for the pad, one bit each, so that several held keys are joined with an or.
const uint32_t kUp = 1, kDown = 2, kRight = 4, kLeft = 8, kAction = 16;

// A tow truck whose floor runs along a chosen direction.
class SlopeRuxen : public Ruxen {
 public:
  // Ignores the area asked about and fills in the direction alone, leaving the other fields of the
  // result as the caller had them.
  void getFloorInfo(const tMath::tAABB<float, 2>&, unsigned, const Vec2*, TerrainInfo*, TerrainInfo* result) override {
    result->mDirection = mAlong;
  }
  // Direction of the floor as a unit vector, with y growing downwards; flat until a test changes
  // it.
  Vec2 mAlong{1, 0};
};

class RunnerTest : public ChaseFixture {
 protected:
  // Makes a runner at x 100. The class name and sprite default to the tow truck's, so a different
  // T needs its own two names as well.
  template <class T>
  T* runner_(int lane = 0, const char* className = "Ruxen", const char* sprite = "ruxen") {
    return runner<T>(className, sprite, 100, lane);
  }
  unsigned state(XEntity* e) const { return e->getEntityState()->getCurrentState(); }
  unsigned param(XEntity* e) const { return e->getEntityState()->getCurrentParam(); }
  // Lets the layer switch of a dodge run to its end.
  void settle(XEntity* e, float seconds) {
    // Only the switcher gets frame time here, so the timers of the state machine stand still. The
    // two calls after the loop let the runner take over the result of the switch.
    for (float t = 0; t < seconds; t += kFrame) e->getLayerSwitcher().update(kFrame);
    e->updateLogic();
    e->postStates();
  }
  // Sends the contact through the world, which finds the receiver by its id. Push x, push y and
  // the other's id are read by position and must be written in this order.
  void collision(XEntity* to, float pushX, float pushY, const XObjectID& other) {
    XGameMsg msg;
    msg.mType = XGM_CollisionDetected;
    msg.mReceiver = to->getObjID();
    msg.write(pushX);
    msg.write(pushY);
    msg.write(other);
    mWorld->messageHandle(msg);
  }
  void gotItem(XEntity* to) {
    XGameMsg msg;
    msg.mType = XGM_GotItem;
    msg.mReceiver = to->getObjID();
    mWorld->messageHandle(msg);
  }
};

// Calls the speed rule directly with a run speed of 100, a reduction of 0.5 and steps of half a
// second. From rest the speed jumps to half the run speed whatever the step: the floor test gets
// the same 50 after a single frame. From there it gains 50 a second, may pass the run speed by one
// step, 100 to 125, and is then set back to 100.
TEST_F(RunnerTest, TheGroundSpeedRunsUpToTheRunSpeedDoublesWhenSpedUpAndDropsWhenBumped) {
  const float R = 100, dt = 0.5f;
  struct Case {
    float vx;
    bool spedUp, bumped;
    float next;
  };
  const Case cases[] = {
      {0, false, false, R / 2},                                       // from rest
      {R / 2, false, false, R / 2 + 25},                              // +50 a second
      {R, false, false, R + 25},                                      // still gains at the run speed itself
      {R + 1, false, false, R},                                       // held at R once past it
      {0, true, false, 2 * R},           {R / 2, true, true, 2 * R},  // sped up wins
      {R, false, true, R * 0.5f},                                     // bumped: R times the reduction
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Ruxen_OnGround::nextSpeed(c.vx, R, 0.5f, c.spedUp, c.bumped, dt), c.next)
        << c.vx << " " << c.spedUp << c.bumped;
}

TEST_F(RunnerTest, TheGroundStepFollowsTheFloorAndTheVerticalSpeedIsAdded) {
  twoLanes();
  SlopeRuxen* runner = adopt(new SlopeRuxen, "ruxen", 100, 240 - 16, 0);
  ASSERT_NE(runner, nullptr);
  Ruxen_OnGround ground(runner);
  struct Case {
    Vec2 along;
    float vy;
    float dx, dy;  // per unit of the frame's horizontal step d = 50 dt
  };
  // A runner starting from rest moves at 50, so a frame's step is 50 / 60, about 0.83 units. On
  // the slope 0.6, 0.8 that makes 0.5 across and 0.67 down.
  const float d = 50 * kFrame;
  const Case cases[] = {
      {Vec2(1, 0), 0, d, 0},                        // flat: (vx dt, vy dt)
      {Vec2(1, 0), 30, d, 30 * kFrame},             //
      {Vec2(0.6f, 0.8f), 0, 0.6f * d, 0.8f * d},    // down a slope, the step along it
      {Vec2(0.6f, -0.8f), 0, 0.6f * d, -0.8f * d},  // up one
      {Vec2(-0.6f, -0.8f), 0, 0.6f * d, 0.8f * d},  // a floor drawn right to left
  };
  for (const Case& c : cases) {
    runner->forceSetPosition(Vec3(100, 240 - 16, 0));
    // Reset for each case, as the speed of the last one would otherwise carry on from 50 and
    // lengthen the step.
    runner->mVelocityX = 0;
    runner->mVelocityY = c.vy;
    runner->mAlong = c.along;
    const Vec3 before = runner->getPosition();
    ground.update(kFrame);
    // Compared with a tolerance because a small step is taken from the difference of two much
    // larger float positions.
    EXPECT_NEAR(runner->getPosition().x - before.x, c.dx, 1e-4) << c.along.x << " " << c.along.y;
    EXPECT_NEAR(runner->getPosition().y - before.y, c.dy, 1e-4) << c.along.x << " " << c.along.y;
    EXPECT_FLOAT_EQ(runner->mVelocityX, 50);
    // The vertical speed adds to the step but is not used up or changed by it.
    EXPECT_FLOAT_EQ(runner->mVelocityY, c.vy);
  }
}

TEST_F(RunnerTest, ARunnerLandingOnAnObstacleIsNotBumped) {
  twoLanes();
  add<BlockObject>("BlockObject", "crate", 200, 240 - 16, 1.0f);
  Ruxen* runner = runner_<Ruxen>();
  // Standing on the crate's top: the contact pushes up, not sideways.
  runner->forceSetPosition(Vec3(200, 240 - 48, 1.0f));
  runner->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
  Ruxen_OnGround ground(runner);
  ground.update(kFrame);
  EXPECT_EQ(state(runner), 2u);
  // The run starts from rest as on open floor; a bump would have changed both the state and this
  // speed.
  EXPECT_FLOAT_EQ(runner->mVelocityX, 50);
}

TEST_F(RunnerTest, ThePadGivesOneDirectionWordForThePlayerAndNothingElse) {
  twoLanes();
  Ruxen* runner = runner_<Ruxen>();
  auto* controller = static_cast<RuxenController*>(runner->getController());
  GamePad& pad = InputManager::instance().getGamePad();
  struct Case {
    uint32_t held;
    // One word at a time and never a combination; 0 means no direction.
    int word;
  };
  const Case cases[] = {
      {0, 0},
      {kUp, RuxenController::kGoUp},
      {kDown, RuxenController::kGoDown},
      {kRight, RuxenController::kGoRight},
      {kLeft, RuxenController::kGoLeft},
      {kUp | kDown, 0},
      {kUp | kDown | kRight, RuxenController::kGoRight},
      {kUp | kRight, RuxenController::kGoUp},  // the first that applies
      {kRight | kLeft, 0},
  };
  for (const Case& c : cases) {
    pad.setKeyValue(c.held);
    // The new key value takes effect with the pad's own update, which therefore comes before the
    // controller's.
    pad.update();
    EXPECT_TRUE(controller->update(kFrame));
    EXPECT_EQ(controller->mMoveCmd.mCode, c.word) << c.held;
    EXPECT_EQ(controller->mMoveCmd.mParams.getCurPos(), 0) << "no stream";
  }

  // Input off: steered, the pad not read.
  mWorld->enablePlayerInput(false);
  pad.setKeyValue(kRight);
  pad.update();
  // Still true, as the runner remains the steered player; the held key just does not turn into a
  // word.
  EXPECT_TRUE(controller->update(kFrame));
  EXPECT_EQ(controller->mMoveCmd.mCode, 0);
  mWorld->enablePlayerInput(true);

  // Not the player: nothing.
  Ruxen* other = add<Ruxen>("Ruxen", "ruxen", 300, 240 - 16, 1.0f);
  auto* otherController = static_cast<RuxenController*>(other->getController());
  // Player input is on again and the pad still holds right, so it is the runner not being the
  // player that keeps the word at 0.
  EXPECT_FALSE(otherController->update(kFrame));
  EXPECT_EQ(otherController->mMoveCmd.mCode, 0);
}

// The button counts on the frame it goes down. Held on into the third frame it is no longer a new
// press, and the controller goes back to reporting that it waits.
TEST_F(RunnerTest, TheActionButtonAnswersAWaitingScriptOnlyOnTheFrameItIsPressed) {
  twoLanes();
  Ruxen* runner = runner_<Ruxen>();
  auto* controller = static_cast<RuxenController*>(runner->getController());
  ScriptCtrDataContainer script;
  SCmdGroup group;
  group.mAction.mCode = eSCAction_Wait;
  // Ten seconds are far more than the three frames below, so the wait cannot run out during the
  // test.
  group.mAction.Period = group.mAction.OverTime = 10;
  script.mGroups.push_back(group);
  controller->mScriptManager.setSCDataContainer(&script);
  controller->mScriptManager.reloadSCmdGroupStack(0, 1);
  GamePad& pad = InputManager::instance().getGamePad();
  const uint32_t frames[] = {0, kAction, kAction};
  const int words[] = {RuxenController::kWaitInteraction, RuxenController::kInteraction,
                       RuxenController::kWaitInteraction};
  for (int i = 0; i < 3; ++i) {
    pad.setKeyValue(frames[i]);
    pad.update();
    EXPECT_TRUE(controller->update(kFrame));
    EXPECT_EQ(controller->mActionCmd.mCode, words[i]) << "frame " << i;
  }
  // The container is a local of this test while the controller lives on with the runner, so the
  // pointer has to be taken back before the container is destroyed.
  controller->mScriptManager.setSCDataContainer(nullptr);
}

TEST_F(RunnerTest, ADodgeTakesTheLaneInFrontElseTheOneBehindAndNotWhileBumped) {
  twoLanes();
  struct Case {
    int lane;
    bool spedUp;
    // 2 for a dodge to the front lane, 1 for one to the back lane.
    unsigned param;
    int laneAfter;
    // The state after the dodge: a sped-up runner returns to 27 and not to the plain run, so the
    // dodge does not cost it the speed-up's state.
    unsigned followUp;
  };
  const Case cases[] = {
      {0, false, 2, 1, 2},
      {1, false, 1, 0, 2},
      {0, true, 2, 1, 27},
  };
  for (const Case& c : cases) {
    Ruxen* runner = runner_<Ruxen>(c.lane);
    runner->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
    if (c.spedUp) runner->setSpeedUp(true);
    runner->dodge();
    EXPECT_EQ(state(runner), 10u) << c.lane;
    EXPECT_EQ(param(runner), c.param) << c.lane;
    // Timed by its action (3 for the front, 0.6 s; 4 for the back, 0.7 s).
    EXPECT_FLOAT_EQ(runner->getEntityState()->getTimer(), c.param == 2 ? 0.6f : 0.7f);
    EXPECT_EQ(runner->getEntityState()->getNextState(), c.followUp) << c.lane << c.spedUp;
    // 0.6 s are enough for the lane change of a dodge to finish, and the new layer index is read
    // after that.
    settle(runner, 0.6f);
    EXPECT_EQ(runner->getLayerIndex(), c.laneAfter) << c.lane;
  }

  Ruxen* bumped = runner_<Ruxen>(0);
  // Puts the runner in the bump state without a collision, so no lane change is under way and one
  // seen afterwards could only come from the dodge.
  bumped->getEntityState()->setStateForce(11, 6, 0, 0, 0, 0);
  bumped->dodge();
  EXPECT_EQ(state(bumped), 11u);
  EXPECT_FALSE(bumped->getLayerSwitcher().isSwitching());
}

TEST_F(RunnerTest, ABlockingObstaclesPushBumpsTheRunnerIntoAnotherLaneOverThreeSeconds) {
  twoLanes();
  BlockObject* block = add<BlockObject>("BlockObject", "crate", 600, 240 - 16, 1.0f);
  XEntity* plain = add<XEntity>("XEntity", "red", 700, 240 - 16, 1.0f);
  struct Case {
    int lane;
    float pushX, pushY;
    bool fromBlock;
    // For a bump the parameter tells the direction: 6 towards the front lane with a timer of 0.4
    // s, 4 to the one behind with 0.5 s.
    unsigned state, param;
    int laneAfter;
  };
  const Case cases[] = {
      {0, 0, 0, true, 2, 0, 0},    // no push
      {0, 3, 0, false, 2, 0, 0},   // not a block
      {0, 3, 0, true, 11, 6, 1},   // to the front lane
      {1, 0, -2, true, 11, 4, 0},  // none in front: behind
  };
  for (const Case& c : cases) {
    Ruxen* runner = runner_<Ruxen>(c.lane);
    runner->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
    collision(runner, c.pushX, c.pushY, c.fromBlock ? block->getObjID() : plain->getObjID());
    EXPECT_EQ(state(runner), c.state) << c.lane << " " << c.pushX;
    EXPECT_EQ(param(runner), c.param);
    if (c.state == 11) {
      EXPECT_FLOAT_EQ(runner->getEntityState()->getTimer(), c.param == 6 ? 0.4f : 0.5f);
      // The bump's state timer is over long before the move is. 2.9 s leave the switch unfinished,
      // and 0.2 s more take it past the three seconds.
      settle(runner, 2.9f);
      EXPECT_TRUE(runner->getLayerSwitcher().isSwitching()) << "still on the way after 2.9 s";
      settle(runner, 0.2f);
      EXPECT_FALSE(runner->getLayerSwitcher().isSwitching());
      // The depth has arrived exactly at the lane's own value, 1 at the back and 0 in front, and
      // not somewhere between the two.
      EXPECT_FLOAT_EQ(runner->getDepth(), c.laneAfter == 0 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(runner->getLayerIndex(), c.laneAfter);
  }
}

// Traces the dodge flag through three items: the first scores 50, the one after an obstacle's
// touch scores nothing but sets the flag again, and the third brings the total to 100.
TEST_F(RunnerTest, AnItemAfterAnObstaclesTouchOnlyReArmsTheNextScoresFifty) {
  twoLanes();
  Ruxen* runner = runner_<Ruxen>();
  gotItem(runner);
  EXPECT_EQ(world().getChaseHud().getScore(), 50) << "no touch yet";
  // Stands in for an obstacle's touch, which clears the same flag.
  runner->setDodgeState(false);
  gotItem(runner);
  EXPECT_EQ(world().getChaseHud().getScore(), 50);
  EXPECT_TRUE(runner->isSuccessDodge());
  gotItem(runner);
  EXPECT_EQ(world().getChaseHud().getScore(), 100);
}

TEST_F(RunnerTest, TheEndOfAShorterInvincibilityEndsTheSpeedUpToo) {
  twoLanes();
  Ruxen* runner = runner_<Ruxen>();
  runner->update(kFrame);
  runner->setInvincible(true);
  runner->setSpeedUp(true);
  EXPECT_EQ(state(runner), 27u);
  EXPECT_TRUE(runner->isInvincible());
  EXPECT_TRUE(runner->isOnSpeedUp());
  // Invincible for 1 s, sped up for 2 s: the first end takes both.
  for (int i = 0; i < 59; ++i) runner->update(kFrame);
  EXPECT_TRUE(runner->isInvincible());
  runner->update(2 * kFrame);
  EXPECT_FALSE(runner->isInvincible());
  EXPECT_FALSE(runner->isOnSpeedUp());
  // The speed-up had about a second left, and that rest is cleared too, so it cannot come back
  // later.
  EXPECT_FLOAT_EQ(runner->getSpeedUpTimeLeft(), 0);
  EXPECT_EQ(state(runner), 2u);

  // A timer run down to exactly 0 ends too.
  runner->setSpeedUp(true);
  // One step as long as the whole timer leaves it at exactly 0, which has to count as over.
  runner->update(2.0f);
  EXPECT_FALSE(runner->isOnSpeedUp());
}

TEST_F(RunnerTest, SkelvaneChangesLanesWithThePadAndALetterScoresOneForItsActionsLength) {
  twoLanes();
  Skelvane* runner = runner_<Skelvane>(0, "Skelvane", "skelvane");
  runner->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
  Skelvane_OnGround ground(runner);
  RuxenController* controller = static_cast<RuxenController*>(runner->getController());
  // Writes the command where the pad's word would go. The controller is not updated before the
  // ground step, so nothing overwrites it.
  controller->mMoveCmd.mCode = RuxenController::kGoDown;
  ground.update(kFrame);
  EXPECT_EQ(state(runner), 10u);
  // Going down leads to the front lane, yet the parameter is 1, whereas the tow truck's dodge to
  // that lane carries 2; the numbers do not carry over between the two classes.
  EXPECT_EQ(param(runner), 1u);
  EXPECT_TRUE(runner->getLayerSwitcher().isSwitching());
  // A quarter of a second is enough for Skelvane's lane change.
  settle(runner, 0.25f);
  EXPECT_EQ(runner->getLayerIndex(), 1);

  runner->pickLetter();
  EXPECT_EQ(state(runner), 24u);
  EXPECT_FLOAT_EQ(runner->getEntityState()->getTimer(), 0.8f);
  EXPECT_EQ(world().getChaseHud().getScore(), 1);
  // The letter state lasts as long as its action, 0.8 s, so 0.81 s is just past the end and the
  // run resumes.
  runner->getEntityState()->updateMachine(0.81f);
  EXPECT_EQ(state(runner), 2u);
}

TEST_F(RunnerTest, ScriptsGetTheRunnerOfAnIdAsItsOwnClassOrNil) {
  twoLanes();
  Ruxen* ruxen = runner_<Ruxen>();
  Skelvane* skelvane = add<Skelvane>("Skelvane", "skelvane", 300, 240 - 16, 1.0f);
  XEntity* plain = add<XEntity>("XEntity", "red", 500, 240 - 16, 1.0f);
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::set(L, "rid", ruxen->getObjID());
  lua_tinker::set(L, "sid", skelvane->getObjID());
  lua_tinker::set(L, "eid", plain->getObjID());
  // A Skelvane is also found through getRuxen but keeps the metatable of its own class, so scripts
  // can reach its own methods; an entity that is no runner gives nil. The last line calls such a
  // method on the returned object, and the state checked below shows that it acted on the real
  // runner and not on a copy.
  EXPECT_EQ(runLua("assert(getmetatable(rid:getRuxen()) == 'Ruxen')\n"
                   "assert(getmetatable(sid:getRuxen()) == 'Skelvane')\n"
                   "assert(eid:getRuxen() == nil)\n"
                   "assert(sid:getRuxen():crouchEnable(true))"),
            "");
  EXPECT_EQ(state(skelvane), 5u);
}

}  // namespace
