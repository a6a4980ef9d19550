/*
 * Checks that FrameMilliseconds turns frame times in seconds into whole milliseconds and carries
 * the fraction over to the next step, so that long sums keep real time.
 */
#include "Base/FrameMilliseconds.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

std::vector<int> Steps(FrameMilliseconds& clock, float seconds, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(clock.Step(seconds));
  return out;
}

long long Sum(FrameMilliseconds& clock, float seconds, int n) {
  long long total = 0;
  for (int i = 0; i < n; ++i) total += clock.Step(seconds);
  return total;
}

TEST(FrameMilliseconds, TheFractionOfAFrameIsCarriedSoTheSumKeepsRealTime) {
  FrameMilliseconds sixty;
  // One frame is 16.67 ms: 16 leaves 0.67, then 17.33 gives 17 and leaves 0.33, then 17.0 gives 17
  // and leaves nothing.
  EXPECT_EQ(Steps(sixty, 1.0f / 60.0f, 6), (std::vector<int>{16, 17, 17, 16, 17, 17}));
  FrameMilliseconds longRun;
  EXPECT_EQ(Sum(longRun, 1.0f / 60.0f, 6000), 100000) << "100 s of frames of 1/60 s";
  // The device's clock counts microseconds: a frame of 16667 us.
  FrameMilliseconds device;
  EXPECT_EQ(Sum(device, 16667.0f / 1000000.0f, 6000), 100002);
  // Whole milliseconds stay whole, whatever float noise they carry.
  for (int ms : {1, 16, 17, 33, 299}) {
    FrameMilliseconds whole;
    EXPECT_EQ(Steps(whole, static_cast<float>(ms) / 1000.0f, 100000), std::vector<int>(100000, ms)) << ms;
  }
}

TEST(FrameMilliseconds, ATimeThatWentBackOrIsNoNumberGivesNothingAndKeepsTheCarry) {
  FrameMilliseconds clock;
  EXPECT_EQ(clock.Step(0.0105f), 10);
  for (float odd : {-0.5f, -0.0f, NAN, INFINITY, -INFINITY}) EXPECT_EQ(clock.Step(odd), 0) << odd;
  EXPECT_EQ(clock.Step(0.0105f), 11) << "the half millisecond was kept";
  // 1.0e9 s is 10^12 ms, more than an int holds, so the step is limited to INT_MAX.
  EXPECT_EQ(clock.Step(1.0e9f), INT_MAX) << "a pause of years";
  EXPECT_EQ(clock.Step(0.016f), 16) << "nothing carried from it";
  clock.Step(0.0004f);
  clock.Reset();
  // With the 0.4 ms still carried, 0.4 + 0.8 = 1.2 would give 1.
  EXPECT_EQ(clock.Step(0.0008f), 0) << "the carry went with the reset";
}

}  // namespace
