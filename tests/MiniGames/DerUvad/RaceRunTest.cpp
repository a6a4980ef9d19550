// A racing run drawn frame by frame into the pbuffer: each action shows its
// own colour, so the pictures tell the racer's and the obstacle's states.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MiniGames/DerUvad/DerUvadBlockObject.h"
#include "MiniGames/DerUvad/Quernelle.h"
#include "MiniGames/DerUvad/RacerFixture.h"

namespace {

class RaceRunTest : public RacerFixture {
 protected:
  void SetUp() override {
    RacerFixture::SetUp();
    twoLanes();
    mRacer = racer<Quernelle>("Quernelle", "quernelle", 100, 0);
    mBlock = add<DerUvadBlockObject>("DerUvadBlockObject", "raceblock", 300, 224, 1.0f);
  }
  void drawn(int n, const Input& in = Input()) {
    for (int i = 0; i < n; ++i) {
      beginTestFrame();
      feed(in);
      mWorld->update(kFrame);
      mWorld->render();
    }
  }
  // The colour at the centre of an entity's box on the screen.
  Rgba centreOf(const XEntity* e, float dx = 0) const {
    const Frame frame;
    const tMath::tAABB<float, 2>& view = mWorld->getViewFrustum();
    const anim2d::AnimBox box = e->getAABB();
    return frame.at(static_cast<int>((box.mMinX + box.mMaxX) / 2 + dx - view.min.x),
                    static_cast<int>((box.mMinY + box.mMaxY) / 2 - view.min.y));
  }
  static bool is(const Rgba& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
  }
  Quernelle* mRacer = nullptr;
  DerUvadBlockObject* mBlock = nullptr;
};

TEST_F(RaceRunTest, QuernelleRunsIsBumpedByTheObstacleWhichBreaksAndTurnsInvincibleAfterSixStars) {
  drawn(30);
  EXPECT_TRUE(is(centreOf(mRacer), 0, 255, 0)) << "running, action 0";
  EXPECT_TRUE(is(centreOf(mBlock), 128, 128, 128)) << "the obstacle standing, action 0";

  for (int i = 0; i < 300 && state(mRacer) != 11; ++i) drawn(1);
  ASSERT_EQ(state(mRacer), 11u);
  drawn(1);
  EXPECT_TRUE(is(centreOf(mRacer), 255, 0, 0)) << "bumped, action 1";
  EXPECT_TRUE(is(centreOf(mBlock), 255, 0, 0)) << "hit from the left, action 1";
  const tMath::tVector<float, 2> blockAt = mBlock->getBoxCentre();
  const XObjectID block = mBlock->getObjID();
  drawn(40);
  EXPECT_FALSE(block.getTypedObj2<DerUvadBlockObject>()) << "gone when its action 1 ended";
  {
    const Frame frame;
    const tMath::tAABB<float, 2>& view = mWorld->getViewFrustum();
    // Bare road where it stood.
    EXPECT_RGB(frame, static_cast<int>(blockAt.x + 12 - view.min.x), static_cast<int>(blockAt.y - view.min.y), 0, 0, 0);
  }
  // Still in contact when its first bump ends, it was bumped once more.
  for (int i = 0; i < 60 && state(mRacer) == 11; ++i) drawn(1);
  drawn(1);
  EXPECT_TRUE(is(centreOf(mRacer), 0, 255, 0)) << "running again";

  for (int i = 0; i < 6; ++i) mRacer->pickStar();
  drawn(1);
  EXPECT_TRUE(is(centreOf(mRacer), 255, 255, 255)) << "the invincibility overlay over the fast run";
  EXPECT_FLOAT_EQ(mRacer->mVelocityX, 2 * kRun);
}

}  // namespace
