#pragma once
#include <cstdint>

// A set of Words x 32 bits kept as the save file keeps it: bit n is bit
// (n mod 32) of word (n div 32). Numbers outside the set are never members
// and cannot be added; callers decide whether that is worth a trace.
template <unsigned Words>
class ArchiveBitSet {
 public:
  static constexpr unsigned kBits = Words * 32;

  std::uint32_t mWord[Words] = {};

  static bool Holds(long long n) { return n >= 0 && n < static_cast<long long>(kBits); }

  bool Test(long long n) const { return Holds(n) && (mWord[n / 32] >> (n % 32) & 1u); }
  bool Set(long long n) {
    if (!Holds(n)) return false;
    mWord[n / 32] |= 1u << (n % 32);
    return true;
  }
  bool Clear(long long n) {
    if (!Holds(n)) return false;
    mWord[n / 32] &= ~(1u << (n % 32));
    return true;
  }
  void ClearAll() {
    for (std::uint32_t& word : mWord) word = 0;
  }
};
