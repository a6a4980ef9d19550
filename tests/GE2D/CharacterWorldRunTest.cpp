#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BaseFramework/InputManager.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/MotionInstance.h"
#include "GE2DContactFixture.h"
#include "RenderTestSupport.h"

// A plain character that notes every behaviour state it enters.
class StateLogCharacter : public TypeInfoSupport<StateLogCharacter, XCharacter, Tag_Concrete_Class> {
 public:
  void onStateEnter(unsigned state, unsigned param) override {
    mEntered.push_back(state);
    XCharacter::onStateEnter(state, param);
  }
  std::vector<unsigned> mEntered;
};
template TypeInfo TypeInfoSupport<StateLogCharacter, XCharacter, Tag_Concrete_Class>::mTypeInfo;

namespace {

const float kFrame = 1.0f / 60;
const uint32_t kUp = 1, kRight = 4, kLeft = 8;

// Three layers (z 2, 1, 0). In front a ledge up to x 120 at y 180 and the
// floor at y 240 beyond it; behind, the floor at y 240 all along. A crate
// patrols the middle layer, an all-layer barrier stands in front on the
// right; the player starts above the ledge. The camera shows the world as it
// is, so world and screen points coincide.
const char* kLevel = R"(<Level ZSortOn="1"><Entities>
  <Entity typeName="StateLogCharacter" spriteName="green" entityId="1" isPlayer="5" initialPositionX="40"
      initialPositionY="100" initialPositionZ="0" UpdateRectright="480" UpdateRectbottom="272"/>
  <Entity typeName="BlockObject" spriteName="crate" motionName="patrol" entityId="2" initialPositionX="330"
      initialPositionY="224" initialPositionZ="1" UpdateRectright="480" UpdateRectbottom="272"/>
  <Entity typeName="AllLayerBlockObject" spriteName="barrier" entityId="3" initialPositionX="440"
      initialPositionY="224" initialPositionZ="0" UpdateRectright="480" UpdateRectbottom="272"/>
</Entities></Level>)";

class CharacterWorldRunTest : public ContactWorld {
 protected:
  void SetUp() override {
    ContactWorld::SetUp();
    InputManager::instance().getGamePad().reset();
    const std::string floor = rect(0, 240, 480, 272);
    makeWorld(group(2, floor) + group(1, floor) + group(0, rect(0, 180, 120, 272) + rect(120, 240, 480, 272)), 0,
              kLevel);
    mPlayer = dynamic_cast<StateLogCharacter*>(mWorld->getObjectIDFromEntityID(1).getObj(true));
    mCrate = mWorld->getObjectIDFromEntityID(2).getTypedObj2<BlockObject>();
    mBarrier = mWorld->getObjectIDFromEntityID(3).getTypedObj2<AllLayerBlockObject>();
    ASSERT_TRUE(mPlayer && mCrate && mBarrier);
    ASSERT_TRUE(isObjectIDEqual(mWorld->getPlayerID(), mPlayer->getObjID()));
    XCamera& camera = *mWorld->getCameraPtr();
    camera.setStaticMode();
    camera.s_setCameraPosition(240, 136);
  }
  void TearDown() override {
    InputManager::instance().getGamePad().reset();
    ContactWorld::TearDown();
  }
  // One frame with the pad's mask held, drawn into the pbuffer.
  void frame(uint32_t held = 0) {
    GamePad& pad = InputManager::instance().getGamePad();
    pad.setKeyValue(held);
    pad.update();
    beginTestFrame();
    mWorld->update(kFrame);
    mWorld->render();
  }
  float x() const { return mPlayer->getPosition().x; }
  float bottom() const { return mPlayer->getAABB().mMaxY; }
  unsigned state() const { return mPlayer->getEntityState()->getCurrentState(); }
  bool cratePaused() const {
    float time;
    int playing, paused;
    mCrate->getMotion()->getStatus(time, playing, paused);
    return paused != 0;
  }

  StateLogCharacter* mPlayer = nullptr;
  BlockObject* mCrate = nullptr;
  AllLayerBlockObject* mBarrier = nullptr;
};

TEST_F(CharacterWorldRunTest, ACharacterLandsWalksFallsChangesLayerAndStopsAtACrate) {
  // It falls onto the ledge and lands: 21, then standing.
  for (int i = 0; i < 40; ++i) frame();
  const std::vector<unsigned> landing = {21, 1};
  EXPECT_EQ(mPlayer->mEntered, landing);
  EXPECT_NEAR(bottom(), 180, 1.0);
  EXPECT_EQ(mPlayer->getPhysicsStateID(), 1);
  {
    const Frame shot;
    EXPECT_RGB(shot, 40, 164, 0, 255, 0);
    EXPECT_RGB(shot, 40, 200, 0, 0, 0);  // nothing below it
  }

  // Walking right: 100/60 a frame.
  for (int i = 0; i < 5; ++i) {
    const float before = x();
    frame(kRight);
    EXPECT_NEAR(x() - before, 100 * kFrame, 1e-3);
    EXPECT_EQ(state(), 2u);
  }
  // Off the ledge it falls and lands still walking.
  int frames = 0;
  while (mPlayer->getPhysicsStateID() != 0 && frames++ < 120) frame(kRight);
  EXPECT_GT(x(), 120 + 16);
  frames = 0;
  while (mPlayer->getPhysicsStateID() != 1 && frames++ < 120) frame(kRight);
  EXPECT_EQ(state(), 2u) << "no landing state from walking";
  EXPECT_EQ(std::count(mPlayer->mEntered.begin(), mPlayer->mEntered.end(), 21u), 1);

  // Up: to the layer behind, its depth there in 30 frames.
  // A landing tested a frame's fall ahead settles within a unit of the floor.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_NEAR(bottom(), 240, 1.0);
  EXPECT_EQ(mPlayer->getPhysicsStateID(), 1);
  // Up with left and right held names no direction: no layer change.
  const unsigned settled = state();
  const int front = mPlayer->getLayerIndex();
  frame(kUp | kLeft | kRight);
  EXPECT_EQ(mPlayer->getLayerIndex(), front);
  EXPECT_EQ(state(), settled);
  frame(kUp);
  EXPECT_EQ(mPlayer->getLayerIndex(), 1);
  EXPECT_EQ(state(), 3u);
  for (int i = 1; i < 15; ++i) frame();
  EXPECT_NEAR(mPlayer->getDepth(), 0.5f, 0.05f);
  for (int i = 15; i < 30; ++i) frame();
  EXPECT_FLOAT_EQ(mPlayer->getLayerSwitcher().getCurrent(), 1);
  frame();
  EXPECT_EQ(state(), 1u) << "after half a second";

  // On to the crate on its track: it holds still for 2 s, then goes on.
  frames = 0;
  while (!cratePaused() && frames++ < 300) frame(kRight);
  ASSERT_TRUE(cratePaused());
  const float crateX = mCrate->getPosition().x, playerX = x();
  EXPECT_LT(playerX, crateX - 31) << "the character stands left of it";
  for (int i = 0; i < 110; ++i) frame(kRight);
  EXPECT_FLOAT_EQ(mCrate->getPosition().x, crateX);
  EXPECT_NEAR(x(), playerX, 1.0) << "held by the crate";
  {
    const Frame shot;
    EXPECT_RGB(shot, static_cast<int>(crateX), 224, 0x8b, 0x45, 0x13);
    EXPECT_RGB(shot, static_cast<int>(x()), 224, 0, 255, 0);
  }
  for (int i = 0; i < 15; ++i) frame();
  EXPECT_NE(mCrate->getPosition().x, crateX) << "moving again";
}

TEST_F(CharacterWorldRunTest, ABarrierHitFromTheLeftBreaksAndLeaves) {
  mPlayer->forceSetPosition(tMath::tVector<float, 3>(380, 224, 0));
  frame();
  {
    const Frame shot;
    EXPECT_RGB(shot, 440, 224, 255, 255, 0);
  }
  int frames = 0;
  while (state() != AllLayerBlockObject::kHitState && frames++ < 120) frame(kRight);
  ASSERT_EQ(state(), AllLayerBlockObject::kHitState) << "knocked";
  EXPECT_EQ(mBarrier->getModel().getCurrentAnimationID(), AllLayerBlockObject::kBreakAction);
  for (int i = 0; i < 40; ++i) frame(kRight);
  EXPECT_FALSE(mBarrier->isValid());
  EXPECT_EQ(state(), AllLayerBlockObject::kHitState) << "its knock holds the plain character";
  const Frame shot;
  EXPECT_RGB(shot, 440, 224, 0, 0, 0);
  EXPECT_RGB(shot, static_cast<int>(x()), 224, 0, 255, 0);
}

}  // namespace
