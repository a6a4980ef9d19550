/*
 * Checks how the dog moves on the ground and how runners behave in the air, one frame at a time. A
 * typical test lays the lanes, makes a runner, forces a state number and a velocity on it, then
 * steps a Dog_OnGround or Entity_InAir that it built itself, so a single rule can be seen apart
 * from the runner's own update. The last test instead drives whole runners through update() until
 * they land. State numbers, velocities and animation ids on the runner are what the tests read
 * back.
 */
#include <gtest/gtest.h>

#include "Base/InputMessage.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/CrossObject.h"
#include "MiniGames/Chase/CrouchObject.h"
#include "MiniGames/Chase/Dog.h"
#include "MiniGames/Chase/Dog_OnGround.h"
#include "MiniGames/Chase/Entity_InAir.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/Chase/Skelvane.h"

namespace {

typedef tMath::tVector<float, 3> Vec3;

const float kFrame = 1.0f / 60;
// Y grows downwards, so the negative jump speed goes up while gravity is positive.
const float kJumpSpeed = -300, kFast = 250, kGravity = 600;

// The dog (sprite "dog": actions 0..9, 1 lasting 0.4 s, 3 0.6 s, 7 0.3 s,
// 9 0.25 s) and the runners' air state over two lanes of floor at y 240.
class AirAndDogTest : public ChaseFixture {
 protected:
  void SetUp() override {
    ChaseFixture::SetUp();
    // The base SetUp has already loaded a configuration without these keys; configure() releases
    // it and loads the node again with them added, so this has to come second.
    configure(floatKey("JumpSpeedY", kJumpSpeed) + floatKey("FastSpeed", kFast) + floatKey("Gravity", kGravity));
  }
  // Makes a dog in the lane at z 1 and returns null if creation fails, so callers assert on it.
  // The default y puts the bottom of its 32-unit box on the floor at 240.
  Dog* dog(float x = 100, float y = 240 - 16) {
    Dog* made = runner<Dog>("Dog", "dog", x, 0);
    if (!made) return nullptr;
    // One frame gives it the frame time its collision tests sweep over.
    made->update(kFrame);
    made->forceSetPosition(Vec3(x, y, 1.0f));
    made->mVelocityX = made->mVelocityY = 0;
    // That frame may have knocked it down: it starts up, running, not held.
    made->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
    made->release();
    return made;
  }
  static unsigned state(XEntity* e) { return e->getEntityState()->getCurrentState(); }
};

TEST_F(AirAndDogTest, TheDogRunsAtItsRunSpeedFromHalfOfItAndItsFastSpeedBeatsAHit) {
  // R equals the fixture's RunSpeed of 100, which is why the frames stepped below give 50 and then
  // 100, the same as the first two rows.
  const float R = 100, fast = 250, hit = 30;
  struct Case {
    float vx;
    bool spedUp, hitNow;
    float next;
  };
  const Case cases[] = {
      {0, false, false, R / 2},  // the frame after standing
      {R / 2, false, false, R},  // then at once the run speed
      {3 * R, false, false, R},  // no faster
      {R, false, true, hit},     // knocked down
      {0, true, true, fast},     // sped up wins over the hit
  };
  // The static function is checked by itself first; the steps after it show that update() feeds it
  // the dog's own speeds.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Dog_OnGround::nextSpeed(c.vx, R, fast, hit, c.spedUp, c.hitNow), c.next) << c.vx;

  twoLanes();
  Dog* runner = dog();
  ASSERT_NE(runner, nullptr);
  Dog_OnGround ground(runner);
  runner->mVelocityX = 0;
  ground.update(kFrame);
  EXPECT_FLOAT_EQ(runner->mVelocityX, 50);
  ground.update(kFrame);
  EXPECT_FLOAT_EQ(runner->mVelocityX, 100);
  EXPECT_FLOAT_EQ(runner->mJumpSpeedY, kJumpSpeed);
  EXPECT_FLOAT_EQ(runner->mFastSpeed, kFast);
}

TEST_F(AirAndDogTest, TheActionButtonJumpsFromTheGroundOnlyAndALandingPlaysAction9) {
  twoLanes();
  Dog* runner = dog();
  ASSERT_NE(runner, nullptr);
  // The world's dodge on the action button.
  InputMessage press{};
  press.type = InputMessage::eKeyDown;
  press.a = 5;
  world().InputMsgHandler(press);
  EXPECT_EQ(state(runner), Dog::kJumpState);
  // 0.3 s is the length of action 7, so the jump state lasts as long as its animation.
  EXPECT_FLOAT_EQ(runner->getEntityState()->getTimer(), 0.3f);
  EXPECT_EQ(runner->getModel().getCurrentAnimationID(), 7u);
  EXPECT_FLOAT_EQ(runner->mVelocityY, kJumpSpeed);

  // In the air nothing happens.
  runner->forceSetPosition(Vec3(100, 100, 1.0f));
  // State 20 is the airborne state here. The downward speed of 40 set next must survive dodge()
  // unchanged, where a jump would have replaced it with -300.
  runner->getEntityState()->setStateForce(20, 0, 0, 0, 0, 0);
  runner->mVelocityY = 40;
  runner->dodge();
  EXPECT_EQ(state(runner), 20u);
  EXPECT_FLOAT_EQ(runner->mVelocityY, 40);

  // Landing while falling: action 9 for its 0.25 s, then running.
  Dog_OnGround ground(runner);
  // The dog is still at y 100 with its speed of 40. enter() is called directly, so no floor
  // contact is needed, and the downward speed left over is what makes it a landing.
  ground.enter();
  EXPECT_FLOAT_EQ(runner->mVelocityY, 0);
  EXPECT_EQ(state(runner), Dog::kLandState);
  EXPECT_EQ(runner->getModel().getCurrentAnimationID(), 9u);
  // Just past the 0.25 s of action 9, so the landing state runs out in this one step.
  runner->getEntityState()->updateMachine(0.26f);
  EXPECT_EQ(state(runner), 2u);
  EXPECT_EQ(runner->getModel().getCurrentAnimationID(), 0u);
}

TEST_F(AirAndDogTest, ABlockAheadKnocksTheDogDownForItsParametersActionUnlessInvincible) {
  twoLanes();
  // 1 unit ahead of a dog at 100 (box 84 to 116), in its lane.
  CrossObject* water = add<CrossObject>("CrossObject", "obstacle", 133, 240 - 16, 1.0f, nullptr, 3);
  ASSERT_NE(water, nullptr);
  struct Case {
    float x;
    bool invincible;
    unsigned state, param;
    float time;
  };
  const Case cases[] = {
      {100, false, 11, 3, 0.6f},  // action 3's length
      {100, true, 2, 0, 0},       // passes
      {85, false, 2, 0, 0},       // 16 units short: the 2-unit probe misses
  };
  for (const Case& c : cases) {
    Dog* runner = dog(c.x);
    ASSERT_NE(runner, nullptr);
    runner->setDirection(eDIR_Right);
    if (c.invincible) runner->setInvincible(true);
    // Forced again after setInvincible() so that each case starts from running, whatever that call
    // did to the state.
    runner->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
    Dog_OnGround ground(runner);
    ground.update(kFrame);
    EXPECT_EQ(state(runner), c.state) << c.x << " " << c.invincible;
    EXPECT_EQ(runner->getEntityState()->getCurrentParam(), c.param);
    if (c.state == 11) {
      EXPECT_NEAR(runner->getEntityState()->getTimer(), c.time, 1e-5);
      // The animation is action 1 although the timer came from action 3: the obstacle's parameter
      // sets how long the dog stays down, not what it plays.
      EXPECT_EQ(runner->getModel().getCurrentAnimationID(), 1u);
    }
    // Retires this case's dog before the next one is placed in the same lane.
    runner->setValid(false);
  }
  EXPECT_STREQ(Dog::hitSound(3), "water_Drev");
  EXPECT_STREQ(Dog::hitSound(2), "stone_Drev");

  // An invincible dog's probe reaches 20 units: the obstacle hears of it.
  CrouchObject* bar = add<CrouchObject>("CrouchObject", "obstacle", 300, 240 - 16, 1.0f);
  // The dog's right edge is at 253 + 16 = 269 and the bar's left edge at 300 - 16 = 284. The gap
  // of 15 is too wide for the 2-unit probe but within the 20-unit one.
  Dog* runner = dog(300 - 32 - 15);
  runner->setDirection(eDIR_Right);
  runner->setInvincible(true);
  Dog_OnGround ground(runner);
  ground.update(kFrame);
  EXPECT_NE(state(runner), 11u);
  EXPECT_EQ(bar->getModel().getCurrentAnimationID(), CrouchObject::kHitAction);
}

TEST_F(AirAndDogTest, InTheAirACrossObstacleAboveOrBelowKnocksTheRunnerDownUnlessInvincible) {
  twoLanes();
  CrossObject* cross = add<CrossObject>("CrossObject", "obstacle", 400, 100, 1.0f);
  // Same size and height as the cross obstacle, so the last row shows that the kind of object
  // decides, not the contact alone.
  BlockObject* block = add<BlockObject>("BlockObject", "crate", 800, 100, 1.0f);
  ASSERT_TRUE(cross && block);
  struct Case {
    float x, y, vy;
    bool invincible;
    unsigned state;
  };
  // Boxes are 32 high, so centres 37 apart leave a gap of 5. At a speed of 50 a frame covers less
  // than 1 unit, so the runner cannot touch the obstacle by moving; only the probe can find it.
  const Case cases[] = {
      {400, 100 + 32 + 5, -50, false, 23},   // rising, 5 units below it
      {400, 100 - 32 - 5, 50, false, 23},    // falling onto it
      {400, 100 + 32 + 5, -50, true, 20},    // invincible: passes
      {400, 100 + 32 + 15, -50, false, 20},  // beyond the 10-unit probe
      {800, 100 + 32 + 5, -50, false, 20},   // a plain block
  };
  for (const Case& c : cases) {
    Dog* runner = dog(c.x, c.y);
    ASSERT_NE(runner, nullptr);
    if (c.invincible) runner->setInvincible(true);
    runner->getEntityState()->setStateForce(20, 0, 0, 0, 0, 0);
    runner->mVelocityY = c.vy;
    Entity_InAir air(runner);
    air.update(kFrame);
    EXPECT_EQ(state(runner), c.state) << c.x << " " << c.y << " " << c.invincible;
    if (c.state == 23) EXPECT_NEAR(runner->getEntityState()->getTimer(), 0.4f, 1e-5) << "action 1";
    runner->setValid(false);
  }
}

TEST_F(AirAndDogTest, InTheAirGravityPullsState23HoldsTheCollidedSpeedAndAWallStopsOnlySideways) {
  // The dog's lane also gets a wall from x 200 to 220, reaching from the top down to the floor.
  makeWorld(group(1, rect(0, 240, 4000, 272) + rect(200, 0, 220, 240)) + group(0, rect(0, 240, 4000, 272)));
  Dog* runner = dog(100, 100);
  ASSERT_NE(runner, nullptr);
  Entity_InAir air(runner);
  runner->mVelocityX = 100;
  runner->mVelocityY = 0;
  // Half a second in one step makes the gain easy to read: 600 * 0.5 = 300 from a standing start,
  // with the sideways speed left alone.
  air.update(0.5f);
  EXPECT_FLOAT_EQ(runner->mVelocityY, kGravity * 0.5f);
  EXPECT_FLOAT_EQ(runner->mVelocityX, 100);
  EXPECT_TRUE(runner->mStatusFlags & 8);

  runner->getEntityState()->setStateForce(23, 0, 0, 0, 0, 0);
  // Set well away from the expected value, so the check passes only if state 23 overwrites the
  // speed.
  runner->mVelocityX = 300;
  air.update(kFrame);
  EXPECT_FLOAT_EQ(runner->mVelocityX, runner->mColliedSpeedReduce);

  // Against the wall at 200.
  runner->getEntityState()->setStateForce(20, 0, 0, 0, 0, 0);
  runner->forceSetPosition(Vec3(184.5f, 100, 1.0f));
  runner->mVelocityX = 100;
  runner->mVelocityY = 60;
  // Kept to compare each axis by itself. Without the wall, a speed of 100 would carry the dog
  // about 1.67 units sideways in this frame.
  const Vec3 before = runner->getPosition();
  air.update(kFrame);
  EXPECT_FLOAT_EQ(runner->getPosition().x, before.x);
  EXPECT_GT(runner->getPosition().y, before.y);
}

TEST_F(AirAndDogTest, EveryRunnerFallsInItsAirStateAndLandsOnTheFloor) {
  twoLanes();
  struct Case {
    const char* className;
    const char* sprite;
  };
  const Case cases[] = {{"Ruxen", "ruxen"}, {"Skelvane", "skelvane"}, {"Dog", "dog"}};
  for (const Case& c : cases) {
    // The local variable hides the fixture's runner() within its own initializer, so the call
    // needs this->.
    XCharacter* runner = this->runner<XCharacter>(c.className, c.sprite, 100, 0);
    ASSERT_NE(runner, nullptr);
    // 74 units above the resting height of 224, so the runner has to fall.
    runner->forceSetPosition(Vec3(100, 150, 1.0f));
    runner->update(kFrame);
    runner->update(kFrame);
    EXPECT_EQ(runner->getPhysicsStateID(), Entity_InAir::kID) << c.className;
    // The limit of 120 frames, or 2 s, turns a runner that never lands into a failed check instead
    // of an endless loop. Falling 74 units at a gravity of 600 takes about 0.5 s, some 30 frames.
    for (int i = 0; i < 120 && runner->getPhysicsStateID() == Entity_InAir::kID; ++i) runner->update(kFrame);
    EXPECT_EQ(runner->getPhysicsStateID(), 1) << c.className << " landed";
    // Within the last frame's fall above the floor, not through it.
    EXPECT_LE(runner->getAABB().mMaxY, 240.0f) << c.className;
    // The runner arrives at about 300 units per second, or 5 units a frame, so 10 units of slack
    // cover a stop one frame short of the floor.
    EXPECT_GT(runner->getAABB().mMaxY, 230.0f) << c.className;
    runner->setValid(false);
  }
}

}  // namespace
