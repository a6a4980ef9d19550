/*
 * Checks fixed-point trigonometry, vector and matrix functions in raw units, where 4096 is 1.0.
 * Sine, cosine and the arc functions read tables that must be generated first, so their tests
 * share a fixture that does it once; the others run without it. The algebra tests watch where
 * precision is lost: sums of products are shifted once at the end, while a 3x3 inverse truncates
 * the reciprocal of the determinant first.
 */
#include "Base/Math/fixed/tMath_Fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace tMath;

namespace {

using Matrix4 = tMatrix<Fixed, 4, 4>;
using Matrix3 = tMatrix<Fixed, 3, 3>;
using Vec2 = tVector<Fixed, 2>;
using Vec3 = tVector<Fixed, 3>;
using Vec4 = tVector<Fixed, 4>;

Fixed raw(int32_t value) { return Fixed::FromRaw(value); }

// Values go in row by row; the list must hold no more than N x N of them.
template <int N>
tMatrix<Fixed, N, N> fromFloats(std::initializer_list<float> values) {
  tMatrix<Fixed, N, N> m;
  int i = 0;
  for (float v : values) m[i++] = Fixed(v);
  return m;
}

Matrix4 identity4() { return fromFloats<4>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); }

// The tolerance is in raw units, so 8 allows about 0.002.
template <int N>
void expectNearIdentity(const tMatrix<Fixed, N, N>& m, int32_t tolerance) {
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) EXPECT_NEAR(m(r, c).raw(), r == c ? 4096 : 0, tolerance) << r << ", " << c;
}

class tMathFixedTrig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(generateFixedTrigonometricFunctionTable(), 0); }
};

}  // namespace

TEST_F(tMathFixedTrig, WorkedValues) {
  // Raw 6434 is a quarter turn, 1.5708 x 4096, so the sine is exactly 1.0.
  EXPECT_EQ(tSin<Fixed>(raw(6434)).raw(), 4096);
  EXPECT_EQ(tSin<Fixed>(raw(-6434)).raw(), -4096);
  EXPECT_EQ(tSin<Fixed>(raw(0)).raw(), 0);
  EXPECT_EQ(tCos<Fixed>(raw(0)).raw(), 4096);
  EXPECT_EQ(tCos<Fixed>(raw(-12868)), tCos<Fixed>(raw(12868)));
  // The arc cosine of 1 is not 0 but raw 58, about 0.0142 radians, and that of -1 falls short of
  // pi, raw 12868, by the same amount.
  EXPECT_EQ(tACos<Fixed>(raw(4096)).raw(), 58);
  EXPECT_EQ(tACos<Fixed>(raw(-4096)).raw(), 12868 - 58);
  EXPECT_EQ(tASin<Fixed>(raw(4096)), Fixed(std::asin(1.0f)));
  EXPECT_EQ(tASin<Fixed>(raw(-2048)), -Fixed(std::asin(0.5f)));
  EXPECT_EQ(tACos<Fixed>(raw(0)), Fixed(std::acos(0.0f)));
}

TEST_F(tMathFixedTrig, TableStepsFollowTheLibrary) {
  // No interpolation: within one table step (about 6 raw) of the sine.
  for (int32_t x = -60000; x <= 60000; x += 97) {
    // The reference uses the angle after its conversion to raw, so only the lookup's own error is
    // measured. The loop covers about 2.3 turns each way.
    const float angle = raw(x).toFloat();
    EXPECT_NEAR(tSin<Fixed>(raw(x)).raw(), std::sin(angle) * 4096, 8) << x;
    EXPECT_NEAR(tCos<Fixed>(raw(x)).raw(), std::cos(angle) * 4096, 8) << x;
  }
  // INT32_MIN cannot be negated in 32 bits, so the extremes are checked for staying within -1.0
  // and 1.0.
  for (int32_t raw32 : {INT32_MAX, INT32_MIN}) {
    EXPECT_LE(std::abs(tSin<Fixed>(raw(raw32)).raw()), 4096);
    EXPECT_LE(std::abs(tCos<Fixed>(raw(raw32)).raw()), 4096);
  }
}

TEST_F(tMathFixedTrig, ArcArgumentsBeyondOneAreClamped) {
  EXPECT_EQ(tASin<Fixed>(raw(4097)), tASin<Fixed>(raw(4096)));
  EXPECT_EQ(tASin<Fixed>(raw(-900000)), tASin<Fixed>(raw(-4096)));
  EXPECT_EQ(tACos<Fixed>(raw(5000)).raw(), 58);
  EXPECT_EQ(tACos<Fixed>(raw(INT32_MIN)).raw(), 12868 - 58);
  EXPECT_EQ(tACos<Fixed>(raw(INT32_MAX)).raw(), 58);
}

TEST(tMathFixed, TangentAndCotangent) {
  const Fixed t = tTan<Fixed>(Fixed(0.5f));
  EXPECT_EQ(t, Fixed(std::tan(0.5f)));
  // A reciprocal in raw units is 4096 x 4096 / t, truncated.
  EXPECT_EQ(tCot<Fixed>(Fixed(0.5f)).raw(), static_cast<int32_t>(16777216 / t.raw()));
  // Where the tangent rounds to 0 the cotangent saturates by its sign.
  EXPECT_EQ(tCot<Fixed>(raw(0)), ttyper<Fixed>::LimitMax);
  // Raw 12868 is slightly more than pi, so its tangent is a tiny positive number that rounds to 0.
  // The sign therefore has to come from the value before rounding.
  EXPECT_EQ(tCot<Fixed>(raw(12868)), ttyper<Fixed>::LimitMax);
  EXPECT_EQ(tCot<Fixed>(raw(-12868)), ttyper<Fixed>::LimitMin);
}

TEST(tMathFixed, DotCrossAndDeterminantsShiftOnce) {
  // Each product alone shifts to 0; their sum shifts to 1.
  EXPECT_EQ((tVectorDot<Fixed, 3>({raw(1), raw(1), raw(1)}, {raw(2048), raw(2048), raw(0)}).raw()), 1);
  EXPECT_EQ(
      (tVectorDot<Fixed, 4>({raw(1), raw(1), raw(1), raw(1)}, {raw(1024), raw(1024), raw(1024), raw(1024)}).raw()), 1);
  EXPECT_EQ((tVectorDot<Fixed, 3>({Fixed(1.0f), Fixed(2.0f), Fixed(3.0f)}, {Fixed(4.0f), Fixed(5.0f), Fixed(6.0f)})),
            Fixed(32.0f));

  const Vec3 x(Fixed(1.0f), Fixed(), Fixed());
  const Vec3 y(Fixed(), Fixed(1.0f), Fixed());
  EXPECT_EQ(tVectorCross<Fixed>(x, y), Vec3(Fixed(), Fixed(), Fixed(1.0f)));
  EXPECT_EQ(tVectorCross<Fixed>(y, x), Vec3(Fixed(), Fixed(), Fixed(-1.0f)));
  const Vec3 a(Fixed(1.0f), Fixed(2.0f), Fixed(3.0f));
  const Vec3 b(Fixed(4.0f), Fixed(5.0f), Fixed(6.0f));
  EXPECT_EQ(tVectorCross<Fixed>(a, b), Vec3(Fixed(-3.0f), Fixed(6.0f), Fixed(-3.0f)));
  const Vec4 a4(a.x, a.y, a.z, Fixed(7.0f));
  const Vec4 b4(b.x, b.y, b.z, Fixed(9.0f));
  // The fourth component of the result is 1.0 whatever the operands hold there, here 7 and 9.
  EXPECT_EQ(tVectorCross<Fixed>(a4, b4), Vec4(Fixed(-3.0f), Fixed(6.0f), Fixed(-3.0f), Fixed(1.0f)));

  EXPECT_EQ(tDet2x2<Fixed>(Fixed(2.0f), Fixed(3.0f), Fixed(4.0f), Fixed(5.0f)), Fixed(-2.0f));
  // In raw units 1 x 1 + 2048 x 2048 is 4194305, and one shift by 12 gives 1024.
  EXPECT_EQ(tDet2x2<Fixed>(raw(1), raw(2048), raw(-2048), raw(1)).raw(), 1024);
  EXPECT_EQ(tDet3x3<Fixed>(Fixed(2.0f), Fixed(0.0f), Fixed(1.0f), Fixed(1.0f), Fixed(3.0f), Fixed(2.0f), Fixed(1.0f),
                           Fixed(1.0f), Fixed(4.0f)),
            Fixed(18.0f));
}

TEST(tMathFixed, MatrixProducts) {
  Matrix4 scale = identity4();
  scale(0, 0) = Fixed(2.0f);
  Matrix4 move = identity4();
  move(3, 0) = Fixed(10.0f);
  // The left matrix applies first, so the offset of 10 stays unscaled; in the other order it is
  // doubled to 20.
  const Matrix4 m = FMatrixMultiply_4x4(scale, move);
  EXPECT_EQ(m(0, 0), Fixed(2.0f));
  EXPECT_EQ(m(3, 0), Fixed(10.0f));
  EXPECT_EQ(FMatrixMultiply_4x4(move, scale)(3, 0), Fixed(20.0f));

  // Four products of raw 1 x 1024 sum to 4096 before the single shift.
  Matrix4 a;
  Matrix4 b;
  for (int k = 0; k < 4; ++k) {
    a(0, k) = raw(1);
    b(k, 0) = raw(1024);
  }
  EXPECT_EQ(FMatrixMultiply_4x4(a, b)(0, 0).raw(), 1);

  Matrix4 into = scale;
  // The output is also the left operand, so the product must not read elements it has already
  // overwritten.
  MatrixMultiply_4x4(into.rows(), into.rows(), move.rows());
  EXPECT_EQ(into, m);

  Matrix4 withColumn3 = scale;
  // A nonzero entry in column 3 shows that the affine product takes that column from its left
  // operand.
  withColumn3(1, 3) = Fixed(5.0f);
  const Matrix4 affine = FMatrixMultiply_4x4_43(withColumn3, move);
  EXPECT_EQ(affine(1, 3), Fixed(5.0f));
  EXPECT_EQ(affine(3, 0), Fixed(10.0f));
  EXPECT_EQ(affine(0, 0), Fixed(2.0f));
}

TEST(tMathFixed, Inverse4x4) {
  Matrix4 move = identity4();
  // The offsets are whole multiples of 1/4096, so the inverse can be compared for equality.
  move[12] = Fixed(3.5f);
  move[13] = Fixed(-2.0f);
  move[14] = Fixed(0.25f);
  Matrix4 back = identity4();
  back[12] = Fixed(-3.5f);
  back[13] = Fixed(2.0f);
  back[14] = Fixed(-0.25f);
  EXPECT_EQ(tMatrixInvert<Fixed>(move), back);
  // A zero matrix has no inverse; it gives zeros, with no division by a zero determinant.
  EXPECT_EQ(tMatrixInvert<Fixed>(Matrix4()), Matrix4());

  const Matrix4 scale = fromFloats<4>({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1});
  EXPECT_EQ(tMatrixInvert<Fixed>(scale), fromFloats<4>({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}));

  // A rotation, a stretch of 1.5 and a translation. 0.8 and 0.6 have no exact raw form, so the
  // product only comes near the identity.
  const Matrix4 general = fromFloats<4>({0.8f, 0.6f, 0, 0, -0.6f, 0.8f, 0, 0, 0, 0, 1.5f, 0, 12, -7, 3, 1});
  expectNearIdentity(FMatrixMultiply_4x4(general, tMatrixInvert<Fixed>(general)), 8);
}

TEST(tMathFixed, Inverse3x3) {
  EXPECT_EQ(tMatrixInvert<Fixed>(Matrix3()), Matrix3());
  EXPECT_EQ(tMatrixInvert<Fixed>(fromFloats<3>({2, 0, 0, 0, 4, 0, 0, 0, 0.5f})),
            fromFloats<3>({0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 2}));

  // det 18 (raw 73728): 1 / det truncates to raw 227 before it scales the
  // adjugate, so element (0, 0) is 227 x 11 and not 11 / 18 exactly.
  const Matrix3 inverse = tMatrixInvert<Fixed>(fromFloats<3>({2, 1, 0, 1, 3, 1, 0, 1, 4}));
  // The cofactor 3 x 4 - 1 x 1 is 11, so the element is 227 x 11 = 2497, where 11 / 18 exactly
  // would be about 2503.
  EXPECT_EQ(inverse(0, 0).raw(), (227 * 11 * 4096) >> 12);
  EXPECT_EQ(inverse(0, 1).raw(), (227 * -4 * 4096) >> 12);
  EXPECT_EQ(inverse(2, 2).raw(), (227 * 5 * 4096) >> 12);
  EXPECT_EQ(inverse(1, 2), inverse(2, 1));
}

TEST(tMathFixed, Normalize) {
  const tVector<Fixed, 2> n2 = tVectorNormalize<Fixed, 2>(Vec2(Fixed(3.0f), Fixed(4.0f)));
  // The fast inverse square root is good to about 0.2 %.
  EXPECT_NEAR(n2.x.raw(), 2458, 6);
  EXPECT_NEAR(n2.y.raw(), 3277, 8);

  tVector<Fixed, 3> out;
  tVector<Fixed, 3>& result = tVectorNormalize<Fixed, 3>(out, Vec3(Fixed(1.0f), Fixed(-2.0f), Fixed(2.0f)));
  EXPECT_EQ(&result, &out);
  // The length is exactly 3, and here the three-component form is held to the exactly rounded
  // result.
  EXPECT_EQ(out, Vec3(Fixed(1.0f / 3), Fixed(-2.0f / 3), Fixed(2.0f / 3)));

  // A zero vector has no direction; it stays zero.
  EXPECT_EQ((tVectorNormalize<Fixed, 3>(Vec3())), Vec3());
  // Starts nonzero so that the zeros checked below must have been written by the call.
  Vec2 out2(Fixed(9.0f), Fixed(9.0f));
  tVectorNormalize<Fixed, 2>(out2, Vec2());
  EXPECT_EQ(out2, Vec2());
}
