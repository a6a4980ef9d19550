#pragma once
#include <cstdint>

namespace ZuliHost {

// The device's microsecond clock: the monotonic system clock, or a virtual
// clock that moves only when the host advances it (one frame step per frame).
class DeviceClock {
 public:
  static const uint64_t kDefaultFrameStepUs = 16667;  // 1/60 s

  static DeviceClock& Get();

  void UseVirtual(bool on, uint64_t frameStepUs = kDefaultFrameStepUs);
  bool IsVirtual() const { return mVirtual; }
  uint64_t FrameStepUs() const { return mFrameStepUs; }
  uint64_t NowUs() const;
  void AdvanceFrame() { mVirtualNowUs += mFrameStepUs; }
  void Advance(uint64_t us) { mVirtualNowUs += us; }

 private:
  DeviceClock() = default;
  bool mVirtual = false;
  uint64_t mFrameStepUs = kDefaultFrameStepUs;
  // Starts well away from zero so that differences never underflow.
  uint64_t mVirtualNowUs = 1000000;
};

}  // namespace ZuliHost
