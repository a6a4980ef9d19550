#pragma once
#include "Base/WbAssert.h"

// A fixed-capacity array filled in order; a push beyond the capacity is a
// programming error.
template <class T, unsigned N>
class XSimpleArray {
 public:
  void push_back(const T& value) {
    if (mSize >= N) WbAssertFailed("XSimpleArray Out of Range");
    mItems[mSize++] = value;
  }
  void clear() { mSize = 0; }
  unsigned size() const { return mSize; }
  T& operator[](unsigned i) { return mItems[i]; }
  const T& operator[](unsigned i) const { return mItems[i]; }

 private:
  T mItems[N] = {};
  unsigned mSize = 0;
};
