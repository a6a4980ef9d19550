#include "ZuliHost/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace ZuliHost {

namespace {

constexpr float kReleaseSeconds = 0.1f;

}  // namespace

OutputLimiter::OutputLimiter(int rate)
    : mRelease(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(rate, 1))))) {}

void OutputLimiter::Apply(float* samples, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    float& left = samples[i * 2];
    float& right = samples[i * 2 + 1];
    const float peak = std::max(std::fabs(left), std::fabs(right));
    mGain += (1.0f - mGain) * mRelease;
    // Both channels by the same gain, so that a sound keeps its place.
    if (peak * mGain > kCeiling) mGain = kCeiling / peak;
    left *= mGain;
    right *= mGain;
  }
}

}  // namespace ZuliHost
