#pragma once
#include <cstdio>
#include <cstdlib>

// A fixed-capacity array filled in order, so that per-frame collections never
// allocate. A push beyond the capacity is a broken calling contract; callers
// fed by outside data check `full()` first.
template <class T, unsigned N>
class XSimpleArray {
 public:
  void push_back(const T& value) {
    if (mSize >= N) {
      std::fprintf(stderr, "Base/XSimpleArray: assertion \"mSize < N\" failed\n");
      std::abort();
    }
    mItems[mSize++] = value;
  }
  void clear() { mSize = 0; }
  void setSize(unsigned size) { mSize = size < N ? size : N; }
  unsigned size() const { return mSize; }
  bool full() const { return mSize >= N; }
  static constexpr unsigned capacity() { return N; }
  T& operator[](unsigned i) { return mItems[i]; }
  const T& operator[](unsigned i) const { return mItems[i]; }

 private:
  T mItems[N] = {};
  unsigned mSize = 0;
};
