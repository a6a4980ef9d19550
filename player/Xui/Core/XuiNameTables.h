#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"

// The framework's fixed vocabulary: the standard element property table (91
// rows with name, type and default; the other fields 0), its names, and the
// class names of the authoring vocabulary (more than are registered).
constexpr std::uint32_t kXuiElemPropCount = 91;
constexpr std::uint32_t kXuiClassNameCount = 46;

// Built at start-up (the defaults are pointers to the shared values).
extern XUIElementPropDef const (&XUI_ELEM_PROP_DEF_TABLE)[kXuiElemPropCount];
extern char const* const XUI_ELEM_PROP_NAME_TABLE[kXuiElemPropCount];
extern char const* const XUI_CLASS_NAME_TABLE[kXuiClassNameCount];

namespace Xui {
// The standard row of that name (same pointer or equal text), or null.
XUIElementPropDef const* XuiFindPropDefName(char const* name);
// 1 with the table's own pointer for the name when it is in the table, else 0.
std::int32_t XuiFindPropName(char const* name, char const** canonical);
std::int32_t XuiFindClassName(char const* name, char const** canonical);
}  // namespace Xui
