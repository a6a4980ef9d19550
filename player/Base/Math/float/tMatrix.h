#pragma once

namespace tMath {

// R x C values row by row, element [r][c] at flat index r * C + c. A 4 x 4
// matrix transforms row vectors (translation in indices 12 to 14), which is
// also the order GL's load-matrix call expects, so data() goes to GL as is.
template <class T, int R, int C>
struct tMatrix {
  static_assert(R > 0 && C > 0, "a matrix has at least one row and column");
  static constexpr int kRows = R;
  static constexpr int kColumns = C;
  static constexpr int kSize = R * C;

  T mElem[R][C] = {};

  constexpr T& operator()(int r, int c) { return mElem[r][c]; }
  constexpr const T& operator()(int r, int c) const { return mElem[r][c]; }
  constexpr T& operator[](int i) { return mElem[i / C][i % C]; }
  constexpr const T& operator[](int i) const { return mElem[i / C][i % C]; }

  // The raw-array forms of the products take rows of C values.
  T (*rows())[C] { return mElem; }
  const T (*rows() const)[C] { return mElem; }

  T* data() { return &mElem[0][0]; }
  const T* data() const { return &mElem[0][0]; }
};

template <class T, int R, int C>
constexpr bool operator==(const tMatrix<T, R, C>& a, const tMatrix<T, R, C>& b) {
  for (int i = 0; i < R * C; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

template <class T, int R, int C>
constexpr bool operator!=(const tMatrix<T, R, C>& a, const tMatrix<T, R, C>& b) {
  return !(a == b);
}

}  // namespace tMath
