#pragma once
#include <cstdint>

namespace Xui {

// Turns frame times into 16 ms steps. A step falls two thirds of a
// millisecond short of a 60-per-second frame; the counter gathers those
// shortfalls and pays them back as an extra step of 2 ms per three.
class XuiAnimClock {
 public:
  static constexpr std::int32_t kStepMs = 16;

  // Calls step(ms) for every step the frame time makes.
  template <class Step>
  void Advance(std::int32_t milliseconds, Step&& step) {
    if (milliseconds < 0) milliseconds = 0;
    if (milliseconds <= kStepMs) {
      mError += 1;
      step(milliseconds);
    } else {
      std::int32_t const steps = milliseconds / kStepMs;
      mError += steps;
      for (std::int32_t i = 1; i <= steps; ++i) {
        step(kStepMs);
        // After the first three steps, every third one pays back its share.
        if (i >= 4 && (i - 4) % 3 == 0) mError -= 3;
      }
    }
    if (mError >= 3) {
      std::int32_t const q = mError / 3;
      mError -= 3 * q;
      step(2 * q);
    }
  }

  std::int32_t Error() const { return mError; }

 private:
  std::int32_t mError = 0;
};

}  // namespace Xui
