/*
 * Tests obstacles that move along a track and react to being hit. The fixture builds a small world
 * with one character, sends hits through the world as collision messages, and reads the state of
 * the track after a number of frames. A BlockObject is pushed back and pauses for a time, and a
 * start message resumes it or plays it from the beginning. An AllLayerBlockObject stops its track,
 * changes its animation and knocks the character. The last tests cover the screen cells an
 * obstacle is listed in and what happens without its sprite.
 */
#include "GE2D/GameObjects/BlockObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "BaseFramework/StateMachine.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/MotionInstance.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2DContactFixture.h"
#include "RenderSystem/AnimationController.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;

// Frame counts turn into time through this: 30 frames are half a second.
const float kFrame = 1.0f / 60;

// Differs from its base in this one answer, which is what the knock of an obstacle depends on.
class InvincibleCharacter : public XCharacter {
 public:
  bool isInvincible() const override { return true; }
};

struct Track {
  float time;
  int playing, paused;
};

Track trackOf(const XEntity* entity) {
  Track t{};
  entity->getMotion()->getStatus(t.time, t.playing, t.paused);
  return t;
}

class BlockObjectTest : public ContactWorld {
 protected:
  // The world has to exist before a character can be added to it.
  void SetUp() override {
    ContactWorld::SetUp();
    makeWorld(group(0, rect(0, 240, 960, 272)));
    mCharacter = add<XCharacter>("XCharacter", "green", 100, 224);
  }
  // A character's hit, handed over as the character's collision does.
  void hit(XEntity* obstacle, float backX, float backY, XObjectID by) {
    // The values are written in the order in which the obstacle reads them: the back-off in x and
    // y, then the character that hit it. The message travels through the world, which finds the
    // obstacle by its ID.
    XGameMsg msg;
    msg.mType = XGM_CollisionDetected;
    msg.mSender = by;
    msg.mReceiver = obstacle->getObjID();
    msg.write(backX);
    msg.write(backY);
    msg.write(by);
    mWorld->publishMessage(msg);
  }
  // Goes straight to the obstacle and not through the world, because the tests need the answer
  // whether the start was accepted.
  bool startMotion(XEntity* obstacle) {
    XGameMsg msg;
    msg.mType = XGM_StartMotion;
    msg.write(0);
    return obstacle->dealMessage(msg);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) mWorld->update(kFrame);
  }
  float left(const XEntity* entity) const { return entity->getAABB().mMinX; }

  XCharacter* mCharacter = nullptr;
};

TEST_F(BlockObjectTest, AHitPausesAMovingObstacleForTwoSecondsAndASecondHitKeepsTheTimer) {
  BlockObject* crate = add<BlockObject>("BlockObject", "crate", 200, 224, 0, "patrol");
  // Lets the track run a little first, so that the position and time compared later are not those
  // of the start.
  frames(6);
  const float x = left(crate);
  hit(crate, 0, 0, mCharacter->getObjID());
  EXPECT_FLOAT_EQ(left(crate), x) << "a back-off of (0, 0) moves nothing";
  EXPECT_EQ(trackOf(crate).paused, 0) << "and pauses nothing";

  hit(crate, 3, 0, mCharacter->getObjID());
  // The back-off is subtracted: 3 moves the crate 3 to the left.
  EXPECT_FLOAT_EQ(left(crate), x - 3);
  EXPECT_EQ(trackOf(crate).paused, 1);
  EXPECT_FLOAT_EQ(crate->getPauseTimer(), 2);
  frames(30);
  hit(crate, 1, 0, mCharacter->getObjID());
  EXPECT_NEAR(crate->getPauseTimer(), 1.5f, 1e-3) << "the first hit's timer runs on";
  const float held = left(crate);
  const float time = trackOf(crate).time;
  // With the character still against it: the player filter finds nobody, so
  // it moves on when its time is up.
  mCharacter->forceSetPosition(tMath::tVector<float, 3>(held - 10, 224, 0));
  // With the 30 frames before the second hit this makes 119 of the 120 frames in two seconds, so
  // the crate has to be still at rest.
  frames(89);
  EXPECT_FLOAT_EQ(left(crate), held);
  EXPECT_FLOAT_EQ(trackOf(crate).time, time);
  // Frame 120 ends the pause; the extra ones leave room for rounding in the summed frame times and
  // let the track advance.
  frames(3);
  EXPECT_EQ(trackOf(crate).paused, 0);
  EXPECT_GT(trackOf(crate).time, time);
}

TEST_F(BlockObjectTest, AHitFromACharacterThatIsGoneChangesNothing) {
  BlockObject* crate = add<BlockObject>("BlockObject", "crate", 200, 224, 0, "patrol");
  AllLayerBlockObject* barrier = add<AllLayerBlockObject>("AllLayerBlockObject", "barrier", 300, 224, 0, "patrol");
  frames(6);
  const float crateX = left(crate), barrierX = left(barrier);
  // Takes the pool of a real character with an index that was never given out, so the ID looks
  // valid but finds nobody.
  const XObjectID neverMade = {mCharacter->getObjID().mPoolIndex, 999};
  for (XObjectID gone : {INVALID_OBJID, neverMade}) {
    hit(crate, 3, 0, gone);
    hit(barrier, 3, 0, gone);
  }
  // No frame runs between the hits and these checks, so a change in position could come from the
  // hits alone.
  EXPECT_FLOAT_EQ(left(crate), crateX);
  EXPECT_FLOAT_EQ(left(barrier), barrierX);
  EXPECT_EQ(trackOf(crate).paused, 0);
  EXPECT_EQ(trackOf(barrier).playing, 1);
}

TEST_F(BlockObjectTest, WhilePausedTheObstacleKeepsThePlayersSideIfThereIsOne) {
  BlockObject* crate = add<BlockObject>("BlockObject", "crate", 200, 224, 0, "patrol");
  frames(6);
  hit(crate, 3, 0, mCharacter->getObjID());
  // The side is worked out during an update, so a frame has to pass after the hit and again after
  // the player is set.
  frames(1);
  EXPECT_EQ(crate->getModel().mAlignFlags, 0u) << "no player: no side";
  ASSERT_TRUE(mWorld->setPlayerID(mCharacter->getObjID(), false));
  frames(1);
  EXPECT_EQ(crate->getModel().mAlignFlags, anim2d::kAlignKeepLeft) << "the player stands left of it";
}

TEST_F(BlockObjectTest, AStartMotionKeepsAPausedTracksTimeAndRewindsAStoppedOne) {
  BlockObject* lift = add<BlockObject>("BlockObject", "crate", 200, 150, 0, "wait");
  BlockObject* looping = add<BlockObject>("BlockObject", "crate", 300, 150, 0, "patrol");
  EXPECT_FALSE(startMotion(looping)) << "only a waiting track is started";
  frames(3);
  EXPECT_EQ(trackOf(lift).playing, 0) << "it waits";
  EXPECT_TRUE(startMotion(lift));
  EXPECT_FLOAT_EQ(lift->getPauseTimer(), -1);
  frames(30);
  // Pauses the lift in the middle of its track, so that the next start has a time to keep.
  hit(lift, 0, 1, mCharacter->getObjID());
  const float time = trackOf(lift).time;
  EXPECT_EQ(trackOf(lift).paused, 1);
  EXPECT_TRUE(startMotion(lift));
  EXPECT_EQ(trackOf(lift).paused, 0);
  EXPECT_FLOAT_EQ(trackOf(lift).time, time) << "kept";
  // Together with the 30 frames before the pause this is long enough for the track to reach its
  // end.
  frames(40);
  EXPECT_EQ(trackOf(lift).playing, 0) << "stopped at its end";
  EXPECT_NEAR(lift->getPosition().y, 190, 1e-3);
  EXPECT_TRUE(startMotion(lift));
  // Compared exactly, as no frame has run since the start.
  EXPECT_EQ(trackOf(lift).time, 0) << "rewound";
  EXPECT_EQ(trackOf(lift).playing, 1);
}

TEST_F(BlockObjectTest, ASmallUpdateRectangleListsTheObstacleInOneCell) {
  struct Case {
    float x, y;
    float left, top, right, bottom;  // the level's rectangle
    std::vector<int> cells;
  };
  const Case cases[] = {
      // The cell of (c.x + x0, c.y + y0), not of the centre (cell 81).
      {500, 300, 400, 250, 600, 350, {0}},
      // Three screens wide: a sample every 480.
      {1000, 100, 500, 90, 1500, 110, {1, 2, 3}},
  };
  // In the second case the samples start at the left edge: 500, 980 and 1460 fall in cells 1, 2
  // and 3, and the next one, 1940, lies beyond 1500.
  for (const Case& c : cases) {
    // Made by hand and not with add, because the rectangle has to be in the record before
    // initialize reads it.
    BlockObject* crate = static_cast<BlockObject*>(mWorld->getObjectPool().CreateGameObject("BlockObject"));
    crate->setWorld(mWorld.get());
    XEntityInitParams r = record("crate", c.x, c.y, 0);
    r.UpdateRectleft = c.left;
    r.UpdateRecttop = c.top;
    r.UpdateRectright = c.right;
    r.UpdateRectbottom = c.bottom;
    ASSERT_EQ(crate->initialize(&r), 1);
    std::vector<int> cells;
    crate->getLocatedScreen(cells);
    EXPECT_EQ(cells, c.cells) << c.x;
    // The cell of the obstacle itself still comes from its position, whatever the rectangle says.
    EXPECT_EQ(crate->getScreenCell(), IEntityManager::getScreenCell(Vec2(c.x, c.y)));
  }
  // A rectangle of any size ends its sampling.
  BlockObject* huge = static_cast<BlockObject*>(mWorld->getObjectPool().CreateGameObject("BlockObject"));
  huge->setWorld(mWorld.get());
  XEntityInitParams r = record("crate", 100, 100, 0);
  // At this size adding 480 to a float does not change it, so a loop that merely stepped to the
  // right edge would never end.
  r.UpdateRectleft = -1e30f;
  r.UpdateRectright = 1e30f;
  r.UpdateRecttop = -1e30f;
  r.UpdateRectbottom = 1e30f;
  ASSERT_EQ(huge->initialize(&r), 1);
  std::vector<int> cells;
  huge->getLocatedScreen(cells);
  EXPECT_LE(cells.size(), static_cast<size_t>(IEntityManager::kCellCount));
}

TEST_F(BlockObjectTest, AnAllLayerObstacleHitFromTheLeftBreaksAndLeavesAndFromTheRightStays) {
  struct Case {
    float characterX;
    unsigned action;
    bool stays;
  };
  // The obstacle stands at 300, so 250 is a hit from its left and 350 one from its right.
  for (const Case& c : {Case{250, 1, false}, Case{350, 2, true}}) {
    SCOPED_TRACE(c.characterX);
    AllLayerBlockObject* barrier = add<AllLayerBlockObject>("AllLayerBlockObject", "barrier", 300, 224, 0, "patrol", 7);
    XCharacter* runner = add<XCharacter>("XCharacter", "green", c.characterX, 224);
    frames(1);
    // Here a back-off of (0, 0) still counts as a hit, unlike for a BlockObject.
    hit(barrier, 0, 0, runner->getObjID());
    EXPECT_EQ(barrier->getModel().getCurrentAnimationID(), c.action);
    EXPECT_EQ(trackOf(barrier).playing, 0) << "its track stops";
    EXPECT_EQ(runner->getEntityState()->getCurrentState(), AllLayerBlockObject::kHitState);
    EXPECT_EQ(runner->getEntityState()->getCurrentParam(), 7u) << "the obstacle's parameter";
    // Long enough for the break animation to finish, after which the obstacle hit from the left is
    // no longer valid.
    frames(40);
    EXPECT_EQ(barrier->isValid(), c.stays);
    EXPECT_EQ(runner->getEntityState()->getCurrentState(), AllLayerBlockObject::kHitState) << "untimed, it stays";
  }
  // An invincible character is not knocked.
  AllLayerBlockObject* barrier = add<AllLayerBlockObject>("AllLayerBlockObject", "barrier", 300, 224);
  InvincibleCharacter* hero = adopt(new InvincibleCharacter, "green", 250, 224);
  hit(barrier, 0, 0, hero->getObjID());
  // The character keeps state 0, but the obstacle breaks all the same.
  EXPECT_EQ(hero->getEntityState()->getCurrentState(), 0u);
  EXPECT_EQ(barrier->getModel().getCurrentAnimationID(), AllLayerBlockObject::kBreakAction);
}

TEST_F(BlockObjectTest, ObstaclesWithoutTheirSpriteAreNotMade) {
  for (const char* name : {"BlockObject", "AllLayerBlockObject"}) {
    XEntity* obstacle = static_cast<XEntity*>(mWorld->getObjectPool().CreateGameObject(name));
    obstacle->setWorld(mWorld.get());
    XEntityInitParams missing = record("purple", 0, 0, 0, nullptr, 4);
    // No sprite named "purple" can be found, so initialize reports 0. The parameter 4 is already
    // stored by then, which shows that it is taken from the record before the sprite is looked
    // for.
    EXPECT_EQ(obstacle->initialize(&missing), 0) << name;
    EXPECT_EQ(static_cast<BlockObject*>(obstacle)->getParameter(), 4) << name;
  }
}

}  // namespace
