#include "Base/FrameMilliseconds.h"

#include <climits>
#include <cmath>

namespace {

constexpr double kTicksPerSecond = 1.0e7;
constexpr std::int64_t kTicksPerMs = 10000;

}  // namespace

int FrameMilliseconds::Step(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) return 0;
  double const ticks = static_cast<double>(seconds) * kTicksPerSecond;
  if (ticks >= static_cast<double>(INT_MAX) * kTicksPerMs) {
    // A pause of weeks: nothing downstream counts that far, so nothing is carried.
    mCarry = 0;
    return INT_MAX;
  }
  mCarry += std::llround(ticks);
  std::int64_t const ms = mCarry / kTicksPerMs;
  mCarry -= ms * kTicksPerMs;
  return static_cast<int>(ms);
}
