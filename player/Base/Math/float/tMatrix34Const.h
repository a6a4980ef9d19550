#pragma once

namespace tMath {

// The first three rows of the 4 x 4 identity; the inverses compare against it
// to find pure translations. Specialized per value type.
template <class T>
struct tMatrix34Const;

template <>
struct tMatrix34Const<float> {
  static constexpr float Identity[12] = {
      1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
  };
};

}  // namespace tMath
