/*
 * Checks the turn tests, the difference between samples, the modes and the threshold of the
 * accelerometer wrapper. Samples go in directly through setAccelData, so only the mode test needs
 * a service, which it hands over with init and then reads back.
 */
#include <gtest/gtest.h>

#include "BaseFramework/GameAccelerometer.h"
#include "ZuliHost/DeviceStorage.h"

using namespace Morvanta::Zuli;

TEST(GameAccelerometer, TurnTestsUseTheThresholdWithoutCoolDown) {
  GameAccelerometer accel;
  tAccelerometerData sample{};
  sample.x = 3;
  sample.y = -3;
  accel.setAccelData(sample);
  EXPECT_TRUE(accel.isTurnUp());
  EXPECT_TRUE(accel.isTurnUp()) << "no cool-down: true on every call";
  EXPECT_FALSE(accel.isTurnDown());
  EXPECT_TRUE(accel.isTurnLeft());
  EXPECT_FALSE(accel.isTurnRight());
  // The range is divided by 3, so 30 gives 10, and the unchanged x of 3 no longer reaches it.
  accel.setSensorRange(30);  // threshold 10
  EXPECT_FALSE(accel.isTurnUp());

  // Has to come between the two samples, so that the second is compared with the first: x goes
  // from 3 to 5, a difference of 2, and y stays at -3.
  accel.update(0.016f);
  sample.x = 5;
  accel.setAccelData(sample);
  tAccelerometerData diff{};
  accel.getAccelDataDiff(diff);
  EXPECT_EQ(diff.x, 2);
  EXPECT_EQ(diff.y, 0);
}

TEST(GameAccelerometer, ModesReachThePlatformAndNoServiceIsSafe) {
  GameAccelerometer none;
  none.setMode(1);  // no accelerometer: nothing to talk to, no crash
  EXPECT_EQ(none.getMode(), 0);

  CAccelerometerKio kio;
  GameAccelerometer accel;
  accel.init(&kio);
  // Mode 3 and rate 1 arrive through init alone, before any setMode call.
  EXPECT_EQ(kio.GetAccelerometerMode(), 3);
  EXPECT_EQ(kio.GetAccelerometerRate(), 1);
  accel.setMode(1);
  EXPECT_EQ(kio.GetAccelerometerRate(), 3);
  accel.setMode(2);
  EXPECT_EQ(kio.GetAccelerometerRate(), 1);
  accel.turnoff();
  EXPECT_EQ(accel.getMode(), 0);
}

TEST(GameAccelerometer, ResettingTheRangeGivesTheStartThresholdBack) {
  GameAccelerometer accel;
  EXPECT_EQ(accel.getSensorRange(), 3);
  accel.setSensorRange(30);
  EXPECT_EQ(accel.getSensorRange(), 10);
  accel.resetSensorRange();
  EXPECT_EQ(accel.getSensorRange(), 3) << "the start threshold, not 3 / 3";
  tAccelerometerData sample{};
  sample.x = 2;
  accel.setAccelData(sample);
  EXPECT_FALSE(accel.isTurnUp()) << "2 is below the threshold 3";
}
