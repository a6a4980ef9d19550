#pragma once

#include "Base/Math/float/tVector.h"

namespace tMath {

// A 2-D segment from p0 to p1.
template <class T>
struct tLineSeg2 {
  tVector<T, 2> p0;
  tVector<T, 2> p1;

  constexpr tLineSeg2() = default;
  constexpr tLineSeg2(const tVector<T, 2>& from, const tVector<T, 2>& to) : p0(from), p1(to) {}
  constexpr tLineSeg2(T x0, T y0, T x1, T y1) : p0(x0, y0), p1(x1, y1) {}
};

}  // namespace tMath
