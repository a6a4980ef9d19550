#pragma once
#include <cstdint>

// The page toolkit keeps times, scales and opacity in 20.12 fixed point.
namespace YGUIFixedPoint {

const int kOne = 4096;
const int kHalf = 2048;

// f x 4096 rounded half away from zero: the product in single precision, the
// half added in double, truncated toward zero. Values beyond int (and NaN,
// which reads as 0) are held at the int range, since page files are outside input.
int FromFloat(float f);

// (a x b + 2048) >> 12 with a 64-bit product and an arithmetic shift.
inline int64_t Mul(int64_t a, int64_t b) { return (a * b + kHalf) >> 12; }

// A 64-bit result narrowed to int, held at the int range.
int Clamp(int64_t v);

// A decimal attribute read like atoi (0 for a non-number), held at the int range.
int ParseInt(const char* text);
// A decimal attribute read like atof (0 for a non-number).
float ParseFloat(const char* text);

}  // namespace YGUIFixedPoint
