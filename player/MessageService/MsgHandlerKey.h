#pragma once
#include <cstdint>
#include <cstring>

// Identifies one (owner, member function) handler. The owner is kept as a
// whole address and the member-function pointer with all its words, so that
// handlers of a 64-bit process never collide.
struct MsgHandlerKey {
  static constexpr unsigned kFunctionWords = 2;

  std::uintptr_t mOwner = 0;
  std::uintptr_t mFunction[kFunctionWords] = {0, 0};

  template <class TOwner, class TMemberFunction>
  static MsgHandlerKey make(const TOwner* owner, TMemberFunction function) {
    static_assert(sizeof(function) <= sizeof(mFunction), "member-function pointers fit the key");
    MsgHandlerKey key;
    key.mOwner = reinterpret_cast<std::uintptr_t>(owner);
    std::memcpy(key.mFunction, &function, sizeof(function));
    return key;
  }

  bool operator<(const MsgHandlerKey& other) const {
    if (mOwner != other.mOwner) return mOwner < other.mOwner;
    for (unsigned i = 0; i < kFunctionWords; ++i) {
      if (mFunction[i] != other.mFunction[i]) return mFunction[i] < other.mFunction[i];
    }
    return false;
  }
};
