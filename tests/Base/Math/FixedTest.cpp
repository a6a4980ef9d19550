/*
 * Pins down a signed 32-bit fixed-point type with 12 fraction bits, where raw 4096 is 1.0. Most
 * cases are written as raw integers, so an error in the last bit shows. The rules differ by
 * operation: conversion from float rounds and saturates, a product shifts downward, a quotient
 * truncates, and sums wrap.
 */
#include "Base/Math/fixed/Fixed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Takes the integer as the stored bits, with no scaling by 4096.
Fixed raw(int32_t value) { return Fixed::FromRaw(value); }

}  // namespace

TEST(Fixed, FromFloatRoundsHalfAwayFromZero) {
  struct Case {
    float value;
    int32_t expected;
  };
  // 1/8192 is half a raw step: 3/8192 is 1.5 steps and becomes 2, while 0.9/8192 stays below a
  // half and becomes 0. -524288 x 4096 is exactly INT32_MIN and still fits.
  const Case cases[] = {
      {0.0f, 0},        {-0.0f, 0},        {0.5f, 2048},       {-0.5f, -2048},    {1.0f, 4096},
      {-1.0f, -4096},   {1.0f / 8192, 1},  {-1.0f / 8192, -1}, {3.0f / 8192, 2},  {-3.0f / 8192, -2},
      {0.9f / 8192, 0}, {-0.9f / 8192, 0}, {1.0f / 4096, 1},   {100.25f, 410624}, {-524288.0f, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(Fixed(c.value).raw(), c.expected) << c.value;
}

TEST(Fixed, FromFloatSaturatesOutsideTheRange) {
  EXPECT_EQ(Fixed(524288.0f).raw(), INT32_MAX);
  EXPECT_EQ(Fixed(1.0e9f).raw(), INT32_MAX);
  EXPECT_EQ(Fixed(-1.0e9f).raw(), INT32_MIN);
  EXPECT_EQ(Fixed(std::numeric_limits<float>::infinity()).raw(), INT32_MAX);
  EXPECT_EQ(Fixed(std::numeric_limits<float>::quiet_NaN()).raw(), 0);
  // This value lies 0.09375 below the limit, which is 384 raw steps, so it must convert exactly
  // and not saturate.
  EXPECT_EQ(Fixed(524287.90625f).raw(), 2147483264);
}

TEST(Fixed, GLFixedUsesTheSameRuleWith65536) {
  EXPECT_EQ(tMath::FloatToGLFixed(0.5f), 32768);
  EXPECT_EQ(tMath::FloatToGLFixed(-0.5f), -32768);
  EXPECT_EQ(tMath::FloatToGLFixed(1.0f), 65536);
  EXPECT_EQ(tMath::FloatToGLFixed(480.0f), 31457280);
  EXPECT_EQ(tMath::FloatToGLFixed(1.5f / 65536), 2);
  EXPECT_EQ(tMath::FloatToGLFixed(-1.5f / 65536), -2);
  EXPECT_EQ(tMath::FloatToGLFixed(0.0f), 0);
  // With 65536 to the unit the range ends near 32768, so 40000 is already outside it.
  EXPECT_EQ(tMath::FloatToGLFixed(40000.0f), INT32_MAX);
  EXPECT_EQ(tMath::FloatToGLFixed(-40000.0f), INT32_MIN);
}

TEST(Fixed, ToFloat) {
  EXPECT_EQ(raw(2048).toFloat(), 0.5f);
  EXPECT_EQ(raw(-1).toFloat(), -1.0f / 4096);
  EXPECT_EQ(raw(410624).toFloat(), 100.25f);
}

TEST(Fixed, ProductShiftsTowardMinusInfinity) {
  struct Case {
    int32_t a, b, expected;
  };
  // Shifting rounds down: 2048 x 3 is 1.5 steps and gives 1, but -2048 x 3 is -1.5 steps and gives
  // -2.
  const Case cases[] = {
      {-4096, 1, -1},
      {1, 1, 0},
      {-1, 1, -1},
      {4096, 4096, 4096},
      {6144, 6144, 9216},
      {-6144, 6144, -9216},
      {2048, 3, 1},
      {-2048, 3, -2},
      // The product keeps the low 32 bits of the shifted 64-bit value.
      {INT32_MAX, INT32_MAX, static_cast<int32_t>(static_cast<uint32_t>((int64_t{INT32_MAX} * INT32_MAX) >> 12))},
  };
  for (const Case& c : cases) EXPECT_EQ((raw(c.a) * raw(c.b)).raw(), c.expected) << c.a << " x " << c.b;
}

TEST(Fixed, QuotientTruncatesTowardZero) {
  // The dividend is scaled before the division: 4096 x 4096 / 12288 is 1365.33, cut to 1365, and
  // to -1365 with the sign changed.
  EXPECT_EQ((raw(4096) / raw(8192)).raw(), 2048);
  EXPECT_EQ((raw(4096) / raw(12288)).raw(), 1365);
  EXPECT_EQ((raw(-4096) / raw(12288)).raw(), -1365);
  EXPECT_EQ((raw(-1) / raw(4096)).raw(), -1);
  EXPECT_EQ((raw(4096) / raw(1)).raw(), 16777216);
  // Division by zero saturates by the dividend's sign.
  EXPECT_EQ((raw(5) / raw(0)).raw(), INT32_MAX);
  EXPECT_EQ((raw(-5) / raw(0)).raw(), INT32_MIN);
  EXPECT_EQ((raw(0) / raw(0)).raw(), 0);
}

TEST(Fixed, SumsWrapWithoutTrapping) {
  EXPECT_EQ((raw(INT32_MAX) + raw(1)).raw(), INT32_MIN);
  EXPECT_EQ((raw(INT32_MIN) - raw(1)).raw(), INT32_MAX);
  // INT32_MIN has no positive counterpart in 32 bits, so its negation wraps back to itself.
  EXPECT_EQ((-raw(INT32_MIN)).raw(), INT32_MIN);
  Fixed f = raw(100);
  f += raw(28);
  f -= raw(4);
  // 100 + 28 - 4 is 124, and raw 8192 is 2.0, hence 248.
  f *= raw(8192);
  EXPECT_EQ(f.raw(), 248);
  EXPECT_TRUE(raw(-1) < raw(0));
  EXPECT_TRUE(raw(3) >= raw(3));
  EXPECT_NE(raw(3), raw(4));
}

TEST(Fixed, ttyperConstants) {
  struct Case {
    const char* name;
    Fixed value;
    int32_t expected;
  };
  // The fractional constants are their values times 4096, rounded to nearest: 0.01 gives 40.96 and
  // so 41, 0.001 gives 4.096 and so 4. Epsilon is one raw step.
  const Case cases[] = {
      {"One", ttyper<Fixed>::One, 4096},
      {"Half", ttyper<Fixed>::Half, 2048},
      {"OneHalf", ttyper<Fixed>::OneHalf, 6144},
      {"_0_1", ttyper<Fixed>::_0_1, 410},
      {"_0_0_1", ttyper<Fixed>::_0_0_1, 41},
      {"_0_0_0_1", ttyper<Fixed>::_0_0_0_1, 4},
      {"_0_4", ttyper<Fixed>::_0_4, 1638},
      {"_0_6", ttyper<Fixed>::_0_6, 2458},
      {"_255_0", ttyper<Fixed>::_255_0, 1044480},
      {"Pi", ttyper<Fixed>::Pi, 12868},
      {"Pi2", ttyper<Fixed>::Pi2, 25736},
      {"PiDiv2", ttyper<Fixed>::PiDiv2, 6434},
      {"PiDiv4", ttyper<Fixed>::PiDiv4, 3217},
      {"PiDiv180", ttyper<Fixed>::PiDiv180, 71},
      {"PiInvDiv180", ttyper<Fixed>::PiInvDiv180, 234684},
      {"Sqrt2", ttyper<Fixed>::Sqrt2, 5793},
      {"Sqrt3", ttyper<Fixed>::Sqrt3, 7094},
      {"Zero", ttyper<Fixed>::Zero, 0},
      {"LimitMin", ttyper<Fixed>::LimitMin, INT32_MIN},
      {"LimitMax", ttyper<Fixed>::LimitMax, INT32_MAX},
      {"Epsilon", ttyper<Fixed>::Epsilon, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.raw(), c.expected) << c.name;
  // Usable in other units' static initialisers: fixed at compile time.
  static_assert(ttyper<Fixed>::PiInvDiv180.raw() == 234684);
}
