/*
 * Classifies, compares, converts and approximates single-precision values by working on their bit
 * patterns as 32-bit integers. The public methods go through a few local helpers that copy bits in
 * and out and pick out the exponent and mantissa fields. Conversions take a fast path inside a
 * checked range and otherwise use a cast or a saturating rounding helper. Nothing is stored
 * between calls, so the methods can be called in any order.
 */
#include "Base/Math/float/FloatHack.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <utility>

namespace {

constexpr uint32_t kSignMask = 0x80000000u;
constexpr uint32_t kExponentMask = 0x7F800000u;
constexpr uint32_t kMantissaMask = 0x007FFFFFu;
constexpr int kExponentShift = 23;
constexpr int kExponentBias = 127;

// 1.5 x 2^23: adding it leaves an integer in the low mantissa bits.
constexpr float kMagicFloat = 12582912.0f;
// Bit pattern of kMagicFloat. In its binade neighbouring floats differ by exactly 1, so adding n
// to the pattern adds n to the value, and kMagicOffset is the mantissa that stands for n = 0.
constexpr uint32_t kMagicBits = 0x4B400000u;
constexpr int kMagicOffset = 0x400000;
constexpr int kMagicLimit = 4194303;
// 2^52 + 2^31: the same trick in double precision for the whole int range.
constexpr double kMagicDouble = 4503601774854144.0;

constexpr uint32_t kInvSqrtMagic = 0x5F375A86u;
constexpr uint32_t kOneBits = 0x3F800000u;

// Copying the bytes reads the pattern without breaking the aliasing rules, as a pointer cast
// would.
uint32_t bitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// The float's sign bit becomes the integer's sign, so non-negative floats keep their order as
// integers.
int32_t signedBitsOf(float f) { return static_cast<int32_t>(bitsOf(f)); }

float floatOf(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

uint32_t exponentOf(float f) { return (bitsOf(f) & kExponentMask) >> kExponentShift; }

uint32_t mantissaOf(float f) { return bitsOf(f) & kMantissaMask; }

// The initial guess of the inverse square root; unsigned so that negative
// bit patterns do not overflow.
float invSqrtGuess(float f) { return floatOf(kInvSqrtMagic - static_cast<uint32_t>(signedBitsOf(f) >> 1)); }

// NaN is handled first because both limit tests would be false for it and the final cast
// undefined. The limits are compared in double, which holds both int limits exactly.
int saturatingRound(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

void dumpBits(uint32_t bits, std::ostream& os) { FloatHack::DumpFloat(floatOf(bits), os); }

// The first and last three patterns of the run [first, last], walked in
// number-line order (step -1 for the negative classes).
void dumpClass(const char* heading, uint32_t first, uint32_t last, int step, std::ostream& os) {
  os << heading;
  if (first == last) {
    dumpBits(first, os);
    return;
  }
  // With step -1 the unsigned product wraps, so adding it counts down: 0xFF7FFFFF, 0xFF7FFFFE,
  // 0xFF7FFFFD.
  for (int i = 0; i < 3; ++i) dumpBits(first + static_cast<uint32_t>(step * i), os);
  os << "...\n";
  for (int i = 2; i >= 0; --i) dumpBits(last - static_cast<uint32_t>(step * i), os);
}

}  // namespace

bool FloatHack::TestArchitecture() {
  return std::numeric_limits<float>::is_iec559 && bitsOf(1.0f) == kOneBits && bitsOf(-2.0f) == 0xC0000000u;
}

bool FloatHack::IsNaN(float f) { return exponentOf(f) == 255 && mantissaOf(f) != 0; }

bool FloatHack::IsInfinity(float f) { return exponentOf(f) == 255 && mantissaOf(f) == 0; }

bool FloatHack::IsDenormalized(float f) { return exponentOf(f) == 0 && mantissaOf(f) != 0; }

bool FloatHack::IsValid(float f) { return exponentOf(f) != 255; }

float FloatHack::FastAbs(float f) { return floatOf(bitsOf(f) & ~kSignMask); }

float FloatHack::Negate(float f) { return floatOf(bitsOf(f) ^ kSignMask); }

// Excess bits are dropped: only bit 0 of sign and the low 8 bits of exponent survive. MakeFloat(0,
// 127, 0) is 1.0, and SplitFloat takes a value apart into the same raw fields, the exponent still
// biased.
float FloatHack::MakeFloat(unsigned sign, unsigned exponent, unsigned mantissa) {
  return floatOf((sign << 31) | ((exponent << kExponentShift) & kExponentMask) | (mantissa & kMantissaMask));
}

void FloatHack::SplitFloat(float f, unsigned& sign, unsigned& exponent, unsigned& mantissa) {
  sign = bitsOf(f) >> 31;
  exponent = exponentOf(f);
  mantissa = mantissaOf(f);
}

bool FloatHack::LessThan(float a, float b) {
  const int32_t ai = signedBitsOf(a);
  const int32_t bi = signedBitsOf(b);
  // Negative floats order backwards as sign-magnitude integers.
  if (ai < 0 && bi < 0) return bi < ai;
  // With different signs the negative pattern is the smaller integer; -0 is the smallest of them
  // and so sorts below +0.
  return ai < bi;
}

bool FloatHack::GreaterThan(float a, float b) {
  const int32_t ai = signedBitsOf(a);
  const int32_t bi = signedBitsOf(b);
  if (ai < 0 && bi < 0) return ai < bi;
  return bi < ai;
}

bool FloatHack::LomontCompare(float a, float b, int maxUlps) {
  uint32_t ai = bitsOf(a);
  const uint32_t bi = bitsOf(b);
  // Across zero, a moves to the two's-complement side of b so that the
  // difference counts the steps between them.
  if ((ai ^ bi) & kSignMask) ai = kSignMask - ai;
  // Unsigned, so the subtraction wraps instead of overflowing. For a = 0x00000001 and b =
  // 0x80000001, a becomes 0x7FFFFFFF and the difference is -2: two steps, through zero. Here
  // maxUlps 2 passes and 1 fails.
  const uint32_t difference = ai - bi;
  const uint32_t ulps = static_cast<uint32_t>(maxUlps);
  return ((ulps + difference) & kSignMask) == 0 && ((ulps - difference) & kSignMask) == 0;
}

// The guess halves and negates the exponent by integer arithmetic, and the Newton step then
// refines it. For f = 1 the guess is about 0.9662 and the result about 0.9983.
float FloatHack::InvSqrt(float f) {
  const float y = invSqrtGuess(f);
  const float half = f * 0.5f;
  return y * (1.5f - y * (half * y));
}

// Uses sqrt(f) = f x 1/sqrt(f), with the same Newton step as InvSqrt.
float FloatHack::FastSqrt1(float f) {
  if (f < 0.0f || exponentOf(f) == 0) return 0.0f;
  const float y = invSqrtGuess(f);
  return f * y * (1.5f - y * ((f * 0.5f) * y));
}

float FloatHack::FastSqrt2(float f) {
  if (f < 0.0f) return 0.0f;
  const int32_t magnitude = static_cast<int32_t>(bitsOf(f) & ~kSignMask);
  // Taking off the pattern of 1.0 removes the exponent bias, so the shift halves the logarithm
  // roughly. 4.0 gives exactly 2.0, while 2.0 gives 1.5. Zero gives a tiny positive value, not 0.
  const int32_t halved = (magnitude - static_cast<int32_t>(kOneBits)) >> 1;
  return floatOf(static_cast<uint32_t>(halved + static_cast<int32_t>(kOneBits)));
}

float FloatHack::IntToFloat(int i) {
  if (i < -kMagicLimit || i > kMagicLimit) return static_cast<float>(i);
  // For i = -1 the pattern is that of 12582911, and the subtraction leaves -1 exactly.
  return floatOf(kMagicBits + static_cast<uint32_t>(i)) - kMagicFloat;
}

int FloatHack::FloatToInt(float f) {
  // Past the limit the magic sum leaves the [2^23, 2^24) binade and the
  // trick returns garbage; times in milliseconds get there in 70 minutes.
  if (!(f >= -static_cast<float>(kMagicLimit) && f <= static_cast<float>(kMagicLimit))) return saturatingRound(f);
  // The addition itself does the rounding: 2.5 gives 12582914, mantissa 0x400002, result 2.
  return static_cast<int>(bitsOf(f + kMagicFloat) & kMantissaMask) - kMagicOffset;
}

long FloatHack::FloatToLong(float f) {
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return saturatingRound(f);
  const double shifted = static_cast<double>(f) + kMagicDouble;
  uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  // The low word holds the integer plus 2^31; adding 2^31 again cancels that modulo 2^32. For -1
  // it is 0x7FFFFFFF, which becomes 0xFFFFFFFF.
  return static_cast<int32_t>(static_cast<uint32_t>(bits) + kSignMask);
}

float FloatHack::ClampNonnegative(float f) {
  // A positive NaN is no valid result either.
  if ((bitsOf(f) & kSignMask) || IsNaN(f)) return 0.0f;
  return f;
}

// The inner clamp sets the lower bound, the mirrored outer one the upper: 1.5 gives 1 - 1.5 =
// -0.5, clamped to 0, and 1 - 0 = 1.
float FloatHack::Clamp01(float f) { return 1.0f - ClampNonnegative(1.0f - ClampNonnegative(f)); }

float FloatHack::ClampAB(float f, float A, float B) {
  if (A > B) std::swap(A, B);
  // Equal bounds would divide by zero below; a NaN bound also leaves here.
  if (!(A < B)) return A;
  const float t = Clamp01((f - A) / (B - A));
  // Rounding of (B - A) x t + A can land just outside [A, B].
  const float value = (B - A) * t + A;
  if (!(value >= A)) return A;
  return value > B ? B : value;
}

int FloatHack::IntLog2(float f) { return static_cast<int>(exponentOf(f)) - kExponentBias; }

// Normalised values need only the exponent field. For denormalised ones the position of the top
// mantissa bit decides: mantissa 1 needs 22 shifts and gives -149.
int FloatHack::IntLog2Exact(float f) {
  const uint32_t exponent = exponentOf(f);
  if (exponent != 0) return static_cast<int>(exponent) - kExponentBias;
  uint32_t mantissa = mantissaOf(f);
  if (mantissa == 0) return -kExponentBias - kExponentShift;
  // The highest set bit 22 - k gives -127 - k.
  int k = 0;
  // Ends because a zero mantissa has already returned.
  while (!(mantissa & (1u << 22))) {
    mantissa <<= 1;
    ++k;
  }
  return -kExponentBias - k;
}

void FloatHack::DumpFloat(float f, std::ostream& os) {
  const int32_t bits = signedBitsOf(f);
  // Saved so that the switch to hexadecimal and decimal doesn't leak into the caller's stream.
  const std::ios_base::fmtflags flags = os.flags();
  os << static_cast<double>(f) << "\t " << std::hex << bits << "\t " << std::dec << bits << '\n';
  os.flags(flags);
}

// Negative patterns are walked downwards and positive ones upwards, because in sign-magnitude form
// a larger negative pattern lies further from zero.
void FloatHack::MakeNumberLine(std::ostream& os) {
  dumpClass("Negative NaNs\n", 0xFFFFFFFFu, 0xFF800001u, -1, os);
  dumpClass("\nNegative infinity\n", 0xFF800000u, 0xFF800000u, -1, os);
  dumpClass("\nNegative normalized\n", 0xFF7FFFFFu, 0x80800000u, -1, os);
  dumpClass("\nNegative denormalized\n", 0x807FFFFFu, 0x80000001u, -1, os);
  dumpClass("\nNegative zero\n", 0x80000000u, 0x80000000u, -1, os);
  dumpClass("\nPositive zero\n", 0x00000000u, 0x00000000u, 1, os);
  dumpClass("\nPositive denormalized\n", 0x00000001u, 0x007FFFFFu, 1, os);
  dumpClass("\nPositive normalized\n", 0x00800000u, 0x7F7FFFFFu, 1, os);
  dumpClass("\nPositive infinity\n", 0x7F800000u, 0x7F800000u, 1, os);
  dumpClass("\nPositive NaNs\n", 0x7F800001u, 0x7FFFFFFFu, 1, os);
}
