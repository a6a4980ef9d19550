#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tLineSeg2.h"
#include "Base/Math/float/tMatrix.h"
#include "Base/Math/float/tMatrix34Const.h"
#include "Base/Math/float/tVector.h"
#include "Base/Math/float/ttyper.h"

// Single-precision math of the player: table trigonometry, 4 x 4 products and
// inverse, the segment-against-box test and the random generator. The
// templates are defined per value type; the Fixed ones are in
// Base/Math/fixed/tMath_Fixed.h. A value type without a definition fails to
// link rather than silently getting another type's arithmetic.
namespace tMath {

// The random generator's state; 0 at load, seeded once at start-up.
extern unsigned int GMathGlobal;

// Fills the sine, cosine, arc sine and arc cosine tables (4097 samples each;
// the sine and cosine are kept as the 4096 steps between their samples);
// every lookup before the first call yields 0. Returns 0.
int generateFloatTrigonometricFunctionTable();

template <class T>
T tSin(const T& x);
template <class T>
T tCos(const T& x);
template <class T>
T tASin(const T& x);
template <class T>
T tACos(const T& x);
template <class T>
T tTan(const T& x);
template <class T>
T tCot(const T& x);

namespace detail {

constexpr int kTrigTableSteps = 4096;
constexpr int kTrigTableSize = kTrigTableSteps + 1;
// One turn of the single-precision 2 pi (6.2831855) in 4.28.
constexpr uint32_t kTurn428 = 1686629760u;

// A step of the sine or cosine table: its first sample and the difference to
// the next one, so that a lookup reads one pair and subtracts nothing.
struct TrigStep {
  float start;
  float rise;
};
extern TrigStep gSinSteps[kTrigTableSteps];
extern TrigStep gCosSteps[kTrigTableSteps];

// A step of the tables is a turn / 4096 = 411774 + 27/32 in 4.28, so the
// width of step k (between its start and the next, each rounded down)
// repeats with k mod 32. Constant, so lookups before the tables are filled
// still give 0.
struct TurnStepWidths {
  uint32_t whole[32];
  float width[32];
  constexpr TurnStepWidths() : whole(), width() {
    for (uint64_t k = 0; k < 32; ++k) {
      whole[k] = static_cast<uint32_t>((k + 1) * kTurn428 / kTrigTableSteps - k * kTurn428 / kTrigTableSteps);
      width[k] = static_cast<float>(whole[k]);
    }
  }
};
inline constexpr TurnStepWidths kTurnStepWidths{};

// The lookup of an angle of +-8 radians or more (brought within one turn
// with fmodf first), NaN or infinity.
float lookupWideTurn(const TrigStep* steps, float angle, bool odd);

// The angle's magnitude in 4.28 fixed point, rounded half away from zero,
// and interpolated within its step of the table. The step number comes from
// the float angle, which is quicker than dividing the 4.28 value; the 4.28
// offset into the step proves it, and the rare angle within a thousandth of
// a step of a step's end, where the estimate can be one off, takes the
// division. The angle is not reduced: below 8 radians it is less than two
// turns, a turn is exactly 4096 steps and the widths repeat every 32, so the
// step number wraps and the offset is as from the angle less a turn. Inline
// and without branches on the sign, so that a loop of lookups costs no calls
// or mispredictions; only |angle| >= 8 takes the reduction with fmodf.
inline float lookupTurn(const TrigStep* steps, float angle, bool odd) {
  constexpr uint32_t kTurn = kTurn428;
  // Steps per radian: 4096 / 6.2831855.
  constexpr float kStepsPerRadian = static_cast<float>(static_cast<double>(kTrigTableSteps) * 268435456.0 / kTurn);
  const float magnitudeAngle = std::fabs(angle);
  if (!(magnitudeAngle < 8.0f)) return lookupWideTurn(steps, angle, odd);
  const uint32_t rounded = static_cast<uint32_t>(static_cast<int32_t>(magnitudeAngle * 268435456.0f + 0.5f));
  uint64_t k = static_cast<uint64_t>(static_cast<int64_t>(magnitudeAngle * kStepsPerRadian));
  uint32_t offset = rounded - static_cast<uint32_t>(k * kTurn / kTrigTableSteps);
  if (offset >= kTurnStepWidths.whole[k & 31]) {
    k = static_cast<uint64_t>(rounded) * kTrigTableSteps / kTurn;
    offset = rounded - static_cast<uint32_t>(k * kTurn / kTrigTableSteps);
  }
  const TrigStep step = steps[k % kTrigTableSteps];
  const float into = static_cast<float>(static_cast<int32_t>(offset));
  const float result = step.start + step.rise * into / kTurnStepWidths.width[k & 31];
  if (!odd) return result;
  // The angle's sign on the result (a product by -1 is exact), then + 0 so
  // that a zero stays +0: one sine table for both signs.
  return result * std::copysign(1.0f, angle) + 0.0f;
}

}  // namespace detail

// Interpolated table lookups. Angles beyond +-8 radians do not fit the 4.28
// reduction and are first brought within one turn with fmodf; NaN and
// infinity give NaN.
template <>
inline float tSin<float>(const float& x) {
  return detail::lookupTurn(detail::gSinSteps, x, true);
}
template <>
inline float tCos<float>(const float& x) {
  return detail::lookupTurn(detail::gCosSteps, x, false);
}
// Table lookups in steps of 1/4096 without interpolation. Arguments beyond
// [-1, 1] (rounding pushes computed cosines there) are clamped; NaN gives NaN.
template <>
float tASin<float>(const float& x);
template <>
float tACos<float>(const float& x);
template <>
float tTan<float>(const float& x);
template <>
float tCot<float>(const float& x);

// out = a x b (a applied first).
void MatrixMultiply_4x4(float out[4][4], const float a[4][4], const float b[4][4]);
// The affine product: the 3 x 3 part and the translation row; column 3 is
// copied from a.
void MatrixMultiply_4x4_43(float out[4][4], const float a[4][4], const float b[4][4]);
tMatrix<float, 4, 4> FMatrixMultiply_4x4(const tMatrix<float, 4, 4>& a, const tMatrix<float, 4, 4>& b);
tMatrix<float, 4, 4> FMatrixMultiply_4x4_43(const tMatrix<float, 4, 4>& a, const tMatrix<float, 4, 4>& b);

// out = a x b; out may be a or b. Returns out.
template <class T, int R1, int C1, int R2, int C2>
tMatrix<T, R1, C2>& tMatrixMultiply(tMatrix<T, R1, C2>& out, const tMatrix<T, R1, C1>& a, const tMatrix<T, R2, C2>& b);
template <>
tMatrix<float, 4, 4>& tMatrixMultiply<float, 4, 4, 4, 4>(tMatrix<float, 4, 4>& out, const tMatrix<float, 4, 4>& a,
                                                         const tMatrix<float, 4, 4>& b);

// The inverse; a determinant of magnitude below ttyper<T>::Epsilon is
// replaced by a small constant, so a singular matrix gives a scaled adjugate
// instead of failing.
template <class T>
tMatrix<T, 4, 4> tMatrixInvert(const tMatrix<T, 4, 4>& m);
template <class T>
tMatrix<T, 3, 3> tMatrixInvert(const tMatrix<T, 3, 3>& m);
template <>
tMatrix<float, 4, 4> tMatrixInvert<float>(const tMatrix<float, 4, 4>& m);

template <class T, int N>
T tVectorDot(const tVector<T, N>& a, const tVector<T, N>& b);
template <class T>
tVector<T, 3> tVectorCross(const tVector<T, 3>& a, const tVector<T, 3>& b);
template <class T>
tVector<T, 4> tVectorCross(const tVector<T, 4>& a, const tVector<T, 4>& b);
template <class T>
T tDet2x2(const T& a, const T& b, const T& c, const T& d);
template <class T>
T tDet3x3(const T& a1, const T& a2, const T& a3, const T& a4, const T& a5, const T& a6, const T& a7, const T& a8,
          const T& a9);
template <class T, int N>
tVector<T, N> tVectorNormalize(const tVector<T, N>& v);
template <class T, int N>
tVector<T, N>& tVectorNormalize(tVector<T, N>& out, const tVector<T, N>& v);

// True when the segment and the box overlap and the segment's line passes
// strictly through the box. Each output is written only when given and only
// on success: the segment's unit normal, the coordinate axis of least
// overlap, the depth along the normal and the depth along that axis.
template <class T>
bool tIntersectDetail2D(const tAABB<T, 2>& box, const tLineSeg2<T>& segment, tVector<T, 2>* normal, tVector<T, 2>* axis,
                        T* normalDepth, T* axisDepth);
template <>
bool tIntersectDetail2D<float>(const tAABB<float, 2>& box, const tLineSeg2<float>& segment, tVector<float, 2>* normal,
                               tVector<float, 2>* axis, float* normalDepth, float* axisDepth);

void iRandomSeed(unsigned int seed);
// The next value, 0 to 32767.
int iRandom();
// A value from min to max inclusive; bounds given the wrong way round are
// swapped, and the full int range does not overflow.
template <class T>
T tRand(const T& min, const T& max);
template <>
int tRand<int>(const int& min, const int& max);

}  // namespace tMath
