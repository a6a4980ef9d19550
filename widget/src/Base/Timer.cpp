/*
 * Measures elapsed time by storing clock readings at start and stop and subtracting them on
 * demand.
 */
#include "Base/Timer.h"

#include "Base/DeviceServices.h"
#include "Base/WbAssert.h"
#include "Morvanta/Zuli/CKernelKio.h"

uint32_t Timer::now() {
  WB_ASSERT(gKernelKio != nullptr);
  return gKernelKio->GetElapsedTimeAsMSecs();
}

void Timer::reset() {
  mStopped = 1;
  mStopTime = 0;
  mStartTime = 0;
}

void Timer::start() {
  mStopped = 0;
  mStartTime = mStopTime = now();
}

void Timer::stop() {
  // A second stop keeps the first stop time, so the measured span does not grow.
  if (mStopped) return;
  mStopped = 1;
  mStopTime = now();
}

float Timer::getElapsedTime() const {
  const uint32_t end = mStopped ? mStopTime : now();
  return static_cast<float>((end - mStartTime) / 1000.0);
}

float Timer::getAbsoluteTime() const { return static_cast<float>(now()); }
