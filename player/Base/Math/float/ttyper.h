#pragma once

#include <limits>
#include <type_traits>

// Numeric constants by value type, so that templated math reads the same for
// every type. Integer types hold the mathematical value truncated toward zero;
// Fixed has its own specialization next to its class.
template <class T>
struct ttyper {
  static_assert(std::is_arithmetic_v<T>, "ttyper covers the arithmetic types and Fixed");

 private:
  // Integers truncate the real value first, so 1.5 gives 1 and 0.5 gives 0.
  static constexpr T make(long double value) {
    if constexpr (std::is_floating_point_v<T>)
      return static_cast<T>(value);
    else
      return static_cast<T>(static_cast<long long>(value));
  }

  static constexpr T epsilon() {
    if constexpr (std::is_integral_v<T>)
      return T(0);
    else if constexpr (std::is_same_v<T, float>)
      return 1e-6f;
    else
      return static_cast<T>(1e-15);
  }

 public:
  static constexpr T LimitMin = std::numeric_limits<T>::lowest();
  static constexpr T LimitMax = std::numeric_limits<T>::max();
  static constexpr T Epsilon = epsilon();

  static constexpr T Zero = make(0.0L);
  static constexpr T _0_0 = Zero;
  static constexpr T Half = make(0.5L);
  static constexpr T _0_5 = Half;
  static constexpr T OneHalf = make(1.5L);
  static constexpr T One = make(1.0L);
  static constexpr T _1_0 = One;
  static constexpr T Two = make(2.0L);
  static constexpr T _2_0 = Two;
  static constexpr T Three = make(3.0L);
  static constexpr T _3_0 = Three;

  static constexpr T _0_1 = make(0.1L);
  static constexpr T _0_2 = make(0.2L);
  static constexpr T _0_3 = make(0.3L);
  static constexpr T _0_4 = make(0.4L);
  static constexpr T _0_6 = make(0.6L);
  static constexpr T _0_7 = make(0.7L);
  static constexpr T _0_8 = make(0.8L);
  static constexpr T _0_9 = make(0.9L);
  static constexpr T _0_0_1 = make(0.01L);
  static constexpr T _0_0_0_1 = make(0.001L);

  static constexpr T _4_0 = make(4.0L);
  static constexpr T _5_0 = make(5.0L);
  static constexpr T _6_0 = make(6.0L);
  static constexpr T _7_0 = make(7.0L);
  static constexpr T _8_0 = make(8.0L);
  static constexpr T _9_0 = make(9.0L);
  static constexpr T _10_0 = make(10.0L);
  static constexpr T _100_0 = make(100.0L);
  // A signed char cannot hold 255; it keeps the low byte, as on the device.
  static constexpr T _255_0 = static_cast<T>(255);

  static constexpr T Pi = make(3.14159265358979323846264338327950288L);
  static constexpr T Pi2 = make(6.28318530717958647692528676655900577L);
  static constexpr T PiDiv2 = make(1.57079632679489661923132169163975144L);
  static constexpr T PiDiv4 = make(0.785398163397448309615660845819875721L);
  static constexpr T PiDiv180 = make(0.0174532925199432957692369076848861271L);
  static constexpr T PiInvDiv180 = make(57.2957795130823208767981548141051703L);
  static constexpr T Sqrt2 = make(1.41421356237309504880168872420969808L);
  static constexpr T Sqrt3 = make(1.73205080756887729352744634150587237L);
};
