#pragma once
#include "Base/Math/float/tVector.h"
#include "Xui/Core/XUIClass.h"

// Default element sizes by class (width, height). Nothing in the player
// registers one, so every class gets the fallback of 60 x 30.
bool XuiRegisterElementDefaultBounds(_XUICLASS* handle, tMath::tVector<float, 2> const& size);
// Sets size to 60 x 30 first; true for a null class (keeping the fallback) or
// a class with a registered size (then that size), false otherwise.
bool XuiGetElementDefaultBounds(_XUICLASS* handle, tMath::tVector<float, 2>* size);

namespace Xui {
// Empties the table, as the process does at exit.
void XuiClearElementDefaultBounds();
}  // namespace Xui
