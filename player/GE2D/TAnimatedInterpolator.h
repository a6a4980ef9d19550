#pragma once
#include <vector>

#include "Base/Math/float/tVector.h"

// The fraction of a segment that a time has covered.
template <class TimeT>
struct CaluTimeInterValue {
  static TimeT fraction(TimeT time, TimeT start, TimeT end) {
    // Keys of one time make an empty segment: it is at its start.
    return end > start ? (time - start) / (end - start) : TimeT(0);
  }
};

// Component access of the value types a track can hold.
template <class T>
struct InterpolatorComponents;
template <>
struct InterpolatorComponents<float> {
  static constexpr int kCount = 1;
  static float& at(float& v, int) { return v; }
  static float at(const float& v, int) { return v; }
};
template <int N>
struct InterpolatorComponents<tMath::tVector<float, N>> {
  static constexpr int kCount = N;
  static float& at(tMath::tVector<float, N>& v, int i) { return v[i]; }
  static float at(const tMath::tVector<float, N>& v, int i) { return v[i]; }
};

// A keyframe track of T over time: linear, uniform cubic B-spline or
// Catmull-Rom, component by component.
template <class T, class TimeT = float, class TagT = int, class Policy = CaluTimeInterValue<TimeT>>
class TAnimatedInterpolator {
 public:
  enum { kLinear = 0, kBSpline = 1 };
  enum { kBeforeStart = 0, kInside = 1, kPastEnd = 2 };

  struct Keyframe {
    T value;
    TimeT time;
    TagT tag;
  };

  explicit TAnimatedInterpolator(int interpolation = kLinear) : mInterpolation(interpolation) {}

  void addKey(const T& value, TimeT time, TagT tag = TagT()) { mKeys.push_back(Keyframe{value, time, tag}); }
  void clear() { mKeys.clear(); }
  int size() const { return static_cast<int>(mKeys.size()); }

  // The segment that holds the time.
  int find(TimeT time) const {
    int lo = 0, hi = lastKey();
    int mid = hi / 2;
    if (mid <= 0) return 0;
    while (lo != mid) {
      if (mKeys[mid].time < time)
        lo = mid;
      else
        hi = mid;
      mid = (lo + hi) / 2;
    }
    return mid;
  }

  // The value is always written (T() for a track without keys).
  int getValue(TimeT time, T& value, TagT* tag) const {
    if (mKeys.empty()) {
      value = T();
      return kBeforeStart;
    }
    if (time < mKeys[0].time) {
      value = mKeys[0].value;
      if (tag) *tag = mKeys[0].tag;
      return kBeforeStart;
    }
    const int last = lastKey();
    if (time <= mKeys[last].time && last > 0) {
      const int i = find(time);
      const float s = Policy::fraction(time, mKeys[i].time, mKeys[i + 1].time);
      value = blend(i, s);
      if (tag) *tag = mKeys[i].tag;
      return kInside;
    }
    value = mKeys[last].value;
    if (tag) *tag = mKeys[last].tag;
    return time <= mKeys[last].time ? kInside : kPastEnd;
  }

  int mInterpolation;
  std::vector<Keyframe> mKeys;

 private:
  typedef InterpolatorComponents<T> C;

  // A spline needs four keys per segment; with fewer it runs as lines.
  bool isSpline() const { return mInterpolation != kLinear && mKeys.size() >= 4; }
  int lastKey() const { return static_cast<int>(mKeys.size()) - (isSpline() ? 3 : 1); }

  T blend(int i, float s) const {
    T out = mKeys[i].value;
    const float s2 = s * s, s3 = s2 * s;
    for (int c = 0; c < C::kCount; ++c) {
      const float a = C::at(mKeys[i].value, c), b = C::at(mKeys[i + 1].value, c);
      if (!isSpline()) {
        C::at(out, c) = a + s * (b - a);
        continue;
      }
      const float p2 = C::at(mKeys[i + 2].value, c), p3 = C::at(mKeys[i + 3].value, c);
      if (mInterpolation == kBSpline)
        C::at(out, c) =
            ((1 - 3 * s + 3 * s2 - s3) * a + (4 - 6 * s2 + 3 * s3) * b + (1 + 3 * s + 3 * s2 - 3 * s3) * p2 + s3 * p3) /
            6;
      else
        C::at(out, c) =
            ((-s + 2 * s2 - s3) * a + (2 - 5 * s2 + 3 * s3) * b + (s + 4 * s2 - 3 * s3) * p2 + (s3 - s2) * p3) / 2;
    }
    return out;
  }
};
