/*
 * Fills the trigonometric tables and provides arc lookups, 4 x 4 matrix products and inverse, a
 * segment-against-box test and a pseudo-random generator. generateFloatTrigonometricFunctionTable
 * must run before the table lookups give useful values; the inline sine and cosine in the header
 * read the step tables defined here, and the arc functions read the two tables private to this
 * code. The matrix wrappers pass through two array routines that build the product aside. The
 * generator's single shared state is set by iRandomSeed and advanced by iRandom, which tRand draws
 * from.
 */
#include "Base/Math/float/tMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace tMath {

unsigned int GMathGlobal = 0;

namespace {

constexpr int kTableSteps = detail::kTrigTableSteps;
constexpr int kTableSize = detail::kTrigTableSize;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Both arc tables cover arguments 0 to 1 only; the lookups mirror negative arguments.
float sASinTable[kTableSize];
float sACosTable[kTableSize];

// Index of an arc argument in steps of 1/4096, clamped to the table.
int arcIndex(float x) {
  float scaled = x * static_cast<float>(kTableSteps);
  if (scaled > static_cast<float>(kTableSteps))
    scaled = static_cast<float>(kTableSteps);
  else if (scaled < -static_cast<float>(kTableSteps))
    scaled = -static_cast<float>(kTableSteps);
  // Truncates towards zero, so 0.5 gives 2048 and -0.5 gives -2048. Callers must filter NaN first,
  // since it passes both clamps and can't be cast.
  return static_cast<int>(scaled);
}

float det3(float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8, float a9) {
  // Expansion along the first column, as the Fixed twin does.
  return a1 * (a5 * a9 - a6 * a8) - a4 * (a2 * a9 - a3 * a8) + a7 * (a2 * a6 - a3 * a5);
}

// Cofactor of element (row, column) of a 4 x 4 matrix.
float cofactor4(const tMatrix<float, 4, 4>& m, int row, int column) {
  // The nine elements outside the given row and column, gathered row by row.
  float minor[9];
  int n = 0;
  for (int r = 0; r < 4; ++r) {
    if (r == row) continue;
    for (int c = 0; c < 4; ++c)
      if (c != column) minor[n++] = m(r, c);
  }
  const float d = det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
  return (row + column) % 2 == 0 ? d : -d;
}

// X or y overlap depth of the segment's extent [s0, s1] in the box's [b0, b1].
float overlapDepth(float s0, float s1, float b0, float b1) {
  // Assumes the extents overlap. For a box of [0, 10], the extent [-2, 3] gives 3; [7, 9] compares
  // -3 with -9 and gives -3, the smaller in magnitude.
  if (s0 < b0) return s1 == b0 ? 0.0f : s1 - b0;
  const float beyondMax = s0 - b1;
  const float beforeMin = b0 - s1;
  return std::fabs(beyondMax) < std::fabs(beforeMin) ? beyondMax : beforeMin;
}

}  // namespace

namespace detail {

TrigStep gSinSteps[kTableSteps];
TrigStep gCosSteps[kTableSteps];

float lookupWideTurn(const TrigStep* steps, float angle, bool odd) {
  // Without this test an infinite angle would become NaN in fmod, and lookupTurn would send it
  // back here without end.
  if (!std::isfinite(angle)) return std::numeric_limits<float>::quiet_NaN();
  // The remainder keeps the angle's sign and stays below one turn, hence below 8, so lookupTurn
  // handles it directly.
  return lookupTurn(steps, std::fmod(angle, kTwoPi), odd);
}

}  // namespace detail

int generateFloatTrigonometricFunctionTable() {
  // Step k of the sine and cosine tables runs from sample k to sample k + 1.
  for (int i = 0; i < kTableSize; ++i) {
    const float angle = (static_cast<float>(2 * i) * kPi) * (1.0f / kTableSteps);
    const float sine = std::sin(angle);
    const float cosine = std::cos(angle);
    if (i > 0) {
      // A rise needs the following sample, so it is filled in one pass late. The last sample,
      // 4096, only closes step 4095 and starts none.
      detail::gSinSteps[i - 1].rise = sine - detail::gSinSteps[i - 1].start;
      detail::gCosSteps[i - 1].rise = cosine - detail::gCosSteps[i - 1].start;
    }
    if (i < kTableSteps) {
      detail::gSinSteps[i].start = sine;
      detail::gCosSteps[i].start = cosine;
    }
    const float x = static_cast<float>(i) * (1.0f / kTableSteps);
    sASinTable[i] = std::asin(x);
    sACosTable[i] = std::acos(x);
  }
  // The arc cosine of 1 is kept slightly above 0.
  sACosTable[kTableSteps] = std::acos(0.9999f);
  return 0;
}

template <>
float tASin<float>(const float& x) {
  if (std::isnan(x)) return x;
  const int i = arcIndex(x);
  // Arc sine is odd: -0.5 reads entry 2048 and gives about -0.5236.
  return i >= 0 ? sASinTable[i] : -sASinTable[-i];
}

template <>
float tACos<float>(const float& x) {
  if (std::isnan(x)) return x;
  const int i = arcIndex(x);
  // Uses acos(-x) = pi - acos(x), so -0.5 gives about 2.0944. The raised last entry shows at both
  // ends: 1 gives about 0.0141, and -1 falls short of pi by as much.
  return i >= 0 ? sACosTable[i] : kPi - sACosTable[-i];
}

// Calls the library directly, so it does not depend on the tables being filled.
template <>
float tTan<float>(const float& x) {
  return std::tan(x);
}

template <>
float tCot<float>(const float& x) {
  return 1.0f / std::tan(x);
}

void MatrixMultiply_4x4(float out[4][4], const float a[4][4], const float b[4][4]) {
  // Built aside so that out may also be a or b.
  float product[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      product[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
  std::memcpy(out, product, sizeof product);
}

void MatrixMultiply_4x4_43(float out[4][4], const float a[4][4], const float b[4][4]) {
  float product[4][4];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      product[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
      // Column 3 of a is taken as 0, 0, 0, 1 here, so b's translation is added to the last row
      // alone, whatever a holds there.
      if (r == 3) product[r][c] += b[3][c];
    }
    product[r][3] = a[r][3];
  }
  std::memcpy(out, product, sizeof product);
}

tMatrix<float, 4, 4> FMatrixMultiply_4x4(const tMatrix<float, 4, 4>& a, const tMatrix<float, 4, 4>& b) {
  tMatrix<float, 4, 4> out;
  MatrixMultiply_4x4(out.rows(), a.rows(), b.rows());
  return out;
}

tMatrix<float, 4, 4> FMatrixMultiply_4x4_43(const tMatrix<float, 4, 4>& a, const tMatrix<float, 4, 4>& b) {
  tMatrix<float, 4, 4> out;
  MatrixMultiply_4x4_43(out.rows(), a.rows(), b.rows());
  return out;
}

template <>
tMatrix<float, 4, 4>& tMatrixMultiply<float, 4, 4, 4, 4>(tMatrix<float, 4, 4>& out, const tMatrix<float, 4, 4>& a,
                                                         const tMatrix<float, 4, 4>& b) {
  MatrixMultiply_4x4(out.rows(), a.rows(), b.rows());
  return out;
}

template <>
tMatrix<float, 4, 4> tMatrixInvert<float>(const tMatrix<float, 4, 4>& m) {
  const float e = ttyper<float>::Epsilon;

  // The common pure translation needs no cofactors.
  bool translation = std::fabs(m[15] - 1.0f) < e;
  // Stops at the first element that differs from the identity by the tolerance or more.
  for (int i = 0; translation && i < 12; ++i) translation = std::fabs(m[i] - tMatrix34Const<float>::Identity[i]) < e;
  if (translation) {
    tMatrix<float, 4, 4> inverse = m;
    // Only the translation changes sign: (5, 0, -2) becomes (-5, 0, 2). The other elements stay as
    // copied.
    inverse[12] = -m[12];
    inverse[13] = -m[13];
    inverse[14] = -m[14];
    return inverse;
  }

  tMatrix<float, 4, 4> cofactors;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) cofactors(r, c) = cofactor4(m, r, c);

  // Reuses four of the cofactors just computed, each with its own element.
  float det = m[0] * cofactors[0] + m[4] * cofactors[4] + m[8] * cofactors[8] + m[12] * cofactors[12];
  // The replacement is positive whatever the sign of the tiny determinant, and limits the scale to
  // about 10000 in this case.
  if (std::fabs(det) < e) det = 0.0001f;
  const float scale = 1.0f / det;

  tMatrix<float, 4, 4> inverse;
  // Swapping the indices transposes the cofactors into the adjugate.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) inverse(r, c) = cofactors(c, r) * scale;
  return inverse;
}

template <>
bool tIntersectDetail2D<float>(const tAABB<float, 2>& box, const tLineSeg2<float>& segment, tVector<float, 2>* normal,
                               tVector<float, 2>* axis, float* normalDepth, float* axisDepth) {
  const tVector<float, 2>& p0 = segment.p0;
  const tVector<float, 2>& p1 = segment.p1;
  const float sx0 = std::min(p0.x, p1.x);
  const float sx1 = std::max(p0.x, p1.x);
  const float sy0 = std::min(p0.y, p1.y);
  const float sy1 = std::max(p0.y, p1.y);

  // Extents that merely touch are not rejected here; the corner test below decides.
  if (sx0 > box.max.x || sx1 < box.min.x) return false;
  if (sy0 > box.max.y || sy1 < box.min.y) return false;
  const float dx = overlapDepth(sx0, sx1, box.min.x, box.max.x);
  const float dy = overlapDepth(sy0, sy1, box.min.y, box.max.y);

  const float ex = p1.x - p0.x;
  const float ey = p1.y - p0.y;
  const float invLength = 1.0f / std::sqrt(ex * ex + ey * ey);
  // The direction turned by a quarter: a segment running along +x has the normal (0, -1).
  const tVector<float, 2> n(ey * invLength, -ex * invLength);

  // The corners farthest along and against the normal; the line must pass
  // strictly between them (a touched corner or edge is no overlap). A
  // zero-length segment has no normal and fails here.
  const float c1x = (n.x >= 0.0f ? box.max.x : box.min.x) - p0.x;
  const float c1y = (n.y >= 0.0f ? box.max.y : box.min.y) - p0.y;
  const float c2x = (n.x >= 0.0f ? box.min.x : box.max.x) - p0.x;
  const float c2y = (n.y >= 0.0f ? box.min.y : box.max.y) - p0.y;
  // Signed distances of the two corners from the segment's line. For the box (0, 0) to (10, 10)
  // and the segment (-5, 2) to (5, 2), s1 = 2 and s2 = -8, so the line passes between them. The
  // depth along the normal is then 2, dx is 5 and dy is -2, so the y axis is reported with depth
  // -2.
  const float s1 = n.x * c1x + n.y * c1y;
  const float s2 = n.x * c2x + n.y * c2y;
  if (!((s1 > 0.0f && s2 < 0.0f) || (s1 < 0.0f && s2 > 0.0f))) return false;

  // Equal depths choose the x axis.
  const bool yIsShallower = std::fabs(dx) > std::fabs(dy);
  if (normal) *normal = n;
  if (normalDepth) *normalDepth = std::fabs(s1) > std::fabs(s2) ? s2 : s1;
  if (axisDepth) *axisDepth = yIsShallower ? dy : dx;
  if (axis) *axis = yIsShallower ? tVector<float, 2>(0.0f, 1.0f) : tVector<float, 2>(1.0f, 0.0f);
  return true;
}

void iRandomSeed(unsigned int seed) { GMathGlobal = seed; }

int iRandom() {
  // Unsigned arithmetic wraps modulo 2^32 by design. From seed 1 the state becomes 2745024, whose
  // bits 16 to 30 give 41.
  GMathGlobal = GMathGlobal * 214013u + 2531011u;
  return static_cast<int>((GMathGlobal >> 16) & 0x7FFFu);
}

template <>
int tRand<int>(const int& min, const int& max) {
  int low = min;
  int high = max;
  if (low > high) std::swap(low, high);
  // In 64 bits the span of the whole int range does not overflow.
  const int64_t span = static_cast<int64_t>(high) - low + 1;
  // The remainder is below span, so the sum never passes high and fits an int. For 1 to 6 and a
  // draw of 41, 41 % 6 = 5 gives 6.
  return static_cast<int>(low + iRandom() % span);
}

}  // namespace tMath
