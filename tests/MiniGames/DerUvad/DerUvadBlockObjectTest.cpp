/*
 * Drives race blocks through the frames of a test world and checks what contact, messages and time
 * do to them. Blocks that overlap on one layer tell each other by a collision message, which
 * carries a push and the sender's id; the sender's side chooses the hit action, and the hit stops
 * a motion track. Some tests send these messages by hand, to reach cases such as a sender that
 * does not exist. The rest covers a block's screen cells, its flight to the corner and a block
 * whose sprite is missing.
 */
#include "MiniGames/DerUvad/DerUvadBlockObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/MotionInstance.h"
#include "MiniGames/DerUvad/RacerFixture.h"

namespace {

typedef tMath::tVector<float, 3> Vec3;

struct Track {
  float time;
  int playing, paused;
};

// getStatus fills the three values through its parameters. The entity must have a motion, so this
// is only for blocks made with a motion name.
Track trackOf(const XEntity* entity) {
  Track t{};
  entity->getMotion()->getStatus(t.time, t.playing, t.paused);
  return t;
}

class DerUvadBlockObjectTest : public RacerFixture {
 protected:
  void SetUp() override {
    RacerFixture::SetUp();
    twoLanes();
  }
  DerUvadBlockObject* block(float x, float z = 0, const char* motion = nullptr) {
    return add<DerUvadBlockObject>("DerUvadBlockObject", "raceblock", x, 200, z, motion);
  }
  // Writes the floats first and the sender's id after them, the layout of a whole collision
  // message; a null id leaves the last part out. The effect is there as soon as this returns, so
  // callers check it without running a frame.
  void tell(XEntity* to, unsigned type, const std::vector<float>& floats, const XObjectID* from) {
    XGameMsg msg;
    msg.mType = type;
    msg.mReceiver = to->getObjID();
    for (float f : floats) msg.write(f);
    if (from) msg.write(*from);
    mWorld->publishMessage(msg);
  }
  // Calls dealMessage directly, because its return value tells whether the block accepted the
  // start.
  bool startMotion(XEntity* to) {
    XGameMsg msg;
    msg.mType = XGM_StartMotion;
    msg.mReceiver = to->getObjID();
    return to->dealMessage(msg);
  }
  static float left(const XEntity* e) { return e->getAABB().mMinX; }
};

TEST_F(DerUvadBlockObjectTest, OverlappingBlocksTellEachOtherAndTheOneNotHitFromTheRightVanishes) {
  struct Case {
    const char* why;
    const char* otherClass;
    float otherZ;
    bool meet;
  };
  const Case cases[] = {
      {"one layer", "DerUvadBlockObject", 0, true},
      {"another layer", "DerUvadBlockObject", 1, false},
      {"an all-layer block on another layer", "AllLayerBlockObject", 1, true},
  };
  for (const Case& c : cases) {
    // Laid out anew for each case, or the first case's surviving block would still stand at x 100
    // and meet the next one.
    twoLanes();
    DerUvadBlockObject* a = block(100, 0, "racewait");
    // Ten pixels to the right of the first block, so the two overlap and the first one is hit from
    // its right.
    BlockObject* b = add<BlockObject>(c.otherClass, "raceblock", 110, 200, c.otherZ, "racewait");
    ASSERT_TRUE(a && b);
    const float aX = left(a), bX = left(b);
    frames(1);
    // The std::string makes this compare the text; two plain char pointers would compare
    // addresses.
    const bool mutual = c.otherClass == std::string("DerUvadBlockObject");
    if (!mutual) {
      // The engine's block has no pass of its own: only it is told, and
      // breaks as it does when a character runs into it.
      EXPECT_EQ(a->getModel().getCurrentAnimationID(), 0u) << c.why;
      EXPECT_EQ(b->getModel().getCurrentAnimationID(), AllLayerBlockObject::kBreakAction) << c.why;
      continue;
    }
    // Compares two truths: a meeting must set the timer to the stop time, and a miss must leave it
    // at something else.
    EXPECT_EQ(a->getPauseTimer() == DerUvadBlockObject::kStopTime, c.meet) << c.why;
    if (!c.meet) {
      EXPECT_EQ(a->getModel().getCurrentAnimationID(), 0u) << c.why;
      EXPECT_EQ(b->getModel().getCurrentAnimationID(), 0u) << c.why;
      continue;
    }
    // Both stood still: the pushes are zero, yet each stops and plays its hit.
    EXPECT_FLOAT_EQ(left(a), aX) << c.why;
    EXPECT_FLOAT_EQ(left(b), bX) << c.why;
    EXPECT_EQ(trackOf(a).playing, 0) << c.why;
    EXPECT_EQ(a->getModel().getCurrentAnimationID(), DerUvadBlockObject::kRightHitAction)
        << "its partner is to its right";
    // Of the bits 1 and 4, the second must be set and the first clear; other bits are ignored.
    EXPECT_EQ(a->mStatusFlags & 5u, 4u) << c.why;
    EXPECT_EQ(b->getPauseTimer(), DerUvadBlockObject::kStopTime);
    EXPECT_EQ(b->getModel().getCurrentAnimationID(), DerUvadBlockObject::kLeftHitAction);
    // The id is taken while the block lives. Later lookups go through it, since the pointer must
    // not be used once the block is gone.
    const XObjectID bId = b->getObjID();
    // At 60 frames a second, 27 frames are 0.45 s, just short of the action's end; the next five
    // make 0.53 s, just past it.
    frames(27);
    EXPECT_TRUE(bId.getTypedObj2<DerUvadBlockObject>()) << "action 1 lasts 0.5 s";
    frames(5);
    EXPECT_FALSE(bId.getTypedObj2<DerUvadBlockObject>()) << "gone when action 1 ends";
    frames(60);
    EXPECT_TRUE(a->isValid()) << "hit from the right it stays: " << c.why;
  }
}

TEST_F(DerUvadBlockObjectTest, ACentreOnItsOwnLinePlaysActionOneAndAFrameOfNoTimeTestsNothing) {
  DerUvadBlockObject* a = block(100);
  DerUvadBlockObject* b = block(100, 0);
  // Has to come before the first real frame: the blocks already share one spot, so any frame with
  // time in it would set off the hit.
  mWorld->update(0.0f);
  EXPECT_EQ(a->getModel().getCurrentAnimationID(), 0u) << "no time span, no contact";
  EXPECT_EQ(b->getModel().getCurrentAnimationID(), 0u);
  frames(1);
  EXPECT_EQ(a->getModel().getCurrentAnimationID(), DerUvadBlockObject::kLeftHitAction);
  EXPECT_EQ(b->getModel().getCurrentAnimationID(), DerUvadBlockObject::kLeftHitAction);
  EXPECT_EQ(a->getPauseTimer(), 0) << "no track, no timer";
}

TEST_F(DerUvadBlockObjectTest, TracksLoopOrWaitAndAHitStopsThemForGood) {
  DerUvadBlockObject* looping = block(300, 0, "raceloop");
  DerUvadBlockObject* lift = block(900, 0, "racewait");
  ASSERT_TRUE(looping->getMotion() && lift->getMotion());
  const float x0 = left(looping), y0 = lift->getPosition().y;
  frames(60);
  // The loop takes 120 frames, 60 out and 60 back. At an average of 40 / 60 = 0.67 pixels a frame,
  // the tolerance allows for about two frames.
  EXPECT_NEAR(left(looping), x0 + 40, 1.5f) << "the loop's far end";
  frames(60);
  EXPECT_NEAR(left(looping), x0, 1.5f) << "and back: it starts over";
  EXPECT_FLOAT_EQ(lift->getPosition().y, y0) << "a waiting track waits";
  EXPECT_FALSE(startMotion(looping)) << "only a waiting track is started";
  EXPECT_TRUE(startMotion(lift));
  EXPECT_FLOAT_EQ(lift->getPauseTimer(), -1);
  frames(70);
  EXPECT_NEAR(lift->getPosition().y, y0 + 40, 1e-3);
  EXPECT_EQ(trackOf(lift).playing, 0) << "stopped at its end";

  // A hit from the right pushes it back and stops it.
  const XObjectID by = lift->getObjID();
  frames(20);
  const float hitAt = left(looping);
  // The first float is the push along x and is subtracted: 3 moves the block 3 pixels to the left.
  // The sender stands near x 900, to the right of this block.
  tell(looping, XGM_CollisionDetected, {3, 0}, &by);
  EXPECT_FLOAT_EQ(left(looping), hitAt - 3);
  frames(300);
  EXPECT_FLOAT_EQ(left(looping), hitAt - 3) << "a looping track never moves again";
  EXPECT_FALSE(startMotion(looping));

  EXPECT_TRUE(startMotion(lift));
  frames(10);
  tell(lift, XGM_CollisionDetected, {0, 0}, &by);
  const float stoppedY = lift->getPosition().y;
  frames(300);
  EXPECT_FLOAT_EQ(lift->getPosition().y, stoppedY);
  EXPECT_TRUE(startMotion(lift)) << "a waiting track moves again when started";
  frames(10);
  // Ten frames after the restart the lift must be 1 to 10 pixels past y0. A track that went on
  // from where it stopped would already have twenty frames behind it.
  EXPECT_GT(lift->getPosition().y, y0 + 1);
  EXPECT_LT(lift->getPosition().y, y0 + 10) << "from its start";
}

TEST_F(DerUvadBlockObjectTest, AShortOrOrphanCollisionMessageIsTakenAndDoesNothing) {
  DerUvadBlockObject* a = block(300, 0, "raceloop");
  frames(5);
  // Names the block's own pool slot but with another second number, so the id is well formed and
  // yet finds no object.
  const XObjectID gone = {a->getObjID().mPoolIndex, 999};
  const XObjectID self = a->getObjID();
  XGameMsg shortMessage;
  shortMessage.mType = XGM_CollisionDetected;
  shortMessage.write(5.0f);
  shortMessage.write(5.0f);
  EXPECT_TRUE(a->dealMessage(shortMessage));
  XGameMsg empty;
  empty.mType = XGM_CollisionDetected;
  EXPECT_TRUE(a->dealMessage(empty));
  tell(a, XGM_CollisionDetected, {5, 5}, &gone);
  EXPECT_EQ(trackOf(a).playing, 1);
  EXPECT_EQ(a->getModel().getCurrentAnimationID(), 0u);
  // The counterpart of the three messages above: the push is zero, but the sender can be found,
  // and that alone stops the track.
  tell(a, XGM_CollisionDetected, {0, 0}, &self);
  EXPECT_EQ(trackOf(a).playing, 0) << "a whole message does act";
}

TEST_F(DerUvadBlockObjectTest, TheBlockIsListedInEveryScreenItsRectangleCoversAndNoMore) {
  struct Case {
    float right, bottom;
    std::vector<int> cells;  // empty: only checked for size and range
  };
  const float huge = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
  // Cells are numbered 80 to a row. A rectangle of 1000 x 300 covers columns 0 to 2 and rows 0 and
  // 1, listed column by column: 0, 80, 1, 81, 2, 82. The other sizes are too large for a plain
  // conversion to int, or no number at all, and must still give a bounded list.
  const Case cases[] = {
      {1000, 300, {0, 80, 1, 81, 2, 82}},
      {1e7f, 300, {}},
      {huge, huge, {}},
      {nan, 300, {}},
  };
  for (const Case& c : cases) {
    DerUvadBlockObject* b =
        static_cast<DerUvadBlockObject*>(mWorld->getObjectPool().CreateGameObject("DerUvadBlockObject"));
    b->setWorld(mWorld.get());
    XEntityInitParams r = record("raceblock", 500, 136, 0);
    r.UpdateRectleft = 0;
    r.UpdateRecttop = 0;
    r.UpdateRectright = c.right;
    r.UpdateRectbottom = c.bottom;
    ASSERT_EQ(b->initialize(&r), 1);
    std::vector<int> cells;
    b->getLocatedScreen(cells);
    // The block's own cell follows its position at x 500, not the rectangle, so it is the same in
    // all cases.
    EXPECT_EQ(b->getScreenCell(), 1);
    if (!c.cells.empty()) EXPECT_EQ(cells, c.cells);
    EXPECT_LE(cells.size(), 4000u) << c.right;
    for (int cell : cells) EXPECT_TRUE(cell >= -1 && cell < 4000) << cell;
  }
}

TEST_F(DerUvadBlockObjectTest, TheFlightEndsAtTheTopRightAfterTwoSecondsDrawnOnTheScreen) {
  DerUvadBlockObject* b = block(200);
  frames(1);
  const float x = left(b);
  b->startToFly();
  EXPECT_FLOAT_EQ(left(b), x + 40);
  EXPECT_EQ(b->getModel().getCurrentAnimationID(), DerUvadBlockObject::kLeftHitAction);
  b->addSample();
  GLint projection = 0, modelView = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelView);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
  // Sixty steps of 1/60 s make one of the flight's two seconds.
  for (int i = 0; i < 60; ++i) b->updateFlyAway(kFrame);
  // Halfway: drawn in screen space where the path has it.
  beginTestFrame();
  b->renderFly();
  const Vec3 mid = b->getPosition();
  {
    const Frame frame;
    EXPECT_RGB(frame, static_cast<int>(mid.x), static_cast<int>(mid.y), 255, 0, 0);
  }
  GLint after = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
  EXPECT_EQ(after, modelView) << "the matrix pushed is popped";
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &after);
  EXPECT_EQ(after, projection);
  // 60 + 58 = 118 steps, or 1.97 s, must not end the flight; at most three more may. The limit of
  // ten keeps a flight that never ends from hanging the test.
  for (int i = 0; i < 58; ++i) b->updateFlyAway(kFrame);
  EXPECT_TRUE(b->isValid());
  int more = 0;
  while (b->isValid() && more < 10) b->updateFlyAway(kFrame), ++more;
  EXPECT_LE(more, 3) << "2.0 s";
  EXPECT_NEAR(b->getPosition().x, 480, 0.5f);
  EXPECT_NEAR(b->getPosition().y, 0, 0.5f);
}

TEST_F(DerUvadBlockObjectTest, ABlockWithoutItsSpriteIsMadeAndMeetsNothing) {
  DerUvadBlockObject* bare = block(100);
  ASSERT_NE(bare, nullptr);
  DerUvadBlockObject* broken =
      static_cast<DerUvadBlockObject*>(mWorld->getObjectPool().CreateGameObject("DerUvadBlockObject"));
  broken->setWorld(mWorld.get());
  XEntityInitParams r = record("no-such-sprite", 100, 200, 0);
  EXPECT_EQ(broken->initialize(&r), 1);
  // The pool only makes the object. It must be put into the world too, or the frames below would
  // prove nothing about contact.
  mWorld->insertObject(broken->getObjID());
  frames(30);
  EXPECT_EQ(bare->getModel().getCurrentAnimationID(), 0u);
  EXPECT_EQ(bare->getPauseTimer(), 0);
}

}  // namespace
