#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

namespace Xui {

// A button that navigates its scene's canvas slot forward to the scene file
// PressPath (a ".xur" name stands for its ".xui" twin), under the base path
// its ancestors answer. The press animation and notice of the button follow.
class XuiNavButton : public XuiObjectImplBase<XuiNavButton> {
 public:
  std::uint32_t DestTransIndex = 0;  // stored and answered
  std::uint32_t SrcTransIndex = 0;   // stored and answered
  char const* PressPath;
  std::int32_t StayVisible = 0;  // stored and answered

  XuiNavButton();
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiNavButton* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t OnPress();
};

}  // namespace Xui
