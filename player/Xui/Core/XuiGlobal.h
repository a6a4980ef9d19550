#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XuiElementTree.h"

namespace Xui {
class XuiClassInfo;
struct XuiObject;
}  // namespace Xui

// The framework's global state: the class registry, the destroy queue and
// the set of live handle nodes.
struct _XuiGlobal {
  // Ordered by the address of the name text; lookups fall back to the text.
  std::map<char const*, Xui::XuiClassInfo*, std::less<char const*> > mClasses;
  // The same classes by name text (registration refuses a name twice), so a
  // name read from a file is found without comparing it with every class.
  std::unordered_map<std::string_view, Xui::XuiClassInfo*> mClassesByText;
  // Classes lately found by name, each in the slot the name's address picks:
  // every element built asks for its class and its bases by name. A hit is
  // checked against the class's own text, and the slots are emptied when a
  // class is unregistered, so a slot never answers for a freed class.
  struct ClassCacheSlot {
    char const* mName = nullptr;
    Xui::XuiClassInfo* mClass = nullptr;
  };
  static constexpr std::size_t kClassCacheSlots = 16;
  ClassCacheSlot mClassCache[kClassCacheSlots];
  static std::size_t ClassCacheSlotOf(char const* name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 4) % kClassCacheSlots;
  }
  std::deque<_XUIOBJ*> mDestroyQueue;
  bool mDraining = false;
  // Every node of every live object: a handle not in here is stale and is
  // refused instead of being read.
  std::unordered_set<Xui::XuiObject const*> mLiveNodes;
  // Nodes lately found live, each in one of the ways of the set its address
  // picks: handles are checked many times over while an object is built or
  // drawn, and a frame's walk of a busy scene meets thousands of nodes, whose
  // look-ups in the set would miss the processor's caches. A set is one
  // cache line, its ways most recently found first, so that a frame's
  // thousands of nodes seldom push one another out. A way is cleared when
  // its node is freed, so it only ever holds a live node.
  static constexpr unsigned kLiveCacheWays = 8;
  static constexpr unsigned kLiveCacheSetBits = 11;
  static constexpr std::size_t kLiveCacheSets = std::size_t{1} << kLiveCacheSetBits;
  struct alignas(kLiveCacheWays * sizeof(void*)) LiveCacheSet {
    Xui::XuiObject const* mWays[kLiveCacheWays] = {};
  };
  LiveCacheSet mLiveCache[kLiveCacheSets];
  static std::size_t LiveCacheSetOf(Xui::XuiObject const* node) {
    // Nodes lie a few dozen bytes apart: a multiplicative hash spreads them
    // over every set.
    std::uint64_t const address = reinterpret_cast<std::uintptr_t>(node) >> 4;
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kLiveCacheSetBits));
  }
  // Outer levels whose destruction is under way: a destroy reaching one of
  // them again from its own or a child's XM_DESTROY handler is ignored.
  std::unordered_set<Xui::XuiObject const*> mDying;
  Xui::XuiElementTree mElementTree;
};

namespace Xui {
// Created on first use, destroyed at process exit. Inline: every handle
// check asks for it, and the call cost more than the check.
inline _XuiGlobal& XuiGetGlobal() {
  static _XuiGlobal global;
  return global;
}
}  // namespace Xui
