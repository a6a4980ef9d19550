#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

namespace Xui {

// The parent within which radio buttons uncheck each other. A touch asks
// the group itself for an item (XM_GET_GROUP_ITEM) and passes the touch on
// to the answer; no built-in class answers, so it swallows the touch.
class XuiRadioGroup : public XuiObjectImplBase<XuiRadioGroup> {
 public:
  static std::int32_t DispatchMessage(XuiRadioGroup* self, XUIMessage* message);
  std::int32_t OnMouseDown();
};

}  // namespace Xui
