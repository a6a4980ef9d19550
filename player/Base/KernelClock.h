#pragma once
#include <cstdint>

#include "Base/IAppClock.h"
#include "Morvanta/Zuli/CKernelKio.h"

// The platform's microsecond clock with a time base of its own and no frames:
// the application clock while no application object runs one.
class KernelClock : public IAppClock {
 public:
  KernelClock();

  float getTime() override;
  unsigned getTimeMS() override;
  void resetTime() override;
  float getElapsedTime() override { return 0.0f; }

 private:
  std::uint64_t sinceBase() const;

  Morvanta::Zuli::CKernelKio mKernel;
  std::uint64_t mTimeBase;
};
