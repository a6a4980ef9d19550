/*
 * Runs the in-air and on-ground physics states by hand on one character and checks what each call
 * leaves behind. A test sets the character's position, speed, entity state or controller command,
 * calls enter(), checkTransitions() or update() on a state object built for that character, and
 * reads the results back from the character. checkTransitions() answers 1 where the ground state
 * should hold and 0 where the air state should. Tests that need other terrain call makeWorld()
 * again and add a new character before they build the state, because the state keeps working on
 * the character it was given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BaseFramework/StateMachine.h"
#include "GE2D/Controller/XController.h"
#include "GE2D/GameObjects/CPhxState_InAir.h"
#include "GE2D/GameObjects/CPhxState_OnGround.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2DContactFixture.h"

namespace {

typedef tMath::tVector<float, 3> Vec3;

const float kFrame = 1.0f / 60;

// The states are driven one call at a time on a character over a floor whose
// top is at y 240 (from x 0 to 600); the character's box is 32 high.
class PhysicsStateTest : public ContactWorld {
 protected:
  void SetUp() override {
    ContactWorld::SetUp();
    makeWorld(group(0, rect(0, 240, 600, 272)));
    // The 32-high box is centred on the position, so y 224 puts its bottom exactly on the floor's
    // top at 240.
    mCharacter = add<XCharacter>("XCharacter", "green", 100, 240 - 16);
  }
  // The bottom `gap` above the floor.
  void placeAbove(float gap, float x = 100) { mCharacter->forceSetPosition(Vec3(x, 240 - 16 - gap, 0)); }
  // Clears the controller first, so that codes and parameters of the previous frame do not add up
  // with the new ones. The two floats in the action stream are the target that a jump takes over.
  void command(int direction, int action = 0, int value = 0) {
    XController* controller = mCharacter->getController();
    controller->clear();
    controller->mMoveCmd.mCode = direction;
    controller->mMoveCmd.mParams << value;
    controller->mActionCmd.mCode = action;
    controller->mActionCmd.mParams << 12.5f << 7.5f;
  }
  unsigned state() const { return mCharacter->getEntityState()->getCurrentState(); }

  XCharacter* mCharacter = nullptr;
};

TEST_F(PhysicsStateTest, TheAirStateLandsWhenTheFloorIsWithinThisFramesFallAndAUnit) {
  // The reach is the frame's fall plus one unit. For a gap of 3 at speed 60 the fall is 60 / 60 =
  // 1, which leaves 3 - 1 - 1 = 1, still a contact; at speed 0 it leaves 2 and the character stays
  // in the air. A rising character does not land even at a gap of 1.
  CPhxState_InAir air(mCharacter);
  struct Case {
    float gap, vy;
    int next;
  };
  const Case cases[] = {
      {1.5f, 0, 1},              // vy 0 lands at once: the test reaches a unit below
      {3, 0, 0},    {3, 60, 1},  // a frame's fall of 1 brings the floor in reach
      {1, -60, 0},               // rising
      {-2, 0, 1},                // sunk into the top band
  };
  for (const Case& c : cases) {
    placeAbove(c.gap);
    mCharacter->mVelocityY = c.vy;
    EXPECT_EQ(air.checkTransitions(kFrame), c.next) << c.gap << " " << c.vy;
  }
}

TEST_F(PhysicsStateTest, TheAirStateFallsAndAWallStopsOnlyTheSidewaysStep) {
  // The second rectangle is a wall whose left side is at x 200, standing on the floor.
  makeWorld(group(0, rect(0, 240, 600, 272) + rect(200, 0, 260, 240)));
  mCharacter = add<XCharacter>("XCharacter", "green", 100, 100);
  CPhxState_InAir air(mCharacter);
  struct Case {
    float x;
    float dx;
  };
  // At x 183.5 the box ends half a unit before the wall.
  for (const Case& c : {Case{100, 100 * kFrame}, Case{183.5f, 0}}) {
    mCharacter->forceSetPosition(Vec3(c.x, 100, 0));
    // The speeds are set again for each case because update() changes the vertical one.
    mCharacter->mVelocityX = 100;
    mCharacter->mVelocityY = 0;
    air.update(kFrame);
    EXPECT_NEAR(mCharacter->getPosition().x, c.x + c.dx, 1e-4) << c.x;
    // Gravity is added to the speed before the move: 800 / 60 is about 13.33, and the same frame
    // already falls 13.33 / 60, about 0.22. Moving with the old speed would leave y at 100.
    EXPECT_NEAR(mCharacter->getPosition().y, 100 + 800 * kFrame * kFrame, 1e-4);
    EXPECT_FLOAT_EQ(mCharacter->mVelocityX, 100) << "the speed stays";
    EXPECT_FLOAT_EQ(mCharacter->mVelocityY, 800 * kFrame);
    EXPECT_EQ(mCharacter->mStatusFlags & 8, 8u);
  }
}

TEST_F(PhysicsStateTest, ALandingWhileFallingStopsAndSetsTheLandingStateFromStandingStill) {
  CPhxState_OnGround ground(mCharacter);
  struct Case {
    unsigned from;
    float vy;
    unsigned state;
  };
  // Only states 0 and 20 turn into 21 here, and only with a falling speed; state 2 survives the
  // landing. The vertical speed ends at 0 in every row.
  const Case cases[] = {{0, 300, 21}, {0, 0, 0}, {2, 300, 2}, {20, 300, 21}};
  for (const Case& c : cases) {
    mCharacter->getEntityState()->setStateForce(c.from, 0, 0, 0, 0, 0);
    mCharacter->mVelocityY = c.vy;
    ground.enter();
    EXPECT_EQ(state(), c.state) << c.from << " " << c.vy;
    EXPECT_EQ(mCharacter->mVelocityY, 0);
  }
  EXPECT_FLOAT_EQ(ground.getFloorRecord().mFloorHeight, 240);
  EXPECT_EQ(ground.checkTransitions(kFrame), 1);
  mCharacter->mVelocityY = -1;
  EXPECT_EQ(ground.checkTransitions(kFrame), 0) << "moving up leaves the ground";
  mCharacter->mVelocityY = 0;
  // From the air this gap lands at speed 0, but the ground state does not look that extra unit
  // down, so the same gap ends the contact.
  placeAbove(1.5f);
  EXPECT_EQ(ground.checkTransitions(kFrame), 0);
}

TEST_F(PhysicsStateTest, WalkingMovesAFrameOfSpeedAndFrictionHalvesItEveryFrame) {
  CPhxState_OnGround ground(mCharacter);
  ground.enter();
  struct Step {
    int direction;
    float dx;
    unsigned state;
  };
  // The speed is halved after the move. A walking frame sets 100, moves by 100 / 60 and leaves 50
  // for the next frame, then 25, then 12.5. The 0x1 step replaces what is left with -100 instead
  // of adding to it.
  const Step steps[] = {{0x100, 100, 2}, {0, 50, 1}, {0, 25, 1}, {0, 12.5f, 1}, {0x1, -100, 2}, {0, -50, 1}};
  for (const Step& s : steps) {
    const float x = mCharacter->getPosition().x;
    command(s.direction);
    ground.update(kFrame);
    EXPECT_NEAR(mCharacter->getPosition().x - x, s.dx * kFrame, 1e-4) << s.dx;
    EXPECT_NEAR(mCharacter->getPosition().y, 240 - 16, 1e-4);
    EXPECT_EQ(state(), s.state) << s.dx;
  }
  EXPECT_EQ(mCharacter->getDirection(), eDIR_Left);
}

TEST_F(PhysicsStateTest, OnASlopeTheWalkCoversTheSameDistanceAlongIt) {
  // Rising to the right by a half; at x 200 it is at y 200.
  makeWorld(group(0, segment(0, 300, 400, 100)));
  mCharacter = add<XCharacter>("XCharacter", "green", 200, 200 - 16);
  CPhxState_OnGround ground(mCharacter);
  ground.enter();
  command(0x100);
  ground.update(kFrame);
  const float dx = mCharacter->getPosition().x - 200, dy = mCharacter->getPosition().y - (200 - 16);
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 100 * kFrame, 1e-4);
  // The slope's unit direction is (2, -1) / sqrt(5), so of a step of 1.667 about 1.491 goes
  // sideways.
  EXPECT_NEAR(dx, 100 * kFrame * 0.894427f, 1e-4);
  EXPECT_LT(dy, 0) << "up the slope";
  EXPECT_EQ(mCharacter->mStatusFlags & 5, 4u) << "rising to the right";
}

TEST_F(PhysicsStateTest, AWalkTheStatesRefuseStandsAndKeepsTheSpeed) {
  CPhxState_OnGround ground(mCharacter);
  ground.enter();
  // State 21 does not give way to the walk, so the frame runs as if no direction were held: it
  // moves with the old speed of 30, then halves it to 15, and the character does not turn left.
  mCharacter->getEntityState()->setStateForce(21, 0, 0, 0, 0, 0);
  mCharacter->mVelocityX = 30;
  command(0x1);
  ground.update(kFrame);
  EXPECT_EQ(state(), 1u);
  EXPECT_NEAR(mCharacter->getPosition().x - 100, 30 * kFrame, 1e-4);
  EXPECT_FLOAT_EQ(mCharacter->mVelocityX, 15);
  EXPECT_EQ(mCharacter->getDirection(), eDIR_Right);
}

TEST_F(PhysicsStateTest, AnUpOrDownWordTakesTheFrameFromTheActions) {
  CPhxState_OnGround ground(mCharacter);
  ground.enter();
  struct Case {
    const char* what;
    unsigned from;
    int direction, action;
    unsigned state;
  };
  const Case cases[] = {
      {"the button while walking", 2, 0x100, 0x7FFF0002, 24},
      {"up or down without a layer: no action", 2, 0x1010, 0x7FFF0002, 1},
      {"a jump beside up or down: dropped", 1, 0x1010, 0x7FFF0003, 1},
      {"a jump where no layer change can be set", 17, 0x1010, 0x7FFF0003, 19},
  };
  for (const Case& c : cases) {
    mCharacter->getEntityState()->setStateForce(c.from, 0, 0, 0, 0, 0);
    command(c.direction, c.action);
    ground.update(kFrame);
    EXPECT_EQ(state(), c.state) << c.what;
    EXPECT_EQ(mCharacter->getLayerIndex(), 0) << c.what;
    EXPECT_FALSE(mCharacter->getLayerSwitcher().isSwitching()) << c.what;
  }
  // Of the four rows only the last lets its jump through, which carries the two floats written by
  // command() into the target.
  EXPECT_FLOAT_EQ(mCharacter->mJumpTargetX, 12.5f);
  EXPECT_FLOAT_EQ(mCharacter->mJumpTargetY, 7.5f);
}

}  // namespace
