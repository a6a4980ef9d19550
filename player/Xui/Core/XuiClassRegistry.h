/*
 * Declares the class registry: registration, lookup by name and inheritance queries on class
 * handles, which stay valid until the class is unregistered.
 */
#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"

std::int32_t XuiRegisterClass(XUIClass const* record, _XUICLASS** out);
std::int32_t XuiUnregisterClass(char const* name);
_XUICLASS* XuiFindClass(char const* name);
std::int32_t XuiGetClass(_XUICLASS* handle, XUIClass* out);
std::int32_t XuiGetBaseClass(_XUICLASS* handle, _XUICLASS** out);
// The rows remain the registry's own and must not be freed by the caller.
std::int32_t XuiClassGetPropDef(_XUICLASS* handle, XUIElementPropDef const** rows, std::uint32_t* count);
std::int32_t XuiBuildInheritingTree();
std::int32_t XuiClassDerivesFrom(_XUICLASS* handle, _XUICLASS* base);

namespace Xui {
_XUICLASS* XuiFindClass_(char const* name);
// The base of a class, found again by its base-class name.
_XUICLASS* XuiGetClassLink_(_XUICLASS* handle);
}  // namespace Xui
