/*
 * Gives templated math small fixed-size vectors. The general template keeps an array, while sizes
 * 2, 3 and 4 have named members; all offer the same index operator, through which the comparisons
 * at the end serve every size.
 */
#pragma once

namespace tMath {

// N values in the order x, y, z, w; a default-constructed vector is all zero.
template <class T, int N>
struct tVector {
  static_assert(N > 0, "a vector has at least one component");

  T mElem[N] = {};

  // Unchecked: i must lie in 0 to N - 1.
  constexpr T& operator[](int i) { return mElem[i]; }
  constexpr const T& operator[](int i) const { return mElem[i]; }
};

template <class T>
struct tVector<T, 2> {
  T x = T();
  T y = T();

  constexpr tVector() = default;
  constexpr tVector(T x_, T y_) : x(x_), y(y_) {}

  // Any index but 0 gives y, so a wrong index reads a component instead of failing.
  constexpr T& operator[](int i) { return i == 0 ? x : y; }
  constexpr const T& operator[](int i) const { return i == 0 ? x : y; }

  // With an integer T each quotient truncates toward zero: 7 / 2 gives 3.
  constexpr tVector operator/(const T& s) const { return tVector(x / s, y / s); }
};

template <class T>
struct tVector<T, 3> {
  T x = T();
  T y = T();
  T z = T();

  constexpr tVector() = default;
  constexpr tVector(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

  constexpr T& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  constexpr const T& operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
};

template <class T>
struct tVector<T, 4> {
  T x = T();
  T y = T();
  T z = T();
  T w = T();

  constexpr tVector() = default;
  constexpr tVector(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}

  constexpr T& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  constexpr const T& operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
};

template <class T, int N>
constexpr bool operator==(const tVector<T, N>& a, const tVector<T, N>& b) {
  // Exact comparison without tolerance; a NaN component makes a vector unequal even to itself.
  for (int i = 0; i < N; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

template <class T, int N>
constexpr bool operator!=(const tVector<T, N>& a, const tVector<T, N>& b) {
  return !(a == b);
}

}  // namespace tMath
