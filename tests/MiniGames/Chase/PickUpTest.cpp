/*
 * Lets power-ups and letters find the player by themselves and checks what they grant. A test
 * makes the runner first, places items around it and calls the items' update; that call looks for
 * the contact, and the runner's own update is not needed. What follows is read from three places:
 * the item's state and animation, the runner's invincible and speed-up flags, and the score in the
 * world's HUD. Which runner class is the player decides what may be collected.
 */
#include <gtest/gtest.h>

#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/Dog.h"
#include "MiniGames/Chase/Invincible.h"
#include "MiniGames/Chase/PomberlyLetter.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/Chase/Skelvane.h"
#include "MiniGames/Chase/SpeedUp.h"

namespace {

const float kFrame = 1.0f / 60;

// The power-ups and letters over a runner standing at x 100 (box 84 to 116)
// in the back lane.
class PickUpTest : public ChaseFixture {
 protected:
  void SetUp() override {
    ChaseFixture::SetUp();
    twoLanes();
  }
  // Lane 0 becomes depth 1, the back lane, and another lane number depth 0, the front one.
  template <class T>
  T* item(const char* className, const char* sprite, float x, int lane = 0, const char* effect = nullptr,
          int effectAction = 0) {
    return placed<T>(className, record(sprite, x, 240 - 16, lane == 0 ? 1.0f : 0.0f), effect, effectAction);
  }
  // Forces state 2, the run, so that a test does not depend on the state a new runner starts in.
  // The result may be null, which callers check with ASSERT_TRUE.
  ChaseRunner* player(const char* className, const char* sprite, int lane = 0) {
    ChaseRunner* made = runner<ChaseRunner>(className, sprite, 100, lane);
    if (made) made->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
    return made;
  }
};

TEST_F(PickUpTest, ARunnerCollectsAPowerUpItsKindMayTakeFromEdgeToEdgeOnItsOwnLane) {
  struct Case {
    const char* item;
    const char* runner;
    const char* sprite;
    float x;
    int lane;
    // Being invincible brings the speed-up with it, but a speed-up alone does not make the runner
    // invincible.
    bool collected, invincible, fast;
  };
  const Case cases[] = {
      {"Invincible", "Ruxen", "ruxen", 132, 0, true, true, true},  // the edges meet
      {"Invincible", "Ruxen", "ruxen", 132.5f, 0, false, false, false},
      {"Invincible", "Ruxen", "ruxen", 120, 1, false, false, false},  // another lane
      {"SpeedUp", "Ruxen", "ruxen", 120, 0, true, false, true},
      {"SpeedUp", "Dog", "dog", 120, 0, true, false, true},
      {"SpeedUp", "Skelvane", "skelvane", 120, 0, false, false, false},
      {"Invincible", "Skelvane", "skelvane", 120, 0, true, true, true},
  };
  for (const Case& c : cases) {
    ChaseRunner* runner = player(c.runner, c.sprite);
    PickAbleItem* power = item<PickAbleItem>(c.item, "item", c.x, c.lane);
    ASSERT_TRUE(runner && power);
    // One update does it all: it finds the runner, grants the effect, sets state 1 and starts the
    // flight.
    power->update(kFrame);
    EXPECT_EQ(power->getState(), c.collected ? 1 : 0) << c.item << " " << c.runner << " " << c.x;
    EXPECT_EQ(runner->isInvincible(), c.invincible) << c.item << " " << c.runner;
    EXPECT_EQ(runner->isOnSpeedUp(), c.fast) << c.item << " " << c.runner;
    if (c.collected) {
      // Action 1 on the touch, then the flight's 2, facing left.
      EXPECT_EQ(power->getModel().getCurrentAnimationID(), 2u);
      EXPECT_EQ(power->getDirection(), eDIR_Left);
      // One frame more than a second, so that the flight's end is surely reached.
      for (int i = 0; i < 61; ++i) power->update(kFrame);
      EXPECT_FALSE(power->isValid()) << "gone after its second of flight";
    }
    // Clears the world for the next case, where a left-over runner or item could otherwise take
    // part.
    power->setValid(false);
    runner->setValid(false);
  }
}

TEST_F(PickUpTest, OnlyTheInvinciblePlaysItsEffectAndTwoItemsOfOneFrameBothGrant) {
  ChaseRunner* runner = player("Ruxen", "ruxen");
  Invincible* star = item<Invincible>("Invincible", "item", 110, 0, "effect", 1);
  SpeedUp* boost = item<SpeedUp>("SpeedUp", "item", 120, 0, "effect", 1);
  ASSERT_TRUE(runner && star && boost);
  ASSERT_NE(star->getEffectModel(), nullptr);
  EXPECT_EQ(boost->getEffectModel(), nullptr) << "a speed-up has no effect, whatever its record says";
  // The effect model exists from the start but shows no action until the item is touched.
  EXPECT_EQ(star->getEffectModel()->getCurrentAnimationID(), anim2d::kNoAction);
  star->update(kFrame);
  // The runner is already invincible and sped up from the first item, and the second is collected
  // all the same.
  boost->update(kFrame);
  EXPECT_EQ(star->getEffectModel()->getCurrentAnimationID(), 1u) << "the record's action on the touch";
  EXPECT_EQ(star->getState(), 1);
  EXPECT_EQ(boost->getState(), 1);
  EXPECT_TRUE(runner->isInvincible());
  EXPECT_TRUE(runner->isOnSpeedUp());
}

TEST_F(PickUpTest, FiveLettersScoreFiveEachOnceAndNoneInATowTrucksWorld) {
  ChaseRunner* runner = player("Skelvane", "skelvane");
  PomberlyLetter* letters[5];
  // Placed at 90, 95, 100, 105 and 110, so that the runner's box at 84 to 116 covers all five
  // centres at once.
  for (int i = 0; i < 5; ++i) letters[i] = item<PomberlyLetter>("PomberlyLetter", "letter", 90 + 5 * i);
  // Three frames of contact: a letter that scored again on a later frame would push the total
  // above 5.
  for (int frame = 0; frame < 3; ++frame)
    for (PomberlyLetter* letter : letters) letter->update(kFrame);
  EXPECT_EQ(world().getChaseHud().getScore(), 5);
  for (PomberlyLetter* letter : letters) EXPECT_TRUE(letter->isRewarded());
  // With the fifth letter collected the runner is invincible and sped up as well.
  EXPECT_TRUE(runner->isInvincible());
  EXPECT_TRUE(runner->isOnSpeedUp());
  // The Skelvane has to go before the tow truck comes in as player, because the runner's class
  // decides whether letters count.
  runner->setValid(false);

  player("Ruxen", "ruxen");
  PomberlyLetter* passed = item<PomberlyLetter>("PomberlyLetter", "letter", 100);
  passed->update(kFrame);
  EXPECT_EQ(passed->getState(), 0);
  EXPECT_EQ(world().getChaseHud().getScore(), 5);
}

// The wait after the touch is 1 s minus the length of action 1: 1 - 0.4 = 0.6 s for the quick
// letter. For the slow one 1 - 1.2 is below zero, so its wait is over at once and it goes on the
// next update.
TEST_F(PickUpTest, ALetterGoesOneSecondMinusItsPickUpActionAfterTheTouch) {
  player("Skelvane", "skelvane");
  PomberlyLetter* quick = item<PomberlyLetter>("PomberlyLetter", "letter", 100);     // action 1: 0.4 s
  PomberlyLetter* slow = item<PomberlyLetter>("PomberlyLetter", "letterlong", 110);  // 1.2 s
  quick->update(kFrame);
  slow->update(kFrame);
  EXPECT_EQ(quick->getModel().getCurrentAnimationID(), 1u);
  EXPECT_TRUE(slow->isValid()) << "not yet on the frame of the touch";
  slow->update(kFrame);
  EXPECT_FALSE(slow->isValid());
  // 33 frames make 0.55 s, still short of the 0.6 s; the 6 after them bring it to 39 frames, or
  // 0.65 s.
  for (int i = 0; i < 33; ++i) quick->update(kFrame);
  EXPECT_TRUE(quick->isValid()) << "0.55 s after";
  for (int i = 0; i < 6; ++i) quick->update(kFrame);
  EXPECT_FALSE(quick->isValid()) << "0.65 s after";
}

TEST_F(PickUpTest, AnItemWithoutItsSpriteOrAWorldWithoutAPlayerPoolCollectsNothing) {
  // The item's empty box at the origin lies inside the runner's.
  ChaseRunner* runner = this->runner<ChaseRunner>("Skelvane", "skelvane", 10, 0);
  ASSERT_NE(runner, nullptr);
  // Around 10, 0 the runner's box spans -6 to 26 across, so the origin lies within it and a plain
  // overlap test would report a contact.
  runner->forceSetPosition(tMath::tVector<float, 3>(10, 0, 1));
  const char* classes[] = {"Invincible", "SpeedUp", "PomberlyLetter"};
  for (const char* className : classes) {
    PickAbleItem* lost = item<PickAbleItem>(className, "no_such_sprite", 10);
    ASSERT_NE(lost, nullptr);
    lost->update(kFrame);
    // Drawing must also cope with an item that has no sprite.
    lost->render();
    EXPECT_EQ(lost->getState(), 0) << className;
  }
  EXPECT_FALSE(runner->isInvincible());
  EXPECT_EQ(world().getChaseHud().getScore(), 0);

  // The owner slot of a pool that does not exist names no player.
  Invincible* star = item<Invincible>("Invincible", "item", 10);
  mWorld->setPlayerID(XObjectID{99, XObjectID::kOwnerSlot}, false);
  star->update(kFrame);
  EXPECT_EQ(star->getState(), 0);
}

}  // namespace
