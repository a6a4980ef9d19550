#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"

// The property `name` of the element set to `v`, looked up in its class and
// then its base classes, as a scene file's property is; nothing when none
// has it.
inline void setPropertyByName(_XUIOBJ* h, char const* name, XUIElementPropVal const& v) {
  for (_XUIOBJ* level = h; level;) {
    std::uint32_t id = 0;
    if (XuiObjectGetPropertyId(level, name, &id) >= 0) {
      XuiObjectSetProperty(level, id, 0, &v);
      return;
    }
    _XUIOBJ* base = nullptr;
    XuiGetBaseObject(level, &base);
    level = base;
  }
}
