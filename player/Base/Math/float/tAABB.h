#pragma once

#include <type_traits>

#include "Base/Math/float/tVector.h"

namespace tMath {

// An axis-aligned box: the minimum corner, then the maximum corner (for 2-D
// that is min x, min y, max x, max y in memory); default all zero.
template <class T, int N>
struct tAABB {
  tVector<T, N> min;
  tVector<T, N> max;

  constexpr tAABB() = default;
  constexpr tAABB(const tVector<T, N>& minimum, const tVector<T, N>& maximum) : min(minimum), max(maximum) {}
  constexpr tAABB(T minX, T minY, T maxX, T maxY) : min(minX, minY), max(maxX, maxY) {}

  constexpr tVector<T, N> getCenter() const {
    tVector<T, N> centre;
    for (int i = 0; i < N; ++i) {
      if constexpr (std::is_floating_point_v<T>)
        centre[i] = (min[i] + max[i]) * T(0.5);
      else
        centre[i] = (min[i] + max[i]) / 2;
    }
    return centre;
  }
};

}  // namespace tMath
