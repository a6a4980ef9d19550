/*
 * Puts a character into a small world and checks the rules that govern it: which states may follow
 * which, what its physics states let it touch, how obstacles push it, how scripted moves turn into
 * commands, and how it steers the camera. Most tests call one method directly instead of running
 * frames, so they first set by hand what an update would have left behind, such as the frame time,
 * the previous position or the state. The obstacle tests rest on boxes of 32 by 32: an object at
 * 100 spans 84 to 116.
 */
#include "GE2D/GameObjects/XCharacter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <set>

#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/Controller/PlayerController.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/GameObjects/CPhxState_InAir.h"
#include "GE2D/GameObjects/CPhxState_InWater.h"
#include "GE2D/GameObjects/CPhxState_OnGround.h"
#include "GE2D/Map/TerrainInfo.h"
#include "GE2DContactFixture.h"
#include "lua_tinker.h"

namespace {

typedef tMath::tAABB<float, 2> Box;
typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;

const float kFrame = 1.0f / 60;

// A character whose frame time the test sets, as its update would.
class ProbeCharacter : public XCharacter {
 public:
  void setFrameTime(float dt) { mFrameTime = dt; }
};

// A physics state a game may add with a reserved id.
class GameState : public FSMState {
 public:
  explicit GameState(int id) : FSMState(id) {}
  // Names its own id as the next state, so it never asks the machine for a change.
  int checkTransitions(float) override { return getStateID(); }
};

// The parameters are read by position, so the first word here holds the bits of a float.
// intCommand writes the same layout with an int in front.
ScriptCtrData command(int code, float first, int second = 0) {
  ScriptCtrData data;
  data.mCode = code;
  data.mParams << first << second;
  return data;
}
ScriptCtrData intCommand(int code, int first, int second = 0) {
  ScriptCtrData data;
  data.mCode = code;
  data.mParams << first << second;
  return data;
}
int firstWord(const XCtrCmd& out) {
  int value = 0;
  std::memcpy(&value, out.mParams.getBuffer(), sizeof value);
  return value;
}

class XCharacterTest : public ContactWorld {
 protected:
  void SetUp() override {
    ContactWorld::SetUp();
    makeWorld(group(0, rect(0, 240, 960, 272)));
  }
  XCharacter* character(float x, float y, float z = 0) { return add<XCharacter>("XCharacter", "green", x, y, z); }
};

TEST_F(XCharacterTest, TheTransitionTableAllowsOnlyItsRows) {
  XCharacter* c = character(100, 100);
  struct Row {
    unsigned from;
    std::set<unsigned> to;
  };
  std::set<unsigned> all;
  for (unsigned s = 0; s < XCharacter::kStateCount; ++s) all.insert(s);
  // A row lists all that may follow its state, and the loop below also checks that each id left
  // out is refused. State 19 can only go through 20 and 21 back to 1, and state 11 only to itself.
  const Row rows[] = {
      {0, all},
      {1, {2, 3, 13, 17, 19, 28, 31}},
      {2, {1, 2, 3, 10, 11, 13, 19, 24, 27, 31}},
      {11, {11}},
      {19, {20}},
      {20, {21}},
      {21, {1}},
      {4, {}},
      {33, {}},
  };
  for (const Row& row : rows)
    for (unsigned to = 0; to < XCharacter::kStateCount; ++to)
      EXPECT_EQ(c->getStateTransitionInfo(row.from, to), row.to.count(to) ? 1 : 0) << row.from << " -> " << to;
  // Outside the table: refused.
  EXPECT_EQ(c->getStateTransitionInfo(0, 34), 0);
  EXPECT_EQ(c->getStateTransitionInfo(34, 1), 0);
  // This is what -1 becomes as an unsigned number; a lookup without a range check would read far
  // outside the table.
  EXPECT_EQ(c->getStateTransitionInfo(0xFFFFFFFFu, 0), 0);
}

TEST_F(XCharacterTest, ACharacterIsMadeWithItsPhysicsStatesAndAControllerOrNotAtAll) {
  XCharacter* c = character(100, 100);
  FSMMachine* machine = c->getPhysicsMachine();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->getDefaultState()->getStateID(), CPhxState_InAir::kID);
  EXPECT_EQ(c->getPhysicsStateID(), -1) << "no state before the first update";
  EXPECT_TRUE(machine->switchState(CPhxState_OnGround::kID));
  EXPECT_TRUE(machine->switchState(CPhxState_InWater::kID));
  machine->update(kFrame);
  EXPECT_EQ(c->getPhysicsStateID(), CPhxState_InAir::kID) << "out of the water at once";
  EXPECT_NE(dynamic_cast<PlayerController*>(c->getController()), nullptr);

  // Without its sprite the character is not made (and a level drops it).
  XCharacter bare;
  bare.setWorld(mWorld.get());
  XEntityInitParams missing = record("purple", 0, 0, 0);
  EXPECT_EQ(bare.initialize(&missing), 0);
  // The machine is made only once the sprite has been found, so a refused character has none and
  // code that asks for it has to expect null.
  EXPECT_EQ(bare.getPhysicsMachine(), nullptr);
}

TEST_F(XCharacterTest, InAReservedPhysicsStateACharacterMeetsNothingButAllLayerTops) {
  ProbeCharacter* c = adopt(new ProbeCharacter, "green", 100, 100);
  c->setFrameTime(kFrame);
  BlockObject* crate = add<BlockObject>("BlockObject", "crate", 110, 100);
  add<AllLayerBlockObject>("AllLayerBlockObject", "barrier", 300, 150);
  add<BlockObject>("BlockObject", "crate", 200, 150);
  // Before the machine's first update no state is reserved.
  EXPECT_TRUE(c->isEntityCollisionNeedDetect(crate, nullptr));
  XCollisionData data;
  EXPECT_TRUE(c->detectEntityCollision(Box(84, 84, 116, 116), &data));

  for (int id = XCharacter::kFirstReservedPhysicsState; id <= XCharacter::kLastReservedPhysicsState; ++id) {
    c->getPhysicsMachine()->addState(new GameState(id));
    // The switch takes effect without an update of the machine, so the queries below already see
    // the new state.
    ASSERT_TRUE(c->getPhysicsMachine()->switchState(id));
    XCollisionData none;
    EXPECT_FALSE(c->detectCollision(Box(84, 84, 116, 116), &none)) << id;
    EXPECT_EQ(none.mCorrectionX, 0) << id;
    EXPECT_FALSE(c->isTerrainCollisionNeedDetect(0)) << id;
    TerrainInfo floor;
    // The box ends at 133.5, half a unit above the crate's top at 150 - 16 = 134. That is near
    // enough for a floor, as the same query after the loop shows, so here the state alone hides
    // the crate. FLT_MAX stands for no floor found.
    c->getFloorInfo(Box(190, 100, 210, 133.5f), 0, nullptr, nullptr, &floor);
    EXPECT_EQ(floor.mFloorHeight, FLT_MAX) << "the crate's top is not seen";
    c->getFloorInfo(Box(290, 100, 310, 133.5f), 0, nullptr, nullptr, &floor);
    EXPECT_EQ(floor.mFloorHeight, 134) << "the barrier still carries it";
  }
  ASSERT_TRUE(c->getPhysicsMachine()->switchState(CPhxState_OnGround::kID));
  TerrainInfo floor;
  c->getFloorInfo(Box(190, 100, 210, 133.5f), 0, nullptr, nullptr, &floor);
  EXPECT_EQ(floor.mFloorHeight, 134) << "the crate's top";
  // This box overlaps the crate's left side by 2, from 184 to 186, and its bottom at 159 is well
  // below the top at 134, so the crate is a wall here and not a floor.
  c->getFloorInfo(Box(170, 140, 186, 159), 0, nullptr, nullptr, &floor);
  EXPECT_EQ(floor.mFloorHeight, FLT_MAX) << "met from the side";
  EXPECT_EQ(floor.mDirection.y, -1);
}

TEST_F(XCharacterTest, TwoObstaclesInOneStepAddUpAndEachHearsOfItsHit) {
  // The character's box (84, 84)-(116, 116) reaches 2 into the left crate and
  // then, pushed right, 4 into the right one.
  ProbeCharacter* c = adopt(new ProbeCharacter, "green", 100, 100);
  c->setFrameTime(kFrame);
  BlockObject* left = add<BlockObject>("BlockObject", "crate", 70, 100);
  BlockObject* right = add<BlockObject>("BlockObject", "crate", 130, 100);
  XCollisionData data;
  EXPECT_TRUE(c->detectEntityCollision(Box(84, 84, 116, 116), &data));
  // The left crate ends at 86 and pushes the box to 86-118; the right one starts at 114 and pushes
  // it back by 4. Met in the other order the sum would be -2 + 4 = +2.
  EXPECT_FLOAT_EQ(data.mCorrectionX, -2) << "+2, then -4";
  EXPECT_FLOAT_EQ(data.mCorrectionY, 0);
  // The data names a single object, the last one met, although both crates react to the contact.
  EXPECT_TRUE(isObjectIDEqual(data.mObjectHit, right->getObjID()));
  // Each obstacle keeps its side away from the character.
  EXPECT_EQ(left->getModel().mAlignFlags, anim2d::kAlignKeepRight);
  EXPECT_EQ(right->getModel().mAlignFlags, anim2d::kAlignKeepLeft);

  // The frame's collision moves the box by the correction.
  c->update(kFrame);
  EXPECT_NEAR(c->getPosition().x, 98, 0.01);
}

TEST_F(XCharacterTest, ScriptedMovesBecomeDirectionWords) {
  XCharacter* c = character(100, 100);
  struct Case {
    const char* what;
    ScriptCtrData data;
    int code;
    int param;
  };
  // The directions 1, 2, 4 and 8 become one hexadecimal digit each: 0x1, 0x10, 0x100 and 0x1000. A
  // layer change sets the digits of up and down together, 0x1010, and passes its own direction, 2
  // or 8, as the parameter.
  const Case cases[] = {
      // The loader writes a walk's direction as a float.
      {"walk left", command(eSCMove_Walk, 1.0f), 0x1, eSCMove_Walk},
      {"walk up", command(eSCMove_Walk, 2.0f), 0x10, eSCMove_Walk},
      {"run right", command(eSCMove_Run, 4.0f), 0x100, eSCMove_Run},
      {"sprint down", command(eSCMove_Sprint, 8.0f), 0x1000, eSCMove_Sprint},
      {"walk as bits", intCommand(eSCMove_Walk, eDIR_Right), 0x100, eSCMove_Walk},
      {"walk nowhere", command(eSCMove_Walk, 3.0f), 77, eSCMove_Walk},
      {"change layer back", intCommand(eSCMove_ChangeLayer, 2), 0x1010, 2},
      {"change layer front", intCommand(eSCMove_ChangeLayer, 8), 0x1010, 8},
      {"change layer nowhere", intCommand(eSCMove_ChangeLayer, 4), 77, 0},
      {"idle", command(eSCMove_Idle, 1.0f), 0x7FFF0000, 0},
  };
  for (const Case& c2 : cases) {
    XCtrCmd out;
    // A mark that no translation here yields, so a case that expects 77 proves that the code was
    // left alone. The direction 3 matches none of the four, yet the walk still writes its
    // parameter.
    out.mCode = 77;
    EXPECT_FALSE(c->SCMoveCmd_translating(c2.data, out)) << c2.what;
    EXPECT_EQ(out.mCode, c2.code) << c2.what;
    EXPECT_EQ(firstWord(out), c2.param) << c2.what;
  }
}

TEST_F(XCharacterTest, AWalkToFinishesOnItsTargetAndPutsAnOvershootBack) {
  XCharacter* c = character(100, 100);
  struct Case {
    float before, now, target;
    bool finished;
    float x;
    int code;
  };
  const Case cases[] = {
      {100, 100, 100, true, 100, 0},  // already there: unmoved
      {90, 100, 95, true, 95, 0},     // passed it this frame: back on it
      {110, 100, 105, true, 105, 0}, {100, 100, 150, false, 100, 0x100}, {100, 100, 50, false, 100, 0x1},
  };
  for (int move : {eSCMove_WalkTo, eSCMove_RunTo, eSCMove_SprintTo})
    for (const Case& k : cases) {
      c->forceSetPosition(Vec3(k.before, 100, 0));
      // forceSetPosition sets the previous position too, while moveBox changes only the current
      // one, so the pair stands for one frame's movement from before to now.
      c->moveBox(k.now - k.before, 0);
      XCtrCmd out;
      // The target counts as reached when it lies between the two positions: going from 90 to 100
      // passes 95, and the character is set back to 95. A target of 150 is still ahead, so the
      // command says right, 0x100.
      EXPECT_EQ(c->SCMoveCmd_translating(command(move, k.target), out), k.finished) << move << " " << k.target;
      EXPECT_FLOAT_EQ(c->getPosition().x, k.x) << move << " " << k.target;
      EXPECT_EQ(out.mCode, k.code) << move << " " << k.target;
      if (!k.finished) {
        EXPECT_EQ(firstWord(out), 2) << "every gait walks";
      }
    }
}

TEST_F(XCharacterTest, AChangeLayerToFinishesOnItsLayerUnlessTheCharacterIsInStateTen) {
  makeWorld(group(2, rect(0, 240, 960, 272)) + group(1, rect(0, 240, 960, 272)) + group(0, rect(0, 240, 960, 272)));
  XCharacter* c = character(100, 100, 1);
  ASSERT_EQ(c->getLayerIndex(), 1);
  struct Case {
    int target, flags;
    unsigned state;
    bool finished;
    int param;
  };
  const Case cases[] = {
      {1, 0, 0, true, 0},
      {1, 4, 10, false, 4},
      {2, 0, 0, false, 8},
      {0, 1, 0, false, 3},
  };
  for (const Case& k : cases) {
    c->getEntityState()->setStateForce(k.state, 0, 0, 0, 0, 0);
    XCtrCmd out;
    EXPECT_EQ(c->SCMoveCmd_translating(intCommand(eSCMove_ChangeLayerTo, k.target, k.flags), out), k.finished)
        << k.target << " in " << k.state;
    if (k.finished) continue;
    EXPECT_EQ(out.mCode, 0x1010);
    // The parameter joins a direction with the flags: going to layer 0 gives 2, which with flag 1
    // makes 3; layer 2 gives 8; on the target layer there is no direction, so flag 4 stands alone.
    EXPECT_EQ(firstWord(out), k.param) << k.target << " in " << k.state;
  }
}

TEST_F(XCharacterTest, TheCameraLooksAheadByTheSpeedUpToThreeUnitsAFrame) {
  XCharacter* c = character(100, 100);
  c->mCameraOffsetSlow = 10;
  c->mCameraOffsetMedium = 20;
  c->mCameraOffsetFast = 30;
  XCamera& camera = *mWorld->getCameraPtr();
  struct Case {
    float step;
    eDirection facing;
    float offset;
  };
  // The rows must stay in this order, because two of them expect the offset that the row before
  // left behind: a step over 3 keeps the old value, so 4 facing right still reads -30. The sign
  // comes from the facing and not from the movement, since a step of +3 facing left gives -30.
  const Case cases[] = {
      {1, eDIR_Right, 10},  {2, eDIR_Right, 20},
      {3, eDIR_Left, -30},  {4, eDIR_Right, -30},  // kept from the frame before
      {-7, eDIR_Left, -30},                        // so is a fast move back
      {0.5f, eDIR_Up, 0},                          // facing up: none
  };
  for (const Case& k : cases) {
    c->forceSetPosition(Vec3(100, 100, 0));
    c->moveBox(k.step, 0);
    c->setDirection(k.facing);
    c->setCameraForcus(camera);
    EXPECT_FLOAT_EQ(camera.getFocusOffset(1).x, k.offset) << k.step;
    EXPECT_FLOAT_EQ(camera.getFocusOffset(1).y, 0);
    EXPECT_FLOAT_EQ(camera.getFocus().x, 100 + k.step) << "the centre of the box";
  }
}

TEST_F(XCharacterTest, AWaitMessageHoldsTheScriptForItsSeconds) {
  XCharacter* c = character(100, 100);
  struct Case {
    int seconds;
    int frames;
  };
  for (const Case& k : {Case{0, 1}, Case{3, 181}}) {
    XGameMsg msg;
    msg.mType = XGM_Wait;
    msg.mReceiver = c->getObjID();
    msg.write(k.seconds);
    EXPECT_FALSE(c->dealMessage(msg)) << "the world's default handler sees it too";
    int waiting = 0;
    // The loop ends when the controller has nothing more to run, and 400 only bounds a wait that
    // would not end. Three seconds at 60 frames are 180, plus the one frame that even a wait of 0
    // seconds takes. Adding 1/60 in floats can shift the end by a frame, hence the tolerance
    // below.
    for (int frame = 0; frame < 400 && c->getController()->update(kFrame); ++frame)
      if (c->getController()->mActionCmd.mCode == PlayerController::kActionWait) ++waiting;
    EXPECT_NEAR(waiting, k.frames, 1) << k.seconds;
  }
}

TEST_F(XCharacterTest, ScriptsReachCharactersAndObstaclesThroughTheirIds) {
  XCharacter* c = character(100, 100);
  BlockObject* crate = add<BlockObject>("BlockObject", "crate", 200, 100);
  AllLayerBlockObject* barrier = add<AllLayerBlockObject>("AllLayerBlockObject", "barrier", 300, 100);
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::set(L, "character", c->getObjID());
  lua_tinker::set(L, "crate", crate->getObjID());
  lua_tinker::set(L, "barrier", barrier->getObjID());
  // An id yields the object as the asked kind, or nil when it is not of that kind. A barrier
  // passes as both kinds of block, a crate only as the plain one.
  EXPECT_EQ(runLua("assert(character:getCharacter() ~= nil)\n"
                   "assert(crate:getCharacter() == nil)\n"
                   "assert(crate:getBlockObject() ~= nil and barrier:getBlockObject() ~= nil)\n"
                   "assert(crate:getAllLayerBlockObject() == nil and barrier:getAllLayerBlockObject() ~= nil)\n"
                   "assert(character:getCharacter():getLayerIndex() == 0)\n"),
            "");
  EXPECT_NE(runLua("character.getCharacter()").find("no class at first argument. (forgot ':' expression ?)"),
            std::string::npos);
}

}  // namespace
