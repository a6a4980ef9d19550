/*
 * Measures time as the kernel's microsecond count minus mTimeBase, which the constructor and
 * resetTime set to the current count.
 */
#include "Base/KernelClock.h"

#include <cassert>

namespace {
const double kMicrosecondsPerSecond = 1000000.0;
const std::uint64_t kMicrosecondsPerMillisecond = 1000;
}  // namespace

KernelClock::KernelClock() : mTimeBase(mKernel.GetElapsedTimeAsUSecs()) {}

std::uint64_t KernelClock::sinceBase() const { return mKernel.GetElapsedTimeAsUSecs() - mTimeBase; }

// Divides in double, so precision is lost just in the final cast to float.
float KernelClock::getTime() { return static_cast<float>(sinceBase() / kMicrosecondsPerSecond); }

unsigned KernelClock::getTimeMS() {
  const std::uint64_t ms = sinceBase() / kMicrosecondsPerMillisecond;
  // 32 bits of milliseconds cover about 49.7 days after the time base.
  assert(ms <= 0xFFFFFFFFu);
  return static_cast<unsigned>(ms);
}

void KernelClock::resetTime() { mTimeBase = mKernel.GetElapsedTimeAsUSecs(); }
