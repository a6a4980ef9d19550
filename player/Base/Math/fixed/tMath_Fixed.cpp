/*
 * Computes trigonometry, vector and matrix operations on 20.12 numbers. Sine, cosine and their
 * inverses are table lookups, so generateFixedTrigonometricFunctionTable must run first; until
 * then the tables hold zeros. Tangents and normalisation go through float instead. Dot products,
 * determinants and matrix products gather their terms in a Wide and shift once at the end, and the
 * inverses build cofactors, then the determinant, then hand both to scaledAdjugate.
 */
#include "Base/Math/fixed/tMath_Fixed.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Base/Math/float/FloatHack.h"

namespace tMath {

namespace {

// The same number as 1.0 in 20.12, so the raw value of an arc argument from 0 to 1 is its table
// index without scaling. The one extra entry holds the argument 1 itself.
constexpr int kTableSteps = 4096;
constexpr int kTableSize = kTableSteps + 1;
// 2 pi in 20.12.
constexpr int32_t kTurn = 25736;
// acos(0.9999) in 20.12: the arc cosine of 1 is kept slightly above 0.
constexpr int32_t kACosOfOne = 58;

Fixed sSinTable[kTableSize];
Fixed sCosTable[kTableSize];
Fixed sASinTable[kTableSize];
Fixed sACosTable[kTableSize];

// Sums of 32 x 32 products wrap in 64 bits instead of overflowing.
struct Wide {
  // A sum of raw products, so it carries 24 fraction bits until shifted() brings it back to 12.
  uint64_t bits = 0;

  Wide& add(Fixed a, Fixed b) {
    bits += static_cast<uint64_t>(static_cast<int64_t>(a.raw()) * b.raw());
    return *this;
  }
  Wide& sub(Fixed a, Fixed b) {
    bits -= static_cast<uint64_t>(static_cast<int64_t>(a.raw()) * b.raw());
    return *this;
  }
  // Shifting the sum once keeps what separate shifts would drop: two products of raw 1 x 2048 give
  // 4096 >> 12 = 1, while each alone would give 0. Negative sums round toward minus infinity.
  Fixed shifted() const { return Fixed::FromWide(static_cast<int64_t>(bits) >> Fixed::kFractionBits); }
};

// The table index of an arc argument, clamped to [-1, 1].
int32_t arcIndex(const Fixed& x) {
  const int32_t raw = x.raw();
  return raw > kTableSteps ? kTableSteps : raw < -kTableSteps ? -kTableSteps : raw;
}

// Table index of an angle over one turn, signed like the angle.
int32_t turnIndex(const Fixed& x) {
  // The remainder keeps the sign of the angle and stays below one turn, so the product below fits
  // 32 bits. A quarter turn, raw 6434, gives 6434 x 4096 / 25736 = 1024; raw -6434 gives -1024.
  const int32_t r = x.raw() % kTurn;
  return r * kTableSteps / kTurn;
}

// 2 x 2 minor (a d - b c) >> 12.
Fixed minor2(Fixed a, Fixed b, Fixed c, Fixed d) { return Wide().add(a, d).sub(b, c).shifted(); }

// Picks the two rows and columns that remain, in ascending order (row 1 leaves 0 and 2), which the
// checkerboard sign relies on.
Fixed cofactor3(const tMatrix<Fixed, 3, 3>& m, int row, int column) {
  const int r1 = row == 0 ? 1 : 0;
  const int r2 = row == 2 ? 1 : 2;
  const int c1 = column == 0 ? 1 : 0;
  const int c2 = column == 2 ? 1 : 2;
  const Fixed d = minor2(m(r1, c1), m(r1, c2), m(r2, c1), m(r2, c2));
  return (row + column) % 2 == 0 ? d : -d;
}

// Gathers the nine remaining elements row by row, the order tDet3x3 takes them in.
Fixed cofactor4(const tMatrix<Fixed, 4, 4>& m, int row, int column) {
  Fixed e[9];
  int n = 0;
  for (int r = 0; r < 4; ++r) {
    if (r == row) continue;
    for (int c = 0; c < 4; ++c)
      if (c != column) e[n++] = m(r, c);
  }
  const Fixed d = tDet3x3<Fixed>(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]);
  return (row + column) % 2 == 0 ? d : -d;
}

// inverse = (1 / det) x the transposed cofactors; a zero det becomes 0.001.
template <int N>
tMatrix<Fixed, N, N> scaledAdjugate(const tMatrix<Fixed, N, N>& cofactors, Fixed det) {
  // Epsilon is raw 1, so just a raw determinant of 0 passes this test. Without the replacement the
  // division below would saturate the scale at INT32_MAX.
  if (det.raw() < ttyper<Fixed>::Epsilon.raw() && det.raw() > -ttyper<Fixed>::Epsilon.raw())
    det = ttyper<Fixed>::_0_0_0_1;
  const Fixed scale = ttyper<Fixed>::One / det;
  tMatrix<Fixed, N, N> inverse;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) inverse(r, c) = scale * cofactors(c, r);
  return inverse;
}

}  // namespace

int generateFixedTrigonometricFunctionTable() {
  for (int i = 0; i < kTableSize; ++i) {
    // The integer division first gives the angle in raw 20.12, and the factor turns that into
    // radians. Step 1 is 25736 / 4096 = raw 6, or about 0.00146.
    const float angle = static_cast<float>(i * kTurn / kTableSteps) * (1.0f / kTableSteps);
    sSinTable[i] = Fixed(std::sin(angle));
    sCosTable[i] = Fixed(std::cos(angle));
    const float x = static_cast<float>(i) / kTableSteps;
    sASinTable[i] = Fixed(std::asin(x));
    sACosTable[i] = Fixed(std::acos(x));
  }
  // Must follow the loop, which has just stored acos(1) = 0 in this entry.
  sACosTable[kTableSteps] = Fixed::FromRaw(kACosOfOne);
  return 0;
}

template <>
Fixed tSin<Fixed>(const Fixed& x) {
  const int32_t i = turnIndex(x);
  // Sine is odd: a negative angle reads the mirrored entry and negates it.
  return i < 0 ? -sSinTable[-i] : sSinTable[i];
}

template <>
Fixed tCos<Fixed>(const Fixed& x) {
  const int32_t i = turnIndex(x);
  // Cosine is even, so the sign of the index is dropped.
  return sCosTable[i < 0 ? -i : i];
}

template <>
Fixed tASin<Fixed>(const Fixed& x) {
  // Computed cosines can land just past 1; they are clamped, not trapped.
  const int32_t i = arcIndex(x);
  return i >= 0 ? sASinTable[i] : -sASinTable[-i];
}

template <>
Fixed tACos<Fixed>(const Fixed& x) {
  const int32_t i = arcIndex(x);
  // Uses acos(-x) = pi - acos(x). For -1 this is raw 12868 - 58 = 12810, just short of pi.
  return i >= 0 ? sACosTable[i] : ttyper<Fixed>::Pi - sACosTable[-i];
}

template <>
Fixed tTan<Fixed>(const Fixed& x) {
  // Near a pole the float tangent can exceed the 20.12 range; the Fixed constructor then saturates
  // it.
  return Fixed(std::tan(x.toFloat()));
}

template <>
Fixed tCot<Fixed>(const Fixed& x) {
  const float tangent = std::tan(x.toFloat());
  const Fixed t(tangent);
  // Fixed has no negative zero, so the sign comes from the float. Raw -12868, just past -pi, has a
  // tangent near -0.000009 that rounds to 0, and the result is LimitMin; an angle of 0 gives
  // LimitMax.
  if (t.raw() == 0) return std::signbit(tangent) ? ttyper<Fixed>::LimitMin : ttyper<Fixed>::LimitMax;
  return ttyper<Fixed>::One / t;
}

template <>
Fixed tVectorDot<Fixed, 3>(const tVector<Fixed, 3>& a, const tVector<Fixed, 3>& b) {
  return Wide().add(a.x, b.x).add(a.y, b.y).add(a.z, b.z).shifted();
}

template <>
Fixed tVectorDot<Fixed, 4>(const tVector<Fixed, 4>& a, const tVector<Fixed, 4>& b) {
  return Wide().add(a.x, b.x).add(a.y, b.y).add(a.z, b.z).add(a.w, b.w).shifted();
}

template <>
tVector<Fixed, 3> tVectorCross<Fixed>(const tVector<Fixed, 3>& a, const tVector<Fixed, 3>& b) {
  // The middle component takes z before x, which gives it the sign of a cross product without a
  // separate negation.
  return tVector<Fixed, 3>(minor2(a.y, a.z, b.y, b.z), minor2(a.z, a.x, b.z, b.x), minor2(a.x, a.y, b.x, b.y));
}

template <>
tVector<Fixed, 4> tVectorCross<Fixed>(const tVector<Fixed, 4>& a, const tVector<Fixed, 4>& b) {
  // The inputs' w is ignored and the result's w is set to 1.
  return tVector<Fixed, 4>(minor2(a.y, a.z, b.y, b.z), minor2(a.z, a.x, b.z, b.x), minor2(a.x, a.y, b.x, b.y),
                           ttyper<Fixed>::One);
}

template <>
Fixed tDet2x2<Fixed>(const Fixed& a, const Fixed& b, const Fixed& c, const Fixed& d) {
  return minor2(a, b, c, d);
}

template <>
Fixed tDet3x3<Fixed>(const Fixed& a1, const Fixed& a2, const Fixed& a3, const Fixed& a4, const Fixed& a5,
                     const Fixed& a6, const Fixed& a7, const Fixed& a8, const Fixed& a9) {
  // Expands down the first column (a1, a4, a7). The minors are already shifted back to 20.12, so
  // each outer term is again a product of two 32-bit values.
  const Fixed m1 = minor2(a5, a6, a8, a9);
  const Fixed m4 = minor2(a2, a3, a8, a9);
  const Fixed m7 = minor2(a2, a3, a5, a6);
  return Wide().add(a1, m1).sub(a4, m4).add(a7, m7).shifted();
}

void MatrixMultiply_4x4(Fixed out[4][4], const Fixed a[4][4], const Fixed b[4][4]) {
  // Built aside so that out may also be a or b.
  Fixed product[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      product[r][c] =
          Wide().add(a[r][0], b[0][c]).add(a[r][1], b[1][c]).add(a[r][2], b[2][c]).add(a[r][3], b[3][c]).shifted();
  std::memcpy(out, product, sizeof product);
}

// Treats the last column of both matrices as 0, 0, 0, 1, which saves those products; with other
// values there the result differs from MatrixMultiply_4x4.
void MatrixMultiply_4x4_43(Fixed out[4][4], const Fixed a[4][4], const Fixed b[4][4]) {
  Fixed product[4][4];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      product[r][c] = Wide().add(a[r][0], b[0][c]).add(a[r][1], b[1][c]).add(a[r][2], b[2][c]).shifted();
      // The translation row of b is multiplied by an implied 1, so it is added unscaled after the
      // shift.
      if (r == 3) product[r][c] += b[3][c];
    }
    // With b's last column as 0, 0, 0, 1, a's last column passes through unchanged.
    product[r][3] = a[r][3];
  }
  std::memcpy(out, product, sizeof product);
}

tMatrix<Fixed, 4, 4> FMatrixMultiply_4x4(const tMatrix<Fixed, 4, 4>& a, const tMatrix<Fixed, 4, 4>& b) {
  tMatrix<Fixed, 4, 4> out;
  MatrixMultiply_4x4(out.rows(), a.rows(), b.rows());
  return out;
}

tMatrix<Fixed, 4, 4> FMatrixMultiply_4x4_43(const tMatrix<Fixed, 4, 4>& a, const tMatrix<Fixed, 4, 4>& b) {
  tMatrix<Fixed, 4, 4> out;
  MatrixMultiply_4x4_43(out.rows(), a.rows(), b.rows());
  return out;
}

template <>
tMatrix<Fixed, 3, 3> tMatrixInvert<Fixed>(const tMatrix<Fixed, 3, 3>& m) {
  tMatrix<Fixed, 3, 3> cofactors;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) cofactors(r, c) = cofactor3(m, r, c);
  // Expands down the first column, reusing cofactors the adjugate needs anyway.
  const Fixed det = Wide().add(m[0], cofactors[0]).add(m[3], cofactors[3]).add(m[6], cofactors[6]).shifted();
  return scaledAdjugate(cofactors, det);
}

template <>
tMatrix<Fixed, 4, 4> tMatrixInvert<Fixed>(const tMatrix<Fixed, 4, 4>& m) {
  // The common pure translation needs no cofactors.
  bool translation = m[15] == ttyper<Fixed>::One;
  // Stops at the first mismatch. Elements 12 to 14 are the translation itself and may hold
  // anything.
  for (int i = 0; translation && i < 12; ++i) translation = m[i] == tMatrix34Const<Fixed>::Identity[i];
  if (translation) {
    // The copy keeps the identity part, so just the offsets change sign, with no rounding from a
    // reciprocal.
    tMatrix<Fixed, 4, 4> inverse = m;
    inverse[12] = -m[12];
    inverse[13] = -m[13];
    inverse[14] = -m[14];
    return inverse;
  }

  tMatrix<Fixed, 4, 4> cofactors;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) cofactors(r, c) = cofactor4(m, r, c);
  const Fixed det = Wide()
                        .add(m[0], cofactors[0])
                        .add(m[4], cofactors[4])
                        .add(m[8], cofactors[8])
                        .add(m[12], cofactors[12])
                        .shifted();
  return scaledAdjugate(cofactors, det);
}

template <>
tVector<Fixed, 2>& tVectorNormalize<Fixed, 2>(tVector<Fixed, 2>& out, const tVector<Fixed, 2>& v) {
  if (v.x.raw() == 0 && v.y.raw() == 0) {
    out = v;
    return out;
  }
  // The length is taken in float because squares of small components vanish in 20.12: raw 3
  // squared is 9 >> 12 = 0.
  const float x = v.x.toFloat();
  const float y = v.y.toFloat();
  const float scale = FloatHack::InvSqrt(y * y + x * x);
  out = tVector<Fixed, 2>(Fixed(x * scale), Fixed(y * scale));
  return out;
}

template <>
tVector<Fixed, 2> tVectorNormalize<Fixed, 2>(const tVector<Fixed, 2>& v) {
  tVector<Fixed, 2> out;
  return tVectorNormalize<Fixed, 2>(out, v);
}

template <>
tVector<Fixed, 3>& tVectorNormalize<Fixed, 3>(tVector<Fixed, 3>& out, const tVector<Fixed, 3>& v) {
  // 1 / sqrt(0) would turn every component into NaN.
  if (v.x.raw() == 0 && v.y.raw() == 0 && v.z.raw() == 0) {
    out = v;
    return out;
  }
  // The components are read before out is written, so out may be v. Raw (3, 4, 0) becomes (0.6,
  // 0.8, 0), or raw (2458, 3277, 0).
  const float x = v.x.toFloat();
  const float y = v.y.toFloat();
  const float z = v.z.toFloat();
  const float scale = 1.0f / std::sqrt(z * z + (y * y + x * x));
  out = tVector<Fixed, 3>(Fixed(x * scale), Fixed(y * scale), Fixed(z * scale));
  return out;
}

template <>
tVector<Fixed, 3> tVectorNormalize<Fixed, 3>(const tVector<Fixed, 3>& v) {
  tVector<Fixed, 3> out;
  return tVectorNormalize<Fixed, 3>(out, v);
}

}  // namespace tMath
