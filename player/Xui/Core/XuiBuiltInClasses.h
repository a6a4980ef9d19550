#pragma once
#include <cstddef>

#include "Xui/Core/XUIClass.h"

namespace Xui {

// One class that XuiInit registers: the framework's own element and control
// classes live above the core, so their library installs this table before
// the framework starts. mClassHandle is the class's s_hClass.
struct XuiBuiltInClass {
  char const* mName;
  char const* mBaseName;
  XUIObjectProc mObjectProc;
  XUICreateInstanceFunc mCreateInstance;
  XUIDestroyInstanceFunc mDestroyInstance;
  XUIElementPropDef const* (*mGetPropDef)(unsigned long* count);
  _XUICLASS** mClassHandle;
};

// The table is kept by address and registered in its order (bases first) by
// every XuiInit; XuiUninit releases the classes in the framework's fixed order.
void XuiSetBuiltInClasses(XuiBuiltInClass const* classes, std::size_t count);
// Called first by XuiUninit to release every skin; null for none.
void XuiSetSkinRelease(void (*release)());

}  // namespace Xui
