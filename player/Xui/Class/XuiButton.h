#pragma once
#include <cstdint>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageMouse;

namespace Xui {

// A control that plays its press animation and tells its parents that it
// was pressed (XUI_NOTIFY_PRESS) and released over it (XUI_NOTIFY_PRESS_RELEASE).
class XuiButton : public XuiObjectImplBase<XuiButton> {
 public:
  std::uint32_t PressKey = 0;  // stored and answered
  std::uint32_t m_bPressed = 0;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(XuiButton* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t OnMouseDown();
  std::int32_t OnMouseUp(XUIMessageMouse const* mouse, std::int32_t& handled);
  std::int32_t OnPress();
  std::int32_t OnPressRelease();
  std::int32_t OnTimelineEnd();
};

}  // namespace Xui
