/*
 * Runs Timer against a virtual device clock, so elapsed times are exact and no test sleeps. The
 * fixture publishes a kernel object through gKernelKio, which the timer needs in order to start,
 * and takes it back afterwards. The clock is shared by the whole process.
 */
#include "Base/Timer.h"

#include <gtest/gtest.h>

#include "Base/DeviceServices.h"
#include "Morvanta/Zuli/CKernelKio.h"
#include "ZuliHost/DeviceClock.h"

namespace {

class WidgetTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuliHost::DeviceClock::Get().UseVirtual(true);
    gKernelKio = &mKernel;
  }
  void TearDown() override {
    gKernelKio = nullptr;
    ZuliHost::DeviceClock::Get().UseVirtual(false);
  }
  static void AdvanceMs(uint64_t ms) { ZuliHost::DeviceClock::Get().Advance(ms * 1000); }

  Morvanta::Zuli::CKernelKio mKernel;
};

TEST_F(WidgetTimer, NeverStartedReadsZero) {
  Timer timer;
  EXPECT_TRUE(timer.isStopped());
  EXPECT_EQ(timer.getElapsedTime(), 0.0f);
}

TEST_F(WidgetTimer, StoppedAt1500MsReadsOneAndAHalfLater) {
  Timer timer;
  timer.start();
  AdvanceMs(1500);
  EXPECT_FLOAT_EQ(timer.getElapsedTime(), 1.5f);
  timer.stop();
  AdvanceMs(2000);
  EXPECT_FLOAT_EQ(timer.getElapsedTime(), 1.5f);
  timer.stop();  // already stopped: the stop time stays
  EXPECT_FLOAT_EQ(timer.getElapsedTime(), 1.5f);
  timer.reset();
  EXPECT_EQ(timer.getElapsedTime(), 0.0f);
}

TEST_F(WidgetTimer, ElapsedTimeIsTrueAcrossAClockWrap) {
  const uint32_t now = mKernel.GetElapsedTimeAsMSecs();
  // Measured from the present reading because earlier tests may have moved the clock. The count
  // becomes 2^32 - 100, and 250 ms later it reads 150.
  AdvanceMs(0x100000000ull - now - 100);  // 100 ms before the 32-bit wrap
  Timer timer;
  timer.start();
  AdvanceMs(250);
  EXPECT_LT(mKernel.GetElapsedTimeAsMSecs(), 1000u);
  EXPECT_FLOAT_EQ(timer.getElapsedTime(), 0.25f);
  EXPECT_FLOAT_EQ(timer.getAbsoluteTime(), static_cast<float>(mKernel.GetElapsedTimeAsMSecs()));
}

TEST(WidgetTimerDeathTest, StartingWithoutTheKernelServiceStops) {
  Timer timer;
  // Uses no fixture, so nothing here sets gKernelKio.
  EXPECT_DEATH(timer.start(), "");
}

}  // namespace
