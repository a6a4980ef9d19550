#pragma once

#include <cstdint>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Math/float/ttyper.h"

// The player's 20.12 signed fixed-point number: the value times 4096 in one
// int32. Sums and products keep the low 32 bits, as the device's integer unit
// does; they never trap.
class Fixed {
 public:
  static constexpr int kFractionBits = 12;
  static constexpr int32_t kOneRaw = 1 << kFractionBits;

  constexpr Fixed() = default;
  // Rounds half away from zero; saturates beyond the range, NaN gives 0.
  explicit constexpr Fixed(float value) : mValue(tMath::tFloatToFixedPoint(value, static_cast<float>(kOneRaw))) {}

  static constexpr Fixed FromRaw(int32_t raw) {
    Fixed f;
    f.mValue = raw;
    return f;
  }

  constexpr int32_t raw() const { return mValue; }
  constexpr float toFloat() const { return static_cast<float>(mValue) * (1.0f / kOneRaw); }

  // The low 32 bits of a 64-bit value, without the overflow of a signed cast.
  static constexpr Fixed FromWide(int64_t wide) { return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(wide))); }

  friend constexpr Fixed operator+(Fixed a, Fixed b) {
    return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(a.mValue) + static_cast<uint32_t>(b.mValue)));
  }
  friend constexpr Fixed operator-(Fixed a, Fixed b) {
    return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(a.mValue) - static_cast<uint32_t>(b.mValue)));
  }
  friend constexpr Fixed operator-(Fixed a) {
    return FromRaw(static_cast<int32_t>(0u - static_cast<uint32_t>(a.mValue)));
  }

  // The 64-bit product shifted right by 12: rounds toward minus infinity.
  friend constexpr Fixed operator*(Fixed a, Fixed b) {
    return FromWide((static_cast<int64_t>(a.mValue) * b.mValue) >> kFractionBits);
  }

  // (a x 4096) / b in 64 bits, truncated toward zero. Division by zero
  // saturates toward the sign of a (0 / 0 is 0) instead of trapping.
  friend constexpr Fixed operator/(Fixed a, Fixed b) {
    if (b.mValue == 0) return FromRaw(a.mValue > 0 ? INT32_MAX : a.mValue < 0 ? INT32_MIN : 0);
    return FromWide(static_cast<int64_t>(a.mValue) * kOneRaw / b.mValue);
  }

  constexpr Fixed& operator+=(Fixed b) { return *this = *this + b; }
  constexpr Fixed& operator-=(Fixed b) { return *this = *this - b; }
  constexpr Fixed& operator*=(Fixed b) { return *this = *this * b; }
  constexpr Fixed& operator/=(Fixed b) { return *this = *this / b; }

  friend constexpr bool operator==(Fixed a, Fixed b) { return a.mValue == b.mValue; }
  friend constexpr bool operator!=(Fixed a, Fixed b) { return a.mValue != b.mValue; }
  friend constexpr bool operator<(Fixed a, Fixed b) { return a.mValue < b.mValue; }
  friend constexpr bool operator<=(Fixed a, Fixed b) { return a.mValue <= b.mValue; }
  friend constexpr bool operator>(Fixed a, Fixed b) { return a.mValue > b.mValue; }
  friend constexpr bool operator>=(Fixed a, Fixed b) { return a.mValue >= b.mValue; }

 private:
  int32_t mValue = 0;
};

// The float constants converted by the rule above, except the limits and the
// epsilon, which are raw. Computed at compile time, so they are valid even in
// other units' static initialisers.
template <>
struct ttyper<Fixed> {
  static constexpr Fixed LimitMin = Fixed::FromRaw(INT32_MIN);
  static constexpr Fixed LimitMax = Fixed::FromRaw(INT32_MAX);
  static constexpr Fixed Epsilon = Fixed::FromRaw(1);

  static constexpr Fixed Zero = Fixed(ttyper<float>::Zero);
  static constexpr Fixed _0_0 = Fixed(ttyper<float>::_0_0);
  static constexpr Fixed Half = Fixed(ttyper<float>::Half);
  static constexpr Fixed _0_5 = Fixed(ttyper<float>::_0_5);
  static constexpr Fixed OneHalf = Fixed(ttyper<float>::OneHalf);
  static constexpr Fixed One = Fixed(ttyper<float>::One);
  static constexpr Fixed _1_0 = Fixed(ttyper<float>::_1_0);
  static constexpr Fixed Two = Fixed(ttyper<float>::Two);
  static constexpr Fixed _2_0 = Fixed(ttyper<float>::_2_0);
  static constexpr Fixed Three = Fixed(ttyper<float>::Three);
  static constexpr Fixed _3_0 = Fixed(ttyper<float>::_3_0);

  static constexpr Fixed _0_1 = Fixed(ttyper<float>::_0_1);
  static constexpr Fixed _0_2 = Fixed(ttyper<float>::_0_2);
  static constexpr Fixed _0_3 = Fixed(ttyper<float>::_0_3);
  static constexpr Fixed _0_4 = Fixed(ttyper<float>::_0_4);
  static constexpr Fixed _0_6 = Fixed(ttyper<float>::_0_6);
  static constexpr Fixed _0_7 = Fixed(ttyper<float>::_0_7);
  static constexpr Fixed _0_8 = Fixed(ttyper<float>::_0_8);
  static constexpr Fixed _0_9 = Fixed(ttyper<float>::_0_9);
  static constexpr Fixed _0_0_1 = Fixed(ttyper<float>::_0_0_1);
  static constexpr Fixed _0_0_0_1 = Fixed(ttyper<float>::_0_0_0_1);

  static constexpr Fixed _4_0 = Fixed(ttyper<float>::_4_0);
  static constexpr Fixed _5_0 = Fixed(ttyper<float>::_5_0);
  static constexpr Fixed _6_0 = Fixed(ttyper<float>::_6_0);
  static constexpr Fixed _7_0 = Fixed(ttyper<float>::_7_0);
  static constexpr Fixed _8_0 = Fixed(ttyper<float>::_8_0);
  static constexpr Fixed _9_0 = Fixed(ttyper<float>::_9_0);
  static constexpr Fixed _10_0 = Fixed(ttyper<float>::_10_0);
  static constexpr Fixed _100_0 = Fixed(ttyper<float>::_100_0);
  static constexpr Fixed _255_0 = Fixed(ttyper<float>::_255_0);

  static constexpr Fixed Pi = Fixed(ttyper<float>::Pi);
  static constexpr Fixed Pi2 = Fixed(ttyper<float>::Pi2);
  static constexpr Fixed PiDiv2 = Fixed(ttyper<float>::PiDiv2);
  static constexpr Fixed PiDiv4 = Fixed(ttyper<float>::PiDiv4);
  static constexpr Fixed PiDiv180 = Fixed(ttyper<float>::PiDiv180);
  static constexpr Fixed PiInvDiv180 = Fixed(ttyper<float>::PiInvDiv180);
  static constexpr Fixed Sqrt2 = Fixed(ttyper<float>::Sqrt2);
  static constexpr Fixed Sqrt3 = Fixed(ttyper<float>::Sqrt3);
};
