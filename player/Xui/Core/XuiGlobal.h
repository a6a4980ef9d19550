#pragma once
#include <deque>
#include <functional>
#include <map>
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
  std::deque<_XUIOBJ*> mDestroyQueue;
  bool mDraining = false;
  // Every node of every live object: a handle not in here is stale and is
  // refused instead of being read.
  std::unordered_set<Xui::XuiObject const*> mLiveNodes;
  // Outer levels whose destruction is under way: a destroy reaching one of
  // them again from its own or a child's XM_DESTROY handler is ignored.
  std::unordered_set<Xui::XuiObject const*> mDying;
  Xui::XuiElementTree mElementTree;
};

namespace Xui {
// Created on first use, destroyed at process exit.
_XuiGlobal& XuiGetGlobal();
}  // namespace Xui
