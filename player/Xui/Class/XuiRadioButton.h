#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessagePlayVisual;

namespace Xui {

// A control that checks itself on a touch, unchecks the other radio buttons
// of its XuiRadioGroup, and reports XUI_NOTIFY_PRESS_RELEASE when its check
// animation ends.
class XuiRadioButton : public XuiObjectImplBase<XuiRadioButton> {
 public:
  std::uint32_t m_bChecked = 0;
  std::uint8_t m_bPressPending = 0;

  static std::int32_t DispatchMessage(XuiRadioButton* self, XUIMessage* message);

  std::int32_t OnMouseDown();
  std::int32_t OnSetCheckState(std::uint32_t check);
  std::int32_t OnTimelineEnd();
  std::int32_t OnPressRelease();
  std::int32_t OnPlayVisual(XUIMessagePlayVisual const* play);

 private:
  std::int32_t PlayCheckRange();
};

}  // namespace Xui
