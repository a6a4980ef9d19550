/*
 * Checks a value that moves from a start to a target, either at a given speed or within a given
 * time. Starting a switch only sets it up; the updates then move the value and end the switch
 * exactly on the target. Until that happens, or until initialize cancels it, another start is
 * refused.
 */
#include "GE2D/LayerSwitcher.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// With the default step of 1 the velocity equals the change per update.
std::vector<float> Advance(LayerSwitcher& switcher, int updates, float dt = 1) {
  std::vector<float> values;
  for (int i = 0; i < updates; ++i) {
    switcher.update(dt);
    values.push_back(switcher.getCurrent());
  }
  return values;
}

TEST(LayerSwitcher, BySpeedStepsAndStopsExactlyOnTheTarget) {
  LayerSwitcher switcher;
  switcher.initialize(3);
  ASSERT_TRUE(switcher.switchLayerByVelocity(10, 20, 4));
  EXPECT_EQ(switcher.getCurrent(), 10);
  // The third step would reach 22 and is cut to 20.
  EXPECT_EQ(Advance(switcher, 3), (std::vector<float>{14, 18, 20}));
  EXPECT_FALSE(switcher.isSwitching());
  EXPECT_EQ(Advance(switcher, 1), (std::vector<float>{20})) << "an idle switcher stays";

  ASSERT_TRUE(switcher.switchLayerByVelocity(20, 5, 10));
  // The speed is given without a sign; the direction comes from start and target.
  EXPECT_EQ(switcher.getVelocity(), -10);
  EXPECT_EQ(Advance(switcher, 2), (std::vector<float>{10, 5}));
}

TEST(LayerSwitcher, ByTimeArrivesWhenTheTimeIsUp) {
  LayerSwitcher switcher;
  ASSERT_TRUE(switcher.switchLayerByTime(20, 10, 2));
  EXPECT_EQ(switcher.getVelocity(), -5);
  EXPECT_EQ(Advance(switcher, 2), (std::vector<float>{15, 10}));
  EXPECT_FALSE(switcher.isSwitching());

  ASSERT_TRUE(switcher.switchLayerByTime(1, 7, 0));
  // No time at all means the largest finite velocity, so even a short step overshoots and is cut
  // to the target.
  EXPECT_EQ(switcher.getVelocity(), FLT_MAX);
  EXPECT_EQ(Advance(switcher, 1, 0.016f), (std::vector<float>{7}));
  EXPECT_FALSE(switcher.isSwitching());

  // Half a second in frames of 1/60 s ends on the target, not past it.
  ASSERT_TRUE(switcher.switchLayerByTime(0, -30, 0.5f));
  // 30 units in 0.5 s make 60 a second, or 1 per frame, hence 30 frames. The limit of 100 ends the
  // loop should the switch never finish.
  int frames = 0;
  while (switcher.isSwitching() && frames < 100) {
    switcher.update(1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(switcher.getCurrent(), -30);
}

TEST(LayerSwitcher, StartingOnTheTargetEndsAtTheFirstUpdate) {
  LayerSwitcher switcher;
  // Speed 0 is accepted here only because there is no distance to cover.
  ASSERT_TRUE(switcher.switchLayerByVelocity(8, 8, 0));
  EXPECT_TRUE(switcher.isSwitching());
  EXPECT_EQ(Advance(switcher, 1), (std::vector<float>{8}));
  EXPECT_FALSE(switcher.isSwitching());
}

TEST(LayerSwitcher, ASwitchIsRefusedWhileOneRuns) {
  LayerSwitcher switcher;
  ASSERT_TRUE(switcher.switchLayerByVelocity(0, 10, 1));
  switcher.update(1);
  EXPECT_FALSE(switcher.switchLayerByVelocity(50, 60, 1));
  EXPECT_FALSE(switcher.switchLayerByTime(50, 60, 1));
  EXPECT_EQ(switcher.getCurrent(), 1);
  EXPECT_EQ(switcher.getTarget(), 10);
  EXPECT_EQ(switcher.getVelocity(), 1);

  switcher.initialize(4);
  EXPECT_FALSE(switcher.isSwitching()) << "initialising cancels a switch";
  EXPECT_EQ(switcher.getCurrent(), 4);
  EXPECT_EQ(switcher.getTarget(), 10) << "the target is left as it was";
}

TEST(LayerSwitcher, SwitchesThatCouldNeverArriveAreRefused) {
  struct Case {
    bool byTime;
    // NaN needs its own cases: each ordered comparison with it is false, so a test for value <= 0
    // would let it through.
    float value;
  } cases[] = {{false, 0}, {false, -3}, {false, NAN}, {false, INFINITY}, {true, -1}, {true, NAN}};
  for (const Case& c : cases) {
    LayerSwitcher switcher;
    switcher.initialize(2);
    const bool started =
        c.byTime ? switcher.switchLayerByTime(10, 20, c.value) : switcher.switchLayerByVelocity(10, 20, c.value);
    EXPECT_FALSE(started) << (c.byTime ? "time " : "speed ") << c.value;
    EXPECT_FALSE(switcher.isSwitching());
    EXPECT_EQ(switcher.getCurrent(), 2) << "nothing changes";
    EXPECT_TRUE(switcher.switchLayerByTime(10, 20, 1)) << "the next good switch is taken";
  }
  LayerSwitcher switcher;
  // Start and target must be finite too.
  EXPECT_FALSE(switcher.switchLayerByTime(NAN, 20, 1));
  EXPECT_FALSE(switcher.switchLayerByVelocity(0, INFINITY, 1));
}

}  // namespace
