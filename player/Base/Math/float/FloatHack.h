#pragma once

#include <cstdint>
#include <iosfwd>

// IEEE-754 single-precision bit tricks: classification, compares on bit
// patterns, fast conversions, square roots, clamps and integer logarithms.
// Layout: sign bit 31, exponent bits 23 to 30 (bias 127), mantissa bits 0 to 22.
class FloatHack {
 public:
  static bool TestArchitecture();

  static bool IsNaN(float f);
  static bool IsInfinity(float f);
  static bool IsDenormalized(float f);
  static bool IsValid(float f);

  static float FastAbs(float f);
  static float Negate(float f);
  static float MakeFloat(unsigned sign, unsigned exponent, unsigned mantissa);
  static void SplitFloat(float f, unsigned& sign, unsigned& exponent, unsigned& mantissa);

  // Orders by bit pattern: -0 below +0, NaNs by their bits.
  static bool LessThan(float a, float b);
  static bool GreaterThan(float a, float b);
  // True when a and b are at most maxUlps representable steps apart.
  static bool LomontCompare(float a, float b, int maxUlps);

  // One Newton step from the magic-constant guess.
  static float InvSqrt(float f);
  // Approximate square roots; 0 for values below zero. FastSqrt1 also gives
  // 0 for zero and denormalised values.
  static float FastSqrt1(float f);
  static float FastSqrt2(float f);

  // Round to nearest, ties to even. The 1.5 x 2^23 trick serves
  // -4194303 to 4194303; beyond that the conversions fall back to ordinary
  // rounding, saturating at the int range (NaN gives 0), so large times and
  // frame counts stay correct.
  static float IntToFloat(int i);
  static int FloatToInt(float f);
  // Round to the nearest 32-bit integer, ties to even; saturates likewise.
  static long FloatToLong(float f);

  // Bit tests on the sign, so -0 clamps to +0; NaN clamps to the low bound.
  static float ClampNonnegative(float f);
  static float Clamp01(float f);
  // Bounds given the wrong way round are swapped.
  static float ClampAB(float f, float A, float B);

  // Exponent field - 127 of |f| (-127 for every denormalised value).
  // IntLog2Exact is floor(log2 |f|), also for denormalised values, and -150
  // for zero, one below the smallest denormalised value.
  static int IntLog2(float f);
  static int IntLog2Exact(float f);

  // f, its bits in hexadecimal and as a signed decimal, on one line.
  static void DumpFloat(float f, std::ostream& os);
  // The float number line class by class, with the ends of each class.
  static void MakeNumberLine(std::ostream& os);
};
