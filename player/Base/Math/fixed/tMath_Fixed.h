#pragma once

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tMath.h"

// The 20.12 fixed-point twins of the tMath operations. Every sum of products
// is accumulated in 64 bits and shifted right by 12 once at the end; results
// keep the low 32 bits.
namespace tMath {

template <>
struct tMatrix34Const<Fixed> {
  static constexpr Fixed Identity[12] = {
      Fixed::FromRaw(4096), Fixed(), Fixed(), Fixed(), Fixed(),
      Fixed::FromRaw(4096), Fixed(), Fixed(), Fixed(), Fixed(),
      Fixed::FromRaw(4096), Fixed(),
  };
};

// Fills the four Fixed tables (4097 entries each); lookups before it give 0.
// Returns 0.
int generateFixedTrigonometricFunctionTable();

// Table sine and cosine without interpolation.
template <>
Fixed tSin<Fixed>(const Fixed& x);
template <>
Fixed tCos<Fixed>(const Fixed& x);
// Arguments beyond [-1, 1] are clamped to the table.
template <>
Fixed tASin<Fixed>(const Fixed& x);
template <>
Fixed tACos<Fixed>(const Fixed& x);
template <>
Fixed tTan<Fixed>(const Fixed& x);
// Where the tangent rounds to 0 the result saturates to ttyper<Fixed>::LimitMax
// or LimitMin by the tangent's sign instead of dividing by zero.
template <>
Fixed tCot<Fixed>(const Fixed& x);

template <>
Fixed tVectorDot<Fixed, 3>(const tVector<Fixed, 3>& a, const tVector<Fixed, 3>& b);
template <>
Fixed tVectorDot<Fixed, 4>(const tVector<Fixed, 4>& a, const tVector<Fixed, 4>& b);
template <>
tVector<Fixed, 3> tVectorCross<Fixed>(const tVector<Fixed, 3>& a, const tVector<Fixed, 3>& b);
// w of the result is ttyper<Fixed>::One.
template <>
tVector<Fixed, 4> tVectorCross<Fixed>(const tVector<Fixed, 4>& a, const tVector<Fixed, 4>& b);
template <>
Fixed tDet2x2<Fixed>(const Fixed& a, const Fixed& b, const Fixed& c, const Fixed& d);
// Rows a1 a2 a3, a4 a5 a6, a7 a8 a9, expanded along the first column.
template <>
Fixed tDet3x3<Fixed>(const Fixed& a1, const Fixed& a2, const Fixed& a3, const Fixed& a4, const Fixed& a5,
                     const Fixed& a6, const Fixed& a7, const Fixed& a8, const Fixed& a9);

// out = a x b; out may also be a or b.
void MatrixMultiply_4x4(Fixed out[4][4], const Fixed a[4][4], const Fixed b[4][4]);
void MatrixMultiply_4x4_43(Fixed out[4][4], const Fixed a[4][4], const Fixed b[4][4]);
tMatrix<Fixed, 4, 4> FMatrixMultiply_4x4(const tMatrix<Fixed, 4, 4>& a, const tMatrix<Fixed, 4, 4>& b);
tMatrix<Fixed, 4, 4> FMatrixMultiply_4x4_43(const tMatrix<Fixed, 4, 4>& a, const tMatrix<Fixed, 4, 4>& b);

// A zero determinant is replaced by ttyper<Fixed>::_0_0_0_1 (raw 4).
template <>
tMatrix<Fixed, 3, 3> tMatrixInvert<Fixed>(const tMatrix<Fixed, 3, 3>& m);
template <>
tMatrix<Fixed, 4, 4> tMatrixInvert<Fixed>(const tMatrix<Fixed, 4, 4>& m);

// Through float: the 2-D form with FloatHack::InvSqrt, the 3-D form with an
// exact 1 / sqrtf. A zero vector stays zero.
template <>
tVector<Fixed, 2> tVectorNormalize<Fixed, 2>(const tVector<Fixed, 2>& v);
template <>
tVector<Fixed, 2>& tVectorNormalize<Fixed, 2>(tVector<Fixed, 2>& out, const tVector<Fixed, 2>& v);
template <>
tVector<Fixed, 3> tVectorNormalize<Fixed, 3>(const tVector<Fixed, 3>& v);
template <>
tVector<Fixed, 3>& tVectorNormalize<Fixed, 3>(tVector<Fixed, 3>& out, const tVector<Fixed, 3>& v);

}  // namespace tMath
