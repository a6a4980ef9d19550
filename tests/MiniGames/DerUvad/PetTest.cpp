// The pet behind a racer (a chase runner stands in: only its character is
// asked): its distances, its speeds, its table of states and its jump over
// an obstacle ahead, and its feet on the floor.
#include <gtest/gtest.h>

#include "BaseFramework/StateMachine.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/DerUvad/DerUvadWorld.h"
#include "MiniGames/DerUvad/Pet.h"

namespace {

const float kDt = 1.0f / 60;

class PetTest : public ChaseFixture {
 protected:
  XBaseGameWorld* newWorld() override { return new DerUvadWorld; }
  // A racer on the back lane at `racerX` and the pet at `petX` behind it.
  void start(float racerX, float petX, const std::string& more = "") {
    configure(floatKey("Pet_NormalSpeed", 120) + floatKey("Pet_FastSpeed", 300) + floatKey("Pet_SlowSpeed", 30) +
              floatKey("Pet_Gravity", 800) + floatKey("Pet_ShortDistance", 40) + floatKey("Pet_YYDistance", 60) +
              floatKey("Pet_LongDistance", 200) + floatKey("Pet_JumpSpeedY", 300) +
              floatKey("Pet_JumpDectectDistance", 100) + more);
    twoLanes();
    mRacer = runner<Ruxen>("Ruxen", "ruxen", racerX, 0);
    mPet = add<Pet>("Pet", "green", petX, 240 - 16, 1.0f);
    ASSERT_TRUE(mRacer && mPet);
  }
  float gap() const { return mRacer->getPosition().x - mPet->getPosition().x; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) mPet->update(kDt);
  }

  Ruxen* mRacer = nullptr;
  Pet* mPet = nullptr;
};

TEST_F(PetTest, ItReadsItsKeysAndLandsOnTheFloor) {
  start(500, 400);
  EXPECT_FLOAT_EQ(mPet->mNormalSpeed, 120);
  EXPECT_FLOAT_EQ(mPet->mCloseDistance, 60);
  EXPECT_FLOAT_EQ(mPet->mJumpLookAhead, 100);
  frames(1);
  EXPECT_EQ(mPet->getBehavior().getState(), AIBehavior::eOnGround);
  EXPECT_EQ(mPet->getBehavior().getTarget(), mRacer);
}

TEST_F(PetTest, BehindAStillRacerItStopsExactlyAtTheShortDistance) {
  start(500, 300);
  frames(180);
  EXPECT_NEAR(gap(), 40, 1e-3);
  EXPECT_EQ(mPet->getEntityState()->getCurrentState(), Pet::kSpeedUpState) << "closer than the close distance";
}

TEST_F(PetTest, AFarRacerPullsItToExactlyTheLongDistanceEachFrame) {
  start(1000, 300);
  for (int i = 0; i < 5; ++i) {
    frames(1);
    EXPECT_NEAR(gap(), 200, 1e-3) << i;
    mRacer->moveBox(50, 0);
  }
}

TEST_F(PetTest, ItNeverOvertakesAReversingRacer) {
  start(500, 440, floatKey("Pet_NormalSpeed", 600));
  for (int i = 0; i < 60; ++i) {
    mRacer->moveBox(-4, 0);
    frames(1);
    ASSERT_GE(gap(), 40 - 1e-3) << i;
  }
}

// How the racer runs → the pet's speed: its collision state slows it
// whatever its invincibility; invincible on the ground speeds it up.
TEST_F(PetTest, TheRacersStateAndInvincibilityChooseThePetsSpeed) {
  struct Case {
    unsigned state;
    bool invincible;
    float vy;
    float speed;
  };
  const Case cases[] = {
      {11, true, 0, 30}, {11, false, 0, 30}, {2, true, 0, 300}, {2, true, -5, 120}, {2, false, 0, 120}};
  for (const Case& c : cases) {
    start(600, 450);
    frames(1);
    mRacer->setInvincible(c.invincible);
    mRacer->getEntityState()->setStateForce(c.state, 0, 0, 0, 0, 0);
    mRacer->mVelocityY = c.vy;
    const float before = mPet->getPosition().x;
    frames(1);
    EXPECT_FLOAT_EQ(mPet->mVelocityX, c.speed) << c.state << " " << c.invincible << " " << c.vy;
    EXPECT_NEAR(mPet->getPosition().x - before, c.speed * kDt, 1e-3) << c.state << " " << c.invincible;
  }
}

TEST_F(PetTest, ItsTableAllowsOnlyItsRows) {
  start(500, 300);
  struct Case {
    unsigned from, to;
    int allowed;
  };
  const Case cases[] = {{27, 2, 1}, {11, 2, 0}, {0, 33, 1}, {2, 27, 1}, {20, 21, 1}, {20, 1, 0},
                        {31, 1, 1}, {31, 2, 0}, {34, 2, 0}, {2, 34, 0}, {5, 2, 0},   {4000000000u, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(mPet->getStateTransitionInfo(c.from, c.to), c.allowed) << c.from << "->" << c.to;
}

// An obstacle on the pet's layer, in the look-ahead box or behind it.
TEST_F(PetTest, AnObstacleInTheLookAheadBoxMakesItJumpOneBehindItDoesNot) {
  struct Case {
    float offset;  // obstacle centre minus pet centre; the box looks 94 to 106
                   // ahead
    bool jumps;
  };
  for (const Case& c : {Case{100, true}, Case{115, true}, Case{130, false}, Case{40, false}, Case{-60, false}}) {
    start(450, 300);
    frames(1);
    ASSERT_EQ(mPet->getBehavior().getState(), AIBehavior::eOnGround);
    const anim2d::AnimBox box = mPet->getAABB();
    add<BlockObject>("BlockObject", "red", (box.mMinX + box.mMaxX) / 2 + c.offset, 240 - 16, 1.0f);
    frames(1);
    EXPECT_EQ(mPet->getBehavior().getState() == AIBehavior::eInAir, c.jumps) << c.offset;
    EXPECT_EQ(mPet->mVelocityY == -300, c.jumps) << c.offset;
  }
}

// Dropped onto the flat floor (top at 240) from any height, it lands with
// its feet on it, not where the ground test first met it.
TEST_F(PetTest, ItLandsWithItsFeetOnAFlatFloorFromAnyHeight) {
  for (float drop : {3.0f, 40.0f, 150.0f}) {
    start(800, 400);
    mPet->moveBox(0, -drop);
    for (int i = 0; i < 120 && mPet->getBehavior().getState() != AIBehavior::eOnGround; ++i) frames(1);
    ASSERT_EQ(mPet->getBehavior().getState(), AIBehavior::eOnGround) << drop;
    EXPECT_FLOAT_EQ(mPet->getAABB().mMaxY, 240) << drop;
    frames(30);
    EXPECT_FLOAT_EQ(mPet->getAABB().mMaxY, 240) << drop << ": and runs on it";
  }
}

// On a floor falling 1 in 10 to the right, the pet's feet stay on it: after
// its first landing, while the short distance holds it back behind a racer
// that stands, while the long distance pulls it after one that runs away,
// and after it has jumped an obstacle.
TEST_F(PetTest, OnASlopeItKeepsItsFeetOnTheFloorWhateverItsDistancesDo) {
  // Its top at x: 200 + x / 10.
  const auto floorAt = [](float x) { return 200 + x / 10; };
  const auto offFloor = [&](const Pet* pet) {
    const anim2d::AnimBox b = pet->getAABB();
    return b.mMaxY - floorAt(b.mMinX);  // it stands on its higher edge
  };
  struct Case {
    const char* what;
    float racerX, petX;
    float racerStep;  // per frame
    bool obstacle;
  };
  const Case cases[] = {
      {"held back", 800, 600, 0, false},
      {"pulled along", 1000, 700, 8, false},
      {"after a jump", 1000, 700, 8, true},
  };
  for (const Case& c : cases) {
    start(c.racerX, c.petX);
    makeWorld(group(1, segment(0, 200, 4000, 600)) + group(0, segment(0, 200, 4000, 600)));
    mRacer = runner<Ruxen>("Ruxen", "ruxen", c.racerX, 0);
    mPet = add<Pet>("Pet", "green", c.petX, floorAt(c.petX) - 40, 1.0f);
    ASSERT_TRUE(mRacer && mPet);
    for (int i = 0; i < 60 && mPet->getBehavior().getState() != AIBehavior::eOnGround; ++i) frames(1);
    ASSERT_EQ(mPet->getBehavior().getState(), AIBehavior::eOnGround) << c.what;
    EXPECT_NEAR(offFloor(mPet), 0, 0.5) << c.what << ": landed";
    const BlockObject* block = nullptr;
    if (c.obstacle) {
      const anim2d::AnimBox b = mPet->getAABB();
      const float x = (b.mMinX + b.mMaxX) / 2 + 100;
      block = add<BlockObject>("BlockObject", "red", x, floorAt(x) - 16, 1.0f);
    }
    // Standing on the obstacle's top is standing too.
    const auto onBlock = [&] {
      if (!block) return false;
      const anim2d::AnimBox p = mPet->getAABB(), b = block->getAABB();
      return p.mMaxX >= b.mMinX && p.mMinX <= b.mMaxX;
    };
    bool jumped = false;
    for (int i = 0; i < 180; ++i) {
      mRacer->moveBox(c.racerStep, c.racerStep / 10);
      frames(1);
      if (mPet->getBehavior().getState() == AIBehavior::eInAir) {
        jumped = true;
        continue;
      }
      if (!onBlock()) ASSERT_NEAR(offFloor(mPet), 0, 0.5) << c.what << ", frame " << i;
    }
    EXPECT_FALSE(onBlock()) << c.what << ": past it";
    EXPECT_EQ(jumped, c.obstacle) << c.what;
    if (c.racerStep == 0)
      EXPECT_NEAR(gap(), 40, 1e-3) << c.what;
    else
      EXPECT_NEAR(gap(), 200, 1e-3) << c.what;
  }
}

TEST_F(PetTest, WithoutARacerItDoesNothingOfItsOwn) {
  start(500, 300);
  // A player that is no character is no racer to follow.
  ASSERT_TRUE(mWorld->setPlayerID(mPet->getObjID(), false));
  const float x = mPet->getPosition().x;
  frames(30);
  EXPECT_EQ(mPet->getPosition().x, x);
  EXPECT_EQ(mPet->getBehavior().getTarget(), nullptr);
}

}  // namespace
