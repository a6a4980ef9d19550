#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

// Calls each row's setter with the row's default, in table order; the first
// failure ends it and is answered.
inline std::int32_t XuiApplyPropDefaults(void* instance, XUIElementPropDef const* rows, unsigned long count) {
  for (unsigned long i = 0; i < count; ++i) {
    if (!rows[i].mSetter || !rows[i].mDefault) continue;
    std::int32_t const status = rows[i].mSetter(rows[i].mIndex, instance, rows[i].mDefault);
    if (status < 0) return status;
  }
  return XUI_S_OK;
}

}  // namespace Xui
