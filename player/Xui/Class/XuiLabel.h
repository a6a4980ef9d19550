#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

namespace Xui {

// A control with no behaviour of its own: its text and visual come from the
// control.
class XuiLabel : public XuiObjectImplBase<XuiLabel> {
 public:
  static std::int32_t DispatchMessage(XuiLabel* self, XUIMessage* message);
};

}  // namespace Xui
