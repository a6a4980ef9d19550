/*
 * Lets racers run into the items of the race and checks who collects them and what the racer
 * gains. An item goes from state 0 to 1 when it is taken, and from then on it only flies. Stars
 * add to the racer's count until the sixth turns it into invincibility and the count starts again
 * from 0. The tests step the world frame by frame, with a limit on each wait.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "MiniGames/DerUvad/DerUvadInvincible.h"
#include "MiniGames/DerUvad/DerUvadStar.h"
#include "MiniGames/DerUvad/DoubleDog.h"
#include "MiniGames/DerUvad/Quernelle.h"
#include "MiniGames/DerUvad/RacerFixture.h"

namespace {

class DerUvadPickUpTest : public RacerFixture {
 protected:
  void SetUp() override {
    RacerFixture::SetUp();
    twoLanes();
  }
  // Lane 0 lies at z 1 and lane 1 at z 0, so the lane number and the layer run in opposite
  // directions.
  template <class T>
  T* item(const char* className, const char* sprite, float x, int lane = 0) {
    return add<T>(className, sprite, x, 224, lane == 0 ? 1.0f : 0.0f);
  }
};

TEST_F(DerUvadPickUpTest, OnlyQuernelleCollectsTheRacesItems) {
  struct Case {
    const char* racerClass;
    const char* sprite;
    const char* itemClass;
    bool collected;
  };
  const Case cases[] = {
      {"Quernelle", "quernelle", "DerUvadStar", true},
      {"Quernelle", "quernelle", "DerUvadInvincible", true},
      {"DoubleDog", "doubledog", "DerUvadStar", false},
      {"DoubleDog", "doubledog", "DerUvadInvincible", false},
  };
  for (const Case& c : cases) {
    twoLanes();
    XCharacter* racer = this->racer<XCharacter>(c.racerClass, c.sprite, 100, 0);
    PickAbleItem* onLane = item<PickAbleItem>(c.itemClass, c.itemClass[7] == 'S' ? "racestar" : "raceshield", 140);
    PickAbleItem* otherLane = item<PickAbleItem>(c.itemClass, "racestar", 140, 1);
    ASSERT_TRUE(racer && onLane && otherLane);
    frames(30);
    EXPECT_EQ(onLane->getState(), c.collected ? 1 : 0) << c.racerClass << " " << c.itemClass;
    EXPECT_EQ(otherLane->getState(), 0) << "another lane passes";
    auto* quernelle = dynamic_cast<Quernelle*>(racer);
    // DoubleDog is no Quernelle, so the cast gives null and the checks of the count and the
    // invincibility are skipped.
    if (!quernelle) continue;
    if (c.itemClass == std::string("DerUvadStar")) {
      EXPECT_EQ(quernelle->getStarCount(), 1);
      EXPECT_FALSE(quernelle->isInvincible());
    } else {
      EXPECT_TRUE(quernelle->isInvincible());
      EXPECT_TRUE(quernelle->isOnSpeedUp());
      EXPECT_EQ(onLane->getModel().getCurrentAnimationID(), 2u) << "the flight animation after action 1";
    }
  }
}

TEST_F(DerUvadPickUpTest, SevenStarsOnTheRoadGiveOneRewardAndStartTheNextCount) {
  Quernelle* racer = this->racer<Quernelle>("Quernelle", "quernelle", 100, 0);
  DerUvadStar* first = item<DerUvadStar>("DerUvadStar", "racestar", 140);
  // With the first star at 140, the others stand 40 pixels apart from 180 to 380.
  for (int i = 1; i < 7; ++i) item<DerUvadStar>("DerUvadStar", "racestar", 140 + 40.0f * i);
  for (int i = 0; i < 20 && first->getState() == 0; ++i) frames(1);
  ASSERT_EQ(first->getState(), 1);
  EXPECT_EQ(first->getModel().getCurrentAnimationID(), 1u) << "a star flies in its action 1";
  // Flying, it is not collected again however long the racer stays on it.
  racer->forceSetPosition(tMath::tVector<float, 3>(140, 224, 1.0f));
  frames(5);
  EXPECT_EQ(racer->getStarCount(), 1);
  for (int i = 0; i < 600 && !racer->isInvincible(); ++i) frames(1);
  ASSERT_TRUE(racer->isInvincible()) << "the sixth";
  // The sixth star has been spent on the reward, so the count is back at 0 and not at 6.
  EXPECT_EQ(racer->getStarCount(), 0);
  EXPECT_EQ(state(racer), 27u);
  EXPECT_TRUE(racer->getInvincibleModel()->isPlaying());
  for (int i = 0; i < 120 && racer->getStarCount() == 0; ++i) frames(1);
  EXPECT_EQ(racer->getStarCount(), 1) << "the seventh, picked while invincible, counts";
}

TEST_F(DerUvadPickUpTest, TheInvincibilityHasNoEffectSpriteAndAnItemWithoutItsSpriteStaysOut) {
  XEntityInitParams entry = record("raceshield", 140, 224, 1.0f);
  std::snprintf(entry.param3, sizeof entry.param3, "invincible");
  entry.param2 = 0;
  DerUvadInvincible shield;
  shield.setWorld(mWorld.get());
  EXPECT_EQ(shield.initialize(&entry), 1);
  EXPECT_EQ(shield.getEffectModel(), nullptr);

  Quernelle* racer = this->racer<Quernelle>("Quernelle", "quernelle", 100, 0);
  testing::internal::CaptureStdout();
  DerUvadStar* broken = item<DerUvadStar>("DerUvadStar", "no-such-sprite", 140);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->isInert());
  EXPECT_NE(out.find("DerUvadStar: no sprite"), std::string::npos) << out;
  // Puts the racer back in front of the item at 140, so that it has the whole approach to run
  // again.
  racer->forceSetPosition(tMath::tVector<float, 3>(0, 224, 1.0f));
  frames(30);
  EXPECT_EQ(broken->getState(), 0);
  EXPECT_EQ(racer->getStarCount(), 0);
}

}  // namespace
