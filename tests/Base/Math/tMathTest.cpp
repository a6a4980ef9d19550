/*
 * Checks the float side of the maths library: type constants, table-based trigonometry, 4x4
 * matrices, a segment against a box, and the random generator. The table lookups need their tables
 * generated first, which a fixture does once for its suite. Matrices are stored row by row and act
 * on row vectors, so the left factor applies first and a translation sits in elements 12 to 14.
 * The generator keeps its state in a global, so each random test sets a seed before it draws.
 */
#include "Base/Math/float/tMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

using namespace tMath;

namespace {

using Matrix = tMatrix<float, 4, 4>;
using Vec2 = tVector<float, 2>;
using Vec3 = tVector<float, 3>;
using Box = tAABB<float, 2>;

// Values go in row by row, and the list must hold no more than 16.
Matrix makeMatrix(std::initializer_list<float> values) {
  Matrix m;
  int i = 0;
  for (float v : values) m[i++] = v;
  return m;
}

Matrix identity() { return makeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); }

// Row 3 holds the offset because points are row vectors multiplied from the left.
Matrix translation(float x, float y, float z) {
  Matrix m = identity();
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}

void expectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

class tMathTrig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(generateFloatTrigonometricFunctionTable(), 0); }
};

}  // namespace

TEST(ttyper, FloatAndDoubleConstants) {
  EXPECT_EQ(ttyper<float>::LimitMin, -3.4028235e38f);
  EXPECT_EQ(ttyper<float>::LimitMax, 3.4028235e38f);
  EXPECT_EQ(ttyper<float>::Epsilon, 1e-6f);
  EXPECT_EQ(ttyper<double>::Epsilon, 1e-15);
  EXPECT_EQ(ttyper<float>::_0_5, 0.5f);
  EXPECT_EQ(ttyper<float>::_0_7, 0.7f);
  // The name stands for 0.001, not 0.0001.
  EXPECT_EQ(ttyper<float>::_0_0_0_1, 0.001f);
  EXPECT_EQ(ttyper<float>::_255_0, 255.0f);
  EXPECT_EQ(ttyper<float>::Pi, 3.1415927f);
  EXPECT_EQ(ttyper<float>::Pi2, 6.2831855f);
  EXPECT_EQ(ttyper<float>::PiDiv2, 1.5707964f);
  EXPECT_EQ(ttyper<float>::PiDiv4, 0.7853982f);
  EXPECT_EQ(ttyper<float>::PiDiv180, 0.017453292f);
  EXPECT_EQ(ttyper<float>::PiInvDiv180, 57.29578f);
  EXPECT_EQ(ttyper<float>::Sqrt2, 1.4142135f);
  EXPECT_EQ(ttyper<float>::Sqrt3, 1.7320508f);
  EXPECT_EQ(ttyper<double>::Pi, 3.141592653589793);
  EXPECT_EQ(ttyper<double>::PiInvDiv180, 57.29577951308232);
  EXPECT_EQ(ttyper<double>::LimitMin, -1.7976931348623157e308);
}

// Constants below 1 therefore become 0, so integer code can't use Half or Epsilon as a nonzero
// step.
TEST(ttyper, IntegerConstantsTruncateTowardZero) {
  EXPECT_EQ(ttyper<int>::Half, 0);
  EXPECT_EQ(ttyper<int>::OneHalf, 1);
  EXPECT_EQ(ttyper<int>::_0_9, 0);
  EXPECT_EQ(ttyper<int>::Pi, 3);
  EXPECT_EQ(ttyper<int>::Pi2, 6);
  EXPECT_EQ(ttyper<int>::PiDiv2, 1);
  EXPECT_EQ(ttyper<int>::PiInvDiv180, 57);
  EXPECT_EQ(ttyper<int>::Epsilon, 0);
  EXPECT_EQ(ttyper<int>::LimitMin, INT_MIN);
  EXPECT_EQ(ttyper<unsigned short>::LimitMin, 0);
  EXPECT_EQ(ttyper<unsigned long long>::_255_0, 255u);
  EXPECT_EQ(ttyper<char>::LimitMin, -128);
  EXPECT_EQ(ttyper<char>::LimitMax, 127);
}

TEST(tMathTypes, DefaultsAndLayout) {
  const tVector<float, 2> v2;
  const tVector<float, 3> v3;
  EXPECT_EQ(v2, Vec2(0, 0));
  EXPECT_EQ(v3, Vec3(0, 0, 0));

  const tAABB<float, 2> box(1, 2, 5, 10);
  // The four numbers are two corners and not a position with a size: (1 + 5) / 2 is 3 and (2 + 10)
  // / 2 is 6.
  EXPECT_EQ(box.getCenter(), Vec2(3, 6));
  EXPECT_EQ(Box().getCenter(), Vec2(0, 0));
  // Callers hand boxes and matrices on as plain float runs.
  float raw[4];
  // Equal sizes rule out padding or hidden members, so the copy reads exactly the four floats.
  static_assert(sizeof box == sizeof raw);
  std::memcpy(raw, &box, sizeof raw);
  EXPECT_EQ(raw[0], 1);
  EXPECT_EQ(raw[1], 2);
  EXPECT_EQ(raw[2], 5);
  EXPECT_EQ(raw[3], 10);

  Matrix m;
  m(3, 1) = 7;
  // Row 3, column 1 is element 3 x 4 + 1 = 13.
  EXPECT_EQ(m[13], 7);
  EXPECT_EQ(m.data()[13], 7);
}

TEST_F(tMathTrig, WorkedValues) {
  EXPECT_EQ(tSin<float>(0.0f), 0.0f);
  EXPECT_EQ(tCos<float>(0.0f), 1.0f);
  EXPECT_NEAR(tSin<float>(0.5f), 0.47942549f, 1e-6f);
  EXPECT_NEAR(tSin<float>(-0.5f), -0.47942549f, 1e-6f);
  // Compared exactly: both signs of an angle have to give the same cosine, and sines that differ
  // only in sign.
  EXPECT_EQ(tCos<float>(-1.0f), tCos<float>(1.0f));
  EXPECT_EQ(tSin<float>(-1.0f), -tSin<float>(1.0f));
  // A negative angle that rounds to no turn at all keeps the positive zero.
  EXPECT_FALSE(std::signbit(tSin<float>(-1.0e-10f)));
}

TEST_F(tMathTrig, InterpolationFollowsTheLibraryOverTheConvertibleRange) {
  // Stops short of 8 because the angle is held as a signed 4.28 number, and 8 x 2^28 is 2^31, one
  // more than 32 bits can hold.
  for (float x = -7.99f; x < 7.99f; x += 0.0173f) {
    EXPECT_NEAR(tSin<float>(x), std::sin(x), 2e-6f) << x;
    EXPECT_NEAR(tCos<float>(x), std::cos(x), 2e-6f) << x;
  }
}

namespace {

// The lookup as the fixed-point steps read, from freshly computed samples:
// the signed 4.28 angle, its C remainder by the turn, the step and its
// bounds in 64 bits, the interpolation, and the sine negated for a negative
// angle (except a zero, which the player keeps +0).
float fixedPointSteps(bool sine, float x) {
  // One turn in 4.28 units: the float 6.2831855 times 2^28, which is exact.
  constexpr int64_t kTurn = 1686629760;
  // There are 4096 samples to the turn, at angles 2 x pi x i / 4096. The grouping of the float
  // operations matters, since another order can round differently and break the match in the last
  // bit.
  auto sample = [sine](int64_t i) {
    const float angle = (static_cast<float>(2 * i) * 3.1415927f) * (1.0f / 4096);
    return sine ? std::sin(angle) : std::cos(angle);
  };
  // Adds half a unit away from zero, then truncates. Zero takes the second branch, where -0.5
  // truncates to 0. The angle must be below 8 in magnitude for the result to fit.
  const int32_t n =
      x > 0 ? static_cast<int32_t>(x * 268435456.0f + 0.5f) : static_cast<int32_t>(x * 268435456.0f - 0.5f);
  // The remainder takes the sign of the angle, so r can be negative; the step and the distance
  // into it are then taken as magnitudes.
  const int32_t r = static_cast<int32_t>(n % kTurn);
  // Needs 64 bits: r can be near 1.7 billion before it is multiplied by 4096.
  const int64_t i = static_cast<int64_t>(r) * 4096 / kTurn;
  const int64_t k = i < 0 ? -i : i;
  // A step is 411774.84 units long, so truncated bounds lie 411774 or 411775 apart. The
  // interpolation has to divide by the actual width, b1 - b.
  const int64_t b = k * kTurn / 4096;
  const int64_t b1 = (k + 1) * kTurn / 4096;
  const int64_t magnitude = r < 0 ? -static_cast<int64_t>(r) : r;
  const float t0 = sample(k);
  const float t1 = sample(k + 1);
  float result = t0 + (t1 - t0) * static_cast<float>(magnitude - b) / static_cast<float>(b1 - b);
  // Only the sine is odd; the cosine of a negative angle is that of its magnitude.
  if (sine && x < 0) result = -result;
  return result == 0.0f ? 0.0f : result;
}

uint32_t floatBits(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

}  // namespace

// Bit for bit with the steps over angles below 8 radians: a sweep of every
// 4093rd float, both signs, and each step's start, the turn and 8 itself
// with the floats about them, where an off-by-one in the step, the
// wrap past a turn or the rounding shows.
TEST_F(tMathTrig, LookupsGiveTheFixedPointStepsBitForBit) {
  std::vector<float> angles;
  // Stepping through bit patterns and not values spreads the samples evenly over the exponents,
  // denormals included; it makes about 266000 angles.
  for (uint32_t bits = 0; bits < floatBits(8.0f); bits += 4093) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    angles.push_back(x);
  }
  auto around = [&angles](float x) {
    float below = x, above = x;
    angles.push_back(x);
    for (int i = 0; i < 3; ++i) {
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, 8.0f);
      angles.push_back(below);
      // The floats above an angle are kept only below 8, where the steps hold.
      if (above < 8.0f) angles.push_back(above);
    }
  };
  // The steps run on past one turn, 4096, to about 5215, so the wrap is covered as well.
  for (int64_t k = 0; k * 1686629760 / 4096 < 8 * 268435456LL; ++k)
    around(static_cast<float>(k * 1686629760 / 4096) / 268435456.0f);
  around(6.2831855f);
  around(std::nextafter(8.0f, 0.0f));
  around(1.0f / 32);  // where adding the half rounds the 4.28 value up

  int mismatches = 0;
  for (float magnitude : angles) {
    for (float x : {magnitude, -magnitude}) {
      // Compared as bits, so a difference in the last place or in the sign of a zero counts.
      const bool sineMatches = floatBits(tSin<float>(x)) == floatBits(fixedPointSteps(true, x));
      const bool cosineMatches = floatBits(tCos<float>(x)) == floatBits(fixedPointSteps(false, x));
      if (!sineMatches || !cosineMatches) {
        ADD_FAILURE() << std::hexfloat << x << ": sine " << tSin<float>(x) << " against " << fixedPointSteps(true, x)
                      << ", cosine " << tCos<float>(x) << " against " << fixedPointSteps(false, x);
        // Ends the test at the fifth mismatch, since a broad failure would otherwise print a line
        // for every angle.
        if (++mismatches == 5) return;
      }
    }
  }
}
TEST_F(tMathTrig, AnglesBeyondEightRadiansAreReduced) {
  // Neighbouring floats near 1000 lie about 6e-5 apart, so the tolerance is wider than the 2e-6
  // used below 8.
  for (float x : {8.0f, -8.0f, 8.25f, 12.5f, -20.0f, 100.0f, -1000.0f}) {
    EXPECT_NEAR(tSin<float>(x), std::sin(x), 1e-4f) << x;
    EXPECT_NEAR(tCos<float>(x), std::cos(x), 1e-4f) << x;
  }
  // No jump where the direct conversion stops.
  EXPECT_NEAR(tSin<float>(std::nextafter(8.0f, 0.0f)), tSin<float>(8.0f), 1e-5f);

  // Neighbouring floats here are far more than a turn apart, so only the bounds of the result are
  // checked.
  const float huge = 3.0e38f;
  EXPECT_LE(std::fabs(tSin<float>(huge)), 1.0f);
  EXPECT_LE(std::fabs(tCos<float>(-huge)), 1.0f);
  EXPECT_TRUE(std::isnan(tSin<float>(INFINITY)));
  EXPECT_TRUE(std::isnan(tCos<float>(NAN)));
}

TEST_F(tMathTrig, ArcFunctions) {
  // An argument of 1 is treated as 0.9999, so the result is about 0.0141 and not 0. Code that
  // tests an angle between equal directions must allow for that.
  EXPECT_EQ(tACos<float>(1.0f), std::acos(0.9999f));
  EXPECT_NEAR(tACos<float>(1.0f), 0.014143427f, 1e-8f);
  // Negative arguments mirror the positive result about half a turn, so the same shortfall appears
  // at -1.
  EXPECT_EQ(tACos<float>(-1.0f), 3.1415927f - std::acos(0.9999f));
  // The arc sine has no such offset at 1.
  EXPECT_EQ(tASin<float>(1.0f), std::asin(1.0f));
  EXPECT_EQ(tASin<float>(-0.5f), -std::asin(0.5f));
  EXPECT_EQ(tACos<float>(0.0f), std::acos(0.0f));
  EXPECT_EQ(tACos<float>(1.0002f), tACos<float>(1.0f));
  // No interpolation: steps of 1/4096 in the argument.
  EXPECT_EQ(tASin<float>(0.5f + 0.9f / 4096), tASin<float>(0.5f));
}

TEST_F(tMathTrig, ArcArgumentsBeyondOneAreClamped) {
  EXPECT_EQ(tASin<float>(1.5f), tASin<float>(1.0f));
  EXPECT_EQ(tASin<float>(-7.0f), tASin<float>(-1.0f));
  EXPECT_EQ(tACos<float>(1e30f), tACos<float>(1.0f));
  EXPECT_EQ(tACos<float>(-INFINITY), tACos<float>(-1.0f));
  EXPECT_TRUE(std::isnan(tACos<float>(NAN)));
}

TEST(tMathMatrix, ProductAppliesTheLeftMatrixFirst) {
  Matrix scale = identity();
  scale[0] = 2;
  const Matrix m = FMatrixMultiply_4x4(scale, translation(10, 0, 0));
  // The point (1, 0, 0) scaled to 2, then moved by 10.
  EXPECT_EQ(m[0], 2);
  EXPECT_EQ(m[12], 10);
  const Matrix reversed = FMatrixMultiply_4x4(translation(10, 0, 0), scale);
  EXPECT_EQ(reversed[12], 20);

  const Matrix a = makeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const Matrix b = makeMatrix({2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0});
  // The first element is row 0 of a by column 0 of b: 1 x 2 + 2 x 0 + 3 x 1 + 4 x 0 = 5.
  const Matrix expected = makeMatrix({5, 10, 5, 9, 17, 22, 13, 25, 29, 34, 21, 41, 41, 46, 29, 57});
  EXPECT_EQ(FMatrixMultiply_4x4(a, b), expected);

  Matrix out;
  // The call returns its output argument by reference, so it can be used within a larger
  // expression.
  EXPECT_EQ((&tMatrixMultiply<float, 4, 4, 4, 4>(out, a, b)), &out);
  EXPECT_EQ(out, expected);
}

TEST(tMathMatrix, ProductIntoAnOperand) {
  const Matrix a = makeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const Matrix b = makeMatrix({2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0});
  const Matrix expected = FMatrixMultiply_4x4(a, b);

  // Writing into the left operand and into the right one are separate cases: the first would spoil
  // a row still being read, the second a column.
  Matrix intoA = a;
  tMatrixMultiply<float, 4, 4, 4, 4>(intoA, intoA, b);
  EXPECT_EQ(intoA, expected);
  Matrix intoB = b;
  tMatrixMultiply<float, 4, 4, 4, 4>(intoB, a, intoB);
  EXPECT_EQ(intoB, expected);

  Matrix raw = a;
  MatrixMultiply_4x4(raw.rows(), raw.rows(), b.rows());
  EXPECT_EQ(raw, expected);
}

TEST(tMathMatrix, AffineProduct) {
  const Matrix a = makeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const Matrix b = makeMatrix({2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 1, 0, 2, 1, 0});
  const Matrix m = FMatrixMultiply_4x4_43(a, b);
  // 3 x 3 part from three products, row 3 plus b's translation, column 3
  // copied from a.
  EXPECT_EQ(m(0, 0), 1 * 2 + 2 * 0 + 3 * 1);
  EXPECT_EQ(m(1, 2), 5 * 1 + 6 * 0 + 7 * 0);
  // The translation 2 is added as it stands, giving 16. The full product would multiply it by a(3,
  // 3), which is 16, and give 46.
  EXPECT_EQ(m(3, 1), 13 * 0 + 14 * 1 + 15 * 0 + 2);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(m(r, 3), a(r, 3));
}

TEST(tMathMatrix, Inverse) {
  EXPECT_EQ(tMatrixInvert<float>(identity()), identity());
  EXPECT_EQ(tMatrixInvert<float>(translation(3, -4, 5)), translation(-3, 4, -5));
  EXPECT_EQ(tMatrixInvert<float>(Matrix()), Matrix());

  const Matrix m = makeMatrix({0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 4, 0, 7, -3, 2, 1});
  expectMatrixNear(FMatrixMultiply_4x4(m, tMatrixInvert<float>(m)), identity(), 1e-6f);
  // Column 3 is not 0, 0, 0, 1 here, so an inverse that assumed an affine matrix would fail. The
  // inverse also stands on the left this time.
  const Matrix dense = makeMatrix({2, 1, 0, 1, 1, 3, 1, 0, 0, 1, 4, 1, 1, 0, 1, 5});
  expectMatrixNear(FMatrixMultiply_4x4(tMatrixInvert<float>(dense), dense), identity(), 1e-5f);
}

TEST(tMathMatrix, SingularMatrixGivesTheScaledAdjugate) {
  // Rows 0 and 1 are dependent: determinant 0, replaced by 0.0001.
  const Matrix m = makeMatrix({1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const Matrix inverse = tMatrixInvert<float>(m);
  // The cofactor is 4, and 4 / 0.0001 is 40000. Element (2, 2) stays 0 because its cofactor is 1 x
  // 4 - 2 x 2.
  EXPECT_FLOAT_EQ(inverse(0, 0), 40000.0f);
  EXPECT_FLOAT_EQ(inverse(0, 1), -20000.0f);
  EXPECT_FLOAT_EQ(inverse(1, 0), -20000.0f);
  EXPECT_FLOAT_EQ(inverse(1, 1), 10000.0f);
  EXPECT_FLOAT_EQ(inverse(2, 2), 0.0f);
}

TEST(tMathIntersect, SegmentAgainstBox) {
  const tAABB<float, 2> box(0, 0, 10, 10);
  // The 9s are markers: a call that returns false must leave all four outputs as they were.
  tVector<float, 2> normal(9, 9);
  tVector<float, 2> axis(9, 9);
  float normalDepth = 9;
  float axisDepth = 9;

  // Lying on the top edge: the line only touches the box.
  EXPECT_FALSE(
      tIntersectDetail2D<float>(box, tLineSeg2<float>(-5, 0, 15, 0), &normal, &axis, &normalDepth, &axisDepth));
  // Beside the box, and a line through a corner only.
  EXPECT_FALSE(
      tIntersectDetail2D<float>(box, tLineSeg2<float>(11, 0, 12, 10), &normal, &axis, &normalDepth, &axisDepth));
  EXPECT_FALSE(
      tIntersectDetail2D<float>(box, tLineSeg2<float>(5, -5, 15, 5), &normal, &axis, &normalDepth, &axisDepth));
  // A degenerate segment has no normal.
  EXPECT_FALSE(tIntersectDetail2D<float>(box, tLineSeg2<float>(5, 5, 5, 5), &normal, &axis, &normalDepth, &axisDepth));
  EXPECT_EQ(normal, Vec2(9, 9));
  EXPECT_EQ(axisDepth, 9);

  ASSERT_TRUE(tIntersectDetail2D<float>(box, tLineSeg2<float>(2, -5, 6, 15), &normal, &axis, &normalDepth, &axisDepth));
  // The segment runs along (4, 20), so its unit normal is (20, -4) divided by this length.
  const float length = std::sqrt(4.0f * 4 + 20 * 20);
  EXPECT_NEAR(normal.x, 20 / length, 1e-6f);
  EXPECT_NEAR(normal.y, -4 / length, 1e-6f);
  // Corner distances 6.864 and -4.903: the smaller magnitude wins.
  EXPECT_NEAR(normalDepth, (-2 * 20 - 15 * 4) / length, 1e-5f);
  // x depth -6 is shallower than the y depth 15.
  EXPECT_EQ(axis, Vec2(1, 0));
  // Along x the segment spans 2 to 6 and the box 0 to 10: 0 - 6 is -6 and 10 - 2 is 8, and the
  // smaller magnitude is kept with its sign.
  EXPECT_EQ(axisDepth, -6);

  // Outputs that aren't wanted may be null. Here y is the shallow axis, with the segment spanning
  // 2 to 6.
  ASSERT_TRUE(tIntersectDetail2D<float>(box, tLineSeg2<float>(-5, 2, 15, 6), nullptr, &axis, nullptr, &axisDepth));
  EXPECT_EQ(axis, Vec2(0, 1));
  EXPECT_EQ(axisDepth, -6);
}

TEST(tMathRandom, SequencesFromKnownSeeds) {
  iRandomSeed(0);
  for (int expected : {38, 7719, 21238, 2437, 8855}) EXPECT_EQ(iRandom(), expected);
  iRandomSeed(1);
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(iRandom(), expected);
  // The state is the plain 32-bit recurrence.
  iRandomSeed(0);
  iRandom();
  // From state 0 only the increment remains. Its upper part, 2531011 / 65536 = 38, is the first
  // value expected for seed 0 above.
  EXPECT_EQ(GMathGlobal, 2531011u);
}

TEST(tMathRandom, RangeIsInclusive) {
  iRandomSeed(7);
  std::set<int> seen;
  // 200 draws are plenty for each of the three values to turn up, and the fixed seed makes every
  // run the same.
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(tRand<int>(5, 5), 5);
    const int v = tRand<int>(0, 2);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(tMathRandom, ReversedAndFullRanges) {
  iRandomSeed(3);
  for (int i = 0; i < 100; ++i) {
    // Bounds given the wrong way round still mark out the same range.
    const int v = tRand<int>(10, -10);
    EXPECT_GE(v, -10);
    EXPECT_LE(v, 10);
  }
  // The span of the whole int range overflows an int.
  const int v = tRand<int>(INT_MIN, INT_MAX);
  // A draw supplies at most 32767, so over a span this wide the result stays within that distance
  // of the lower bound.
  EXPECT_LE(v, INT_MIN + 32767);
  EXPECT_EQ(tRand<int>(INT_MAX, INT_MAX), INT_MAX);
}
