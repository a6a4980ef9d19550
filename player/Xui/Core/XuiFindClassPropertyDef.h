#pragma once

struct XUIElementPropDef;

namespace Xui {
// The row of a property name in a class or, failing that, in its bases; null
// when no level knows it or the class is not registered.
XUIElementPropDef const* XuiFindClassPropertyDef(char const* className, char const* name);
}  // namespace Xui
