/*
 * Ties a button's release notification to the end of its timeline. A press plays the press range
 * and reports the press; when the timeline ends with the button still marked pressed, the mark is
 * cleared and the release is reported. Lifting the pointer is swallowed, while an explicit release
 * message still reports at once.
 */
#include "IStage/Elements/ISAutoButton.h"

#include "IStage/Core/IStageClassTable.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISAutoButton::BuiltInClass("ISAutoButton", "XuiButton"));

}  // namespace

std::int32_t ISAutoButton::OnPress(std::int32_t& handled) {
  handled = 1;
  // A disabled button shows its own press range but notifies nobody.
  if (!XuiControlIsEnabled(m_hObj))
    return XuiControlPlayVisualRange(m_hObj, "PressDisable", nullptr, "EndPressDisable");
  XuiControlPlayVisualRange(m_hObj, "Press", nullptr, "EndPress");
  return Xui::XuiBubblePressNotify(m_hObj, XUI_NOTIFY_PRESS);
}

std::int32_t ISAutoButton::OnPressRelease(std::int32_t& handled) {
  handled = 1;
  if (!XuiControlIsEnabled(m_hObj)) return XUI_S_OK;
  return Xui::XuiBubblePressNotify(m_hObj, XUI_NOTIFY_PRESS_RELEASE);
}

std::int32_t ISAutoButton::OnTimelineEnd(std::int32_t& handled) {
  handled = 1;
  Xui::XuiButton* button = Xui::XuiButton::FromHandle(m_hObj);
  bool const enabled = XuiControlIsEnabled(m_hObj) != 0;
  if (button && button->m_bPressed) {
    // Cleared before the notification, so another timeline end, even one caused by a listener,
    // does not report the same release twice.
    button->m_bPressed = 0;
    if (enabled) return Xui::XuiBubblePressNotify(m_hObj, XUI_NOTIFY_PRESS_RELEASE);
  }
  // A disabled button goes back to its standard visual after the disabled press range.
  return enabled ? XUI_S_OK : XuiControlPlayStandardVisual(m_hObj);
}

std::int32_t ISAutoButton::DispatchMessage(ISAutoButton* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_PRESS:
      return self->OnPress(message->bHandled);
    case XM_PRESS_RELEASE:
      return self->OnPressRelease(message->bHandled);
    case XM_MOUSE_UP:
      message->bHandled = 1;  // lifting the finger releases nothing
      return XUI_S_OK;
    case XM_TIMELINE_END:
      return self->OnTimelineEnd(message->bHandled);
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
