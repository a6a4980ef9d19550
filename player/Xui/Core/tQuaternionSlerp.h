#pragma once
#include "Base/Math/float/tVector.h"

namespace tMath {

// Spherical interpolation of quaternions (x, y, z, w) along the shorter arc,
// linear when they are nearly equal; the result is not normalised.
template <class T>
tVector<T, 4> tQuaternionSlerp(tVector<T, 4> const& a, tVector<T, 4> const& b, T t);

template <>
tVector<float, 4> tQuaternionSlerp<float>(tVector<float, 4> const& a, tVector<float, 4> const& b, float t);

}  // namespace tMath
