// A tow-truck run drawn frame by frame into the pbuffer: each action shows
// its own colour, so the pictures tell the runner's state.
#include <gtest/gtest.h>

#include "BaseFramework/InputMessage.h"
#include "BaseFramework/StateMachine.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/Ruxen.h"

namespace {

const float kFrame = 1.0f / 60;

class ChaseRunTest : public ChaseFixture {
 protected:
  void SetUp() override {
    ChaseFixture::SetUp();
    configure(intKey("GameLength", 400) + floatKey("TotalTime", 30));
    twoLanes();
    mRunner = runner<Ruxen>("Ruxen", "ruxen", 100, 0);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      beginTestFrame();
      mWorld->update(kFrame);
      mWorld->render();
    }
  }
  // The runner's centre on the screen.
  Rgba centre() const {
    const Frame frame;
    const tMath::tAABB<float, 2>& view = mWorld->getViewFrustum();
    const anim2d::AnimBox box = mRunner->getAABB();
    return frame.at(static_cast<int>((box.mMinX + box.mMaxX) / 2 - view.min.x),
                    static_cast<int>((box.mMinY + box.mMaxY) / 2 - view.min.y));
  }
  static bool is(const Rgba& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
  }
  Ruxen* mRunner = nullptr;
};

TEST_F(ChaseRunTest, TheRunnerRunsDodgesTurnsInvincibleAndStopsAtTheFinish) {
  frames(30);
  EXPECT_TRUE(is(centre(), 0, 255, 0)) << "running, action 0";
  EXPECT_GT(mRunner->getPosition().x, 100 + 30 * 50 * kFrame - 1);

  InputMessage touch{};
  touch.type = InputMessage::eTouchHit;
  world().InputMsgHandler(touch);
  frames(1);
  EXPECT_TRUE(is(centre(), 255, 0, 255)) << "to the front lane, action 3";
  frames(40);
  EXPECT_EQ(mRunner->getLayerIndex(), 1);
  EXPECT_TRUE(is(centre(), 0, 255, 0)) << "running again: the ended dodge action's last key is not kept";

  mRunner->setInvincible(true);
  frames(1);
  EXPECT_TRUE(is(centre(), 255, 255, 255)) << "the overlay over the fast run";
  frames(70);
  EXPECT_TRUE(is(centre(), 0, 255, 0)) << "the second is over";

  for (int i = 0; i < 400 && !world().isPlayerArrive(); ++i) frames(1);
  ASSERT_TRUE(world().isPlayerArrive());
  const float stopped = mRunner->getPosition().x;
  frames(10);
  EXPECT_FLOAT_EQ(mRunner->getPosition().x, stopped) << "the ended world holds still";
  EXPECT_FALSE(world().isTimeUp());
}

}  // namespace
