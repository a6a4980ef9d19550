#pragma once

#include <cstdint>

// Float to fixed-point integer conversions shared by Fixed (20.12) and the
// values handed to GL ES (16.16).
namespace tMath {

// value x scale rounded half away from zero (+0.5 above zero, -0.5 otherwise,
// in single precision, then truncated). Beyond the int32 range the result
// saturates and NaN gives 0, since a float-to-int conversion that does not fit
// is undefined.
constexpr int32_t tFloatToFixedPoint(float value, float scale) {
  const float scaled = value > 0.0f ? value * scale + 0.5f : value * scale - 0.5f;
  if (scaled != scaled) return 0;
  if (scaled >= 2147483648.0f) return INT32_MAX;
  if (scaled < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(scaled);
}

// A float as GL's 16.16 fixed point (GLfixed): 0.5 is 32768, 1.0 is 65536.
constexpr int32_t FloatToGLFixed(float value) { return tFloatToFixedPoint(value, 65536.0f); }

}  // namespace tMath
