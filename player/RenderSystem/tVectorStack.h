#pragma once
#include <cstdint>

namespace tMath {

// A fixed-depth stack whose top entry is always valid once the base entry has
// been loaded. The operations report a refused push or pop instead of
// asserting, so the owner can decide how to stay balanced.
template <class TVector, int MaxStackDepth>
struct tVectorStack {
  static constexpr int MaxDepth = MaxStackDepth;

  TVector entries[MaxStackDepth] = {};
  int32_t topIndex = 0;   // the current entry
  int32_t nextIndex = 0;  // the first free slot

  // False, with nothing changed, when the stack is full.
  bool pushLoad(const TVector& v) {
    if (nextIndex >= MaxStackDepth) return false;
    topIndex = nextIndex;
    entries[topIndex] = v;
    ++nextIndex;
    return true;
  }

  // Pushes a copy of the top entry; false when the stack is full.
  bool push() {
    if (nextIndex >= MaxStackDepth) return false;
    entries[nextIndex] = entries[topIndex];
    topIndex = nextIndex;
    ++nextIndex;
    return true;
  }

  // False when only the base entry is left: it is never popped.
  bool pop() {
    if (topIndex <= 0) return false;
    nextIndex = topIndex;
    --topIndex;
    return true;
  }

  TVector& top() { return entries[topIndex]; }
  const TVector& top() const { return entries[topIndex]; }
  bool full() const { return nextIndex >= MaxStackDepth; }
};

}  // namespace tMath
