#include "Xui/Core/XuiGlobal.h"

namespace Xui {

_XuiGlobal& XuiGetGlobal() {
  static _XuiGlobal global;
  return global;
}

XuiElementTree XuiSetElementTree(XuiElementTree const& tree) {
  XuiElementTree previous = XuiGetGlobal().mElementTree;
  XuiGetGlobal().mElementTree = tree;
  return previous;
}

XuiElementTree const& XuiGetElementTree() { return XuiGetGlobal().mElementTree; }

}  // namespace Xui
