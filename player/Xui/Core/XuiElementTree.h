#pragma once
#include "Xui/Core/XUIClass.h"

namespace Xui {

// The element tree lives above the core, so the element classes install these
// walks for bubbling, broadcasting and object ids. All answer element-level
// handles (null when none); an unset walk means no tree.
struct XuiElementTree {
  _XUIOBJ* (*mGetParent)(_XUIOBJ* object) = nullptr;
  _XUIOBJ* (*mGetFirstChild)(_XUIOBJ* object) = nullptr;
  _XUIOBJ* (*mGetLastChild)(_XUIOBJ* object) = nullptr;
  _XUIOBJ* (*mGetNext)(_XUIOBJ* object) = nullptr;
  _XUIOBJ* (*mGetPrev)(_XUIOBJ* object) = nullptr;
  char const* (*mGetId)(_XUIOBJ* object) = nullptr;
};

// Returns the previous walks.
XuiElementTree XuiSetElementTree(XuiElementTree const& tree);
XuiElementTree const& XuiGetElementTree();

}  // namespace Xui
