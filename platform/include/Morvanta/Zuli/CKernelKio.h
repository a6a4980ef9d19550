#pragma once
#include <cstdint>

namespace Morvanta {
namespace Zuli {

// The device clock: microseconds since the device started (monotonic), or the
// host's virtual clock when it runs one.
class CKernelKio {
 public:
  CKernelKio();
  ~CKernelKio();
  uint64_t GetElapsedTimeAsUSecs() const;
  uint32_t GetElapsedTimeAsMSecs() const;
  void TaskSleep(uint32_t milliseconds) const;
};

}  // namespace Zuli
}  // namespace Morvanta
