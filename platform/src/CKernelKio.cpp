/*
 * Reads the time from DeviceClock in microseconds or milliseconds and puts the calling thread to
 * sleep.
 */
#include "Morvanta/Zuli/CKernelKio.h"

#include <chrono>
#include <thread>

#include "ZuliHost/DeviceClock.h"

namespace Morvanta {
namespace Zuli {

CKernelKio::CKernelKio() = default;
CKernelKio::~CKernelKio() = default;

uint64_t CKernelKio::GetElapsedTimeAsUSecs() const { return ZuliHost::DeviceClock::Get().NowUs(); }

uint32_t CKernelKio::GetElapsedTimeAsMSecs() const {
  // Cut to 32 bits, so the count returns to 0 after 4294967295 ms, about 49.7 days.
  return static_cast<uint32_t>(ZuliHost::DeviceClock::Get().NowUs() / 1000u);
}

void CKernelKio::TaskSleep(uint32_t milliseconds) const {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace Zuli
}  // namespace Morvanta
