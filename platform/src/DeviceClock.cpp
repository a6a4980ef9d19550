/*
 * Gives the host's time in microseconds, either from the monotonic system clock or from a stored
 * virtual time that stands still between updates.
 */
#include "ZuliHost/DeviceClock.h"

#include <ctime>

namespace ZuliHost {

DeviceClock& DeviceClock::Get() {
  static DeviceClock clock;
  return clock;
}

void DeviceClock::UseVirtual(bool on, uint64_t frameStepUs) {
  mVirtual = on;
  // A step of zero selects the default, so virtual time cannot get a zero step here.
  mFrameStepUs = frameStepUs ? frameStepUs : kDefaultFrameStepUs;
}

uint64_t DeviceClock::NowUs() const {
  if (mVirtual) return mVirtualNowUs;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

}  // namespace ZuliHost
