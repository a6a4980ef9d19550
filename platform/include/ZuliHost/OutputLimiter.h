#pragma once
#include <cstddef>

namespace ZuliHost {

// The last stage of the device's mix: sounds that overlap are turned down
// together, never clipped, so that no sample reaches full scale. A frame
// louder than the ceiling lowers the gain at once, just enough; the gain
// comes back to whole over about a tenth of a second. A mix below the
// ceiling passes untouched.
class OutputLimiter {
 public:
  // -1 dBFS: below full scale by a margin that resampling and a speaker's
  // own converter do not eat.
  static constexpr float kCeiling = 0.891f;

  explicit OutputLimiter(int rate);
  // Limits `frames` interleaved stereo frames in place.
  void Apply(float* samples, size_t frames);
  // Back to whole gain (a new output).
  void Reset() { mGain = 1.0f; }
  float Gain() const { return mGain; }

 private:
  float mGain = 1.0f;
  float mRelease;  // share of the way back to whole gain per frame
};

}  // namespace ZuliHost
