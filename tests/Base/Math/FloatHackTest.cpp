/*
 * Checks float routines whose results are tied to the IEEE 754 bit pattern: classification, field
 * access, ordering, approximate roots, conversions to and from integers, clamps and logarithms.
 * Two helpers turn bits into floats and back, so that a case can build a value with no literal or
 * tell apart results that compare equal. Much of the weight lies on the edges: signed zeros,
 * denormals, infinities, NaN and values beyond the integer range, which have fixed results here.
 */
#include "Base/Math/float/FloatHack.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

namespace {

// Copying the bytes keeps the bits as they are without breaking the aliasing rules, as a pointer
// cast would.
float fromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Comparing bits tells -0 from +0, which == treats as equal.
uint32_t bitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// Bit pattern 1 is the smallest positive denormal, 2 to the power -149.
const float kDenormMin = fromBits(1);

}  // namespace

TEST(FloatHack, Classification) {
  EXPECT_TRUE(FloatHack::TestArchitecture());
  struct Case {
    float f;
    bool nan, infinity, denormal, valid;
  };
  // 0xFF800001 is one above the pattern of negative infinity: the exponent bits are all set and
  // the mantissa is nonzero, so it is a NaN with its sign bit set. Denormals count as valid.
  const Case cases[] = {
      {1.0f, false, false, false, true},
      {0.0f, false, false, false, true},
      {-0.0f, false, false, false, true},
      {kDenormMin, false, false, true, true},
      {-kDenormMin, false, false, true, true},
      {kInf, false, true, false, false},
      {-kInf, false, true, false, false},
      {kNaN, true, false, false, false},
      {fromBits(0xFF800001u), true, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatHack::IsNaN(c.f), c.nan) << c.f;
    EXPECT_EQ(FloatHack::IsInfinity(c.f), c.infinity) << c.f;
    EXPECT_EQ(FloatHack::IsDenormalized(c.f), c.denormal) << c.f;
    EXPECT_EQ(FloatHack::IsValid(c.f), c.valid) << c.f;
  }
}

TEST(FloatHack, SignAndFields) {
  EXPECT_EQ(FloatHack::FastAbs(-2.5f), 2.5f);
  EXPECT_EQ(bitsOf(FloatHack::FastAbs(-0.0f)), 0u);
  EXPECT_EQ(FloatHack::Negate(2.5f), -2.5f);
  EXPECT_EQ(bitsOf(FloatHack::Negate(0.0f)), 0x80000000u);

  // Exponent 128 less the bias of 127 is 1, and mantissa 0x400000 adds a half to the implied 1, so
  // the value is -1.5 x 2 = -3.
  EXPECT_EQ(FloatHack::MakeFloat(1, 128, 0x400000), -3.0f);
  // Out-of-field bits are masked away.
  EXPECT_EQ(FloatHack::MakeFloat(0, 0x17F, 0xFFC00000u), 1.5f);
  // None of the expected fields is 9, so an output left unwritten would show.
  unsigned sign = 9, exponent = 9, mantissa = 9;
  FloatHack::SplitFloat(-3.0f, sign, exponent, mantissa);
  EXPECT_EQ(sign, 1u);
  EXPECT_EQ(exponent, 128u);
  EXPECT_EQ(mantissa, 0x400000u);
}

TEST(FloatHack, OrderingOnBitPatterns) {
  // Among negative floats the larger magnitude has the larger bit pattern, so the order of the
  // bits has to be reversed for them.
  EXPECT_TRUE(FloatHack::LessThan(-2.0f, -1.0f));
  EXPECT_FALSE(FloatHack::LessThan(-1.0f, -2.0f));
  // Unlike the built-in operator, this ordering puts -0 below +0.
  EXPECT_TRUE(FloatHack::LessThan(-0.0f, 0.0f));
  EXPECT_TRUE(FloatHack::LessThan(-1.0f, 1.0f));
  EXPECT_TRUE(FloatHack::LessThan(1.0f, 1.5f));
  EXPECT_FALSE(FloatHack::LessThan(1.0f, 1.0f));
  EXPECT_TRUE(FloatHack::GreaterThan(1.0f, -1.0f));
  EXPECT_TRUE(FloatHack::GreaterThan(-1.0f, -2.0f));
  EXPECT_TRUE(FloatHack::GreaterThan(0.0f, -0.0f));
  EXPECT_FALSE(FloatHack::GreaterThan(2.0f, 2.0f));
}

TEST(FloatHack, LomontCompareCountsSteps) {
  // The float one step above 1.0, so a tolerance of 1 accepts the pair and 0 rejects it.
  const float next = std::nextafter(1.0f, 2.0f);
  EXPECT_TRUE(FloatHack::LomontCompare(1.0f, next, 1));
  EXPECT_FALSE(FloatHack::LomontCompare(1.0f, next, 0));
  EXPECT_TRUE(FloatHack::LomontCompare(1.0f, 1.0f, 0));
  EXPECT_TRUE(FloatHack::LomontCompare(0.0f, -0.0f, 0));
  // Across zero: the smallest denormals either side are two steps apart.
  EXPECT_TRUE(FloatHack::LomontCompare(kDenormMin, -kDenormMin, 2));
  EXPECT_FALSE(FloatHack::LomontCompare(kDenormMin, -kDenormMin, 1));
  // Each value is 0x3F800000 steps from zero, so they lie 2130706432 steps apart.
  EXPECT_FALSE(FloatHack::LomontCompare(1.0f, -1.0f, 1000));
  EXPECT_FALSE(FloatHack::LomontCompare(-1.0f, 1.0f, 1000));
}

TEST(FloatHack, SquareRoots) {
  // The result is about 0.17 % low; the expected values pin the approximation and not the true
  // root.
  EXPECT_FLOAT_EQ(FloatHack::InvSqrt(1.0f), 0.99830812f);
  EXPECT_FLOAT_EQ(FloatHack::InvSqrt(4.0f), 0.49915406f);
  EXPECT_EQ(FloatHack::FastSqrt2(4.0f), 2.0f);
  // The results match halving exponent and mantissa as one number: 9 is 8 x 1.125, read as 3.125,
  // and half of that, 1.5625, stands for 2 x 1.5625 = 3.125.
  EXPECT_EQ(FloatHack::FastSqrt2(2.0f), 1.5f);
  EXPECT_EQ(FloatHack::FastSqrt2(9.0f), 3.125f);
  EXPECT_NEAR(FloatHack::FastSqrt1(16.0f), 4.0f, 4.0f * 0.002f);
  EXPECT_EQ(FloatHack::FastSqrt1(0.0f), 0.0f);
  EXPECT_EQ(FloatHack::FastSqrt1(kDenormMin), 0.0f);
  // Negative arguments give 0 instead of stopping the program.
  EXPECT_EQ(FloatHack::FastSqrt1(-4.0f), 0.0f);
  EXPECT_EQ(FloatHack::FastSqrt2(-4.0f), 0.0f);
  EXPECT_EQ(FloatHack::FastSqrt2(-0.0f), FloatHack::FastSqrt2(0.0f));
}

TEST(FloatHack, FloatToIntRoundsTiesToEven) {
  struct Case {
    float f;
    int expected;
  };
  // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2.
  const Case cases[] = {
      {2.5f, 2},
      {3.5f, 4},
      {1.5f, 2},
      {-1.5f, -2},
      {-2.5f, -2},
      {0.49f, 0},
      {-0.51f, -1},
      {4194303.0f, 4194303},
      {-4194303.0f, -4194303},
      {1234.75f, 1235},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatHack::FloatToInt(c.f), c.expected) << c.f;
}

TEST(FloatHack, FloatToIntBeyondTheTrickRange) {
  struct Case {
    float f;
    int expected;
  };
  // These lie above 4194303, where ties still go to even: 4194304.5 gives 4194304 and -4194305.5
  // gives -4194306. Values outside the int range saturate, and NaN gives 0.
  const Case cases[] = {
      {4194303.5f, 4194304}, {4194304.5f, 4194304},     {-4194305.5f, -4194306}, {5000000.0f, 5000000},
      {1.0e9f, 1000000000},  {-16777216.0f, -16777216}, {3.0e9f, INT_MAX},       {-3.0e9f, INT_MIN},
      {3.0e38f, INT_MAX},    {kInf, INT_MAX},           {-kInf, INT_MIN},        {kNaN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatHack::FloatToInt(c.f), c.expected) << c.f;
}

TEST(FloatHack, IntToFloat) {
  EXPECT_EQ(FloatHack::IntToFloat(-4194303), -4194303.0f);
  EXPECT_EQ(FloatHack::IntToFloat(4194303), 4194303.0f);
  EXPECT_EQ(FloatHack::IntToFloat(0), 0.0f);
  EXPECT_EQ(FloatHack::IntToFloat(-7), -7.0f);
  EXPECT_EQ(FloatHack::IntToFloat(5000000), 5000000.0f);
  EXPECT_EQ(FloatHack::IntToFloat(INT_MIN), -2147483648.0f);
}

TEST(FloatHack, FloatToLong) {
  EXPECT_EQ(FloatHack::FloatToLong(2.5f), 2);
  EXPECT_EQ(FloatHack::FloatToLong(-3.5f), -4);
  EXPECT_EQ(FloatHack::FloatToLong(-0.4f), 0);
  // The largest float below 2 to the power 31, so it must convert exactly and not saturate.
  EXPECT_EQ(FloatHack::FloatToLong(2147483520.0f), 2147483520L);
  EXPECT_EQ(FloatHack::FloatToLong(-2147483648.0f), -2147483648L);
  EXPECT_EQ(FloatHack::FloatToLong(3.0e9f), 2147483647L);
  EXPECT_EQ(FloatHack::FloatToLong(-3.0e9f), -2147483648L);
  EXPECT_EQ(FloatHack::FloatToLong(kNaN), 0);
}

TEST(FloatHack, Clamps) {
  // Checked on the bits because == would accept -0 as well.
  EXPECT_EQ(bitsOf(FloatHack::ClampNonnegative(-0.0f)), 0u);
  EXPECT_EQ(FloatHack::ClampNonnegative(-1.0f), 0.0f);
  EXPECT_EQ(FloatHack::ClampNonnegative(2.0f), 2.0f);
  EXPECT_EQ(FloatHack::ClampNonnegative(kNaN), 0.0f);

  EXPECT_EQ(FloatHack::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(FloatHack::Clamp01(-2.0f), 0.0f);
  EXPECT_EQ(FloatHack::Clamp01(0.25f), 0.25f);
  EXPECT_EQ(FloatHack::Clamp01(kNaN), 0.0f);

  EXPECT_EQ(FloatHack::ClampAB(5.0f, 0.0f, 2.0f), 2.0f);
  EXPECT_EQ(FloatHack::ClampAB(-1.0f, 0.0f, 2.0f), 0.0f);
  // A value within the bounds may come back rounded, so a few units in the last place are allowed.
  EXPECT_FLOAT_EQ(FloatHack::ClampAB(1.0f, 0.0f, 2.0f), 1.0f);
  // (B - A) x 1 + A rounds to just above B here.
  EXPECT_EQ(FloatHack::ClampAB(1.0f, 0.049999997f, 0.34f), 0.34f);
  // Bounds the wrong way round, or equal, still give a value within them.
  EXPECT_EQ(FloatHack::ClampAB(5.0f, 2.0f, 0.0f), 2.0f);
  EXPECT_EQ(FloatHack::ClampAB(5.0f, 1.0f, 1.0f), 1.0f);
  // NaN takes the lower bound, as in the clamps above.
  EXPECT_EQ(FloatHack::ClampAB(kNaN, -1.0f, 1.0f), -1.0f);
}

TEST(FloatHack, IntegerLogarithms) {
  EXPECT_EQ(FloatHack::IntLog2(1.0f), 0);
  EXPECT_EQ(FloatHack::IntLog2(0.75f), -1);
  EXPECT_EQ(FloatHack::IntLog2(8.5f), 3);
  // A denormal's exponent field is 0, so this form gives 0 - 127 whatever the mantissa; the exact
  // form below finds the highest mantissa bit and gives -149.
  EXPECT_EQ(FloatHack::IntLog2(kDenormMin), -127);
  EXPECT_EQ(FloatHack::IntLog2Exact(0.75f), -1);
  EXPECT_EQ(FloatHack::IntLog2Exact(kDenormMin), -149);
  EXPECT_EQ(FloatHack::IntLog2Exact(fromBits(0x00400000u)), -127);
  EXPECT_EQ(FloatHack::IntLog2Exact(fromBits(0x00200001u)), -128);
  // Zero has no logarithm; it gives one less than the smallest denormal.
  EXPECT_EQ(FloatHack::IntLog2Exact(0.0f), -150);
}

TEST(FloatHack, Dumps) {
  std::ostringstream os;
  FloatHack::DumpFloat(1.0f, os);
  FloatHack::DumpFloat(-2.0f, os);
  // Each line holds the value, its bits in hex and the same bits as a signed integer.
  EXPECT_EQ(os.str(), "1\t 3f800000\t 1065353216\n-2\t c0000000\t -1073741824\n");
  // The stream's own formatting is left as it was.
  os << 255;
  // Had the dump left the stream in hex, this would end in "ff".
  EXPECT_EQ(os.str().substr(os.str().size() - 3), "255");

  std::ostringstream line;
  FloatHack::MakeNumberLine(line);
  const std::string text = line.str();
  // Searching backward from position 0 can match only at the very start of the text.
  EXPECT_EQ(text.rfind("Negative NaNs\n", 0), 0u);
  EXPECT_NE(text.find("\nPositive NaNs\n"), std::string::npos);
  EXPECT_NE(text.find("\t 7f7fffff\t 2139095039\n"), std::string::npos);
  EXPECT_NE(text.find("\t 80000000\t -2147483648\n"), std::string::npos);
  EXPECT_NE(text.find("...\n"), std::string::npos);
}
