/*
 * Replaces the tree callbacks held in the global state, copying the old set out first so that a
 * caller can put it back.
 */
#include "Xui/Core/XuiGlobal.h"

namespace Xui {

XuiElementTree XuiSetElementTree(XuiElementTree const& tree) {
  XuiElementTree previous = XuiGetGlobal().mElementTree;
  XuiGetGlobal().mElementTree = tree;
  return previous;
}

XuiElementTree const& XuiGetElementTree() { return XuiGetGlobal().mElementTree; }

}  // namespace Xui
