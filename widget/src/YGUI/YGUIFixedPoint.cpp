/*
 * Turns floats, 64-bit results and attribute text into numbers held within the range of their
 * type.
 */
#include "YGUI/YGUIFixedPoint.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace YGUIFixedPoint {

int FromFloat(float f) {
  const float product = f * 4096.0f;
  const double rounded = f > 0 ? double(product) + 0.5 : double(product) - 0.5;
  // The test comes before the comparisons because NaN fails both, and casting it to int is
  // undefined.
  if (std::isnan(rounded)) return 0;
  if (rounded >= double(INT_MAX)) return INT_MAX;
  if (rounded <= double(INT_MIN)) return INT_MIN;
  return static_cast<int>(rounded);
}

int Clamp(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

int ParseInt(const char* text) {
  if (!text) return 0;
  // strtoll saturates at the 64-bit limits, so even longer digit strings end at the int limits.
  return Clamp(std::strtoll(text, nullptr, 10));
}

float ParseFloat(const char* text) {
  if (!text) return 0.0f;
  const double value = std::strtod(text, nullptr);
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace YGUIFixedPoint
