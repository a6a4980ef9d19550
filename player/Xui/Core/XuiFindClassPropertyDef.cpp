/*
 * Asks a class for a property name, then each base in turn, so the row nearest the starting class
 * wins.
 */
#include "Xui/Core/XuiFindClassPropertyDef.h"

#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiObjectProperties.h"

namespace Xui {

XUIElementPropDef const* XuiFindClassPropertyDef(char const* className, char const* name) {
  if (!name) return nullptr;
  _XUICLASS* handle = XuiFindClass(className);
  // The count ends the walk after 1024 levels even if the base links never reach null.
  for (int guard = 0; handle && guard < 1024; ++guard) {
    XUIElementPropDef const* row = nullptr;
    if (XuiClassGetPropertyDef(handle, name, &row) >= 0 && row) return row;
    _XUICLASS* base = nullptr;
    XuiGetBaseClass(handle, &base);
    handle = base;
  }
  return nullptr;
}

}  // namespace Xui
