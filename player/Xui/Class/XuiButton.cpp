/*
 * Turns mouse input into press and release notifications for a button's parents and plays the
 * press visuals. A mouse-down sends XM_PRESS and sets m_bPressed; the mouse-up hit-tests its point
 * and sends XM_PRESS_RELEASE only for a press that began here and ends over the button. The
 * handlers of those two messages check that the control is enabled before they bubble a
 * notification.
 */
#include "Xui/Class/XuiButton.h"

#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

XUIElementPropDef const* XuiButton::_GetPropDef(unsigned long* count) {
  static XUIElementPropDef rows[1] = {
      XuiPropRow<XuiButton>("PressKey", kXUIPropValTypeUint, XuiPropOffset(&XuiButton::PressKey),
                            XuiDefault_UnsignedZero(), 0, "dialog unsigned brushflag"),
  };
  // The static initializer sorts the table once, on the first call; later calls return the same
  // rows.
  static bool const prepared = (XuiSortPropDefTable(rows, 1), true);
  (void)prepared;
  if (count) *count = 1;
  return rows;
}

std::int32_t XuiButton::OnCreate() {
  m_bPressed = 0;
  return XUI_S_OK;
}

std::int32_t XuiButton::OnMouseDown() {
  XuiSendPress(XuiGetOuter(m_hObj), XM_PRESS);
  m_bPressed = 1;
  return XUI_S_OK;
}

std::int32_t XuiButton::OnMouseUp(XUIMessageMouse const* mouse, std::int32_t& handled) {
  // Without an earlier mouse-down, or after a kill-focus cleared m_bPressed, no release is sent,
  // yet the mouse-up still counts as handled.
  if (m_bPressed && mouse) {
    XUIMessage message;
    XUIMessageHittest hit;
    XuiMessageHittest(&message, &hit, mouse->x, mouse->y);
    XuiSendMessage(XuiGetOuter(m_hObj), &message);
    if (hit.bHit) XuiSendPress(m_hObj, XM_PRESS_RELEASE);
  }
  handled = 1;
  m_bPressed = 0;
  return XUI_S_OK;
}

std::int32_t XuiButton::OnPress() {
  // A disabled button plays its own range and notifies nobody; OnTimelineEnd then brings back the
  // standard visual.
  if (!XuiControlIsEnabled(m_hObj))
    return XuiControlPlayVisualRange(m_hObj, "PressDisable", nullptr, "EndPressDisable");
  XuiControlPlayVisualRange(m_hObj, "Press", nullptr, "EndPress");
  return XuiBubblePressNotify(m_hObj, XUI_NOTIFY_PRESS);
}

std::int32_t XuiButton::OnPressRelease() {
  if (!XuiControlIsEnabled(m_hObj)) return XUI_S_OK;
  return XuiBubblePressNotify(m_hObj, XUI_NOTIFY_PRESS_RELEASE);
}

std::int32_t XuiButton::OnTimelineEnd() {
  // A disabled press range played once; the button returns to its state.
  if (!XuiControlIsEnabled(m_hObj)) return XuiControlPlayStandardVisual(m_hObj);
  return XUI_S_OK;
}

std::int32_t XuiButton::DispatchMessage(XuiButton* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_MOUSE_DOWN:
      return self->OnMouseDown();
    case XM_MOUSE_UP:
      return self->OnMouseUp(static_cast<XUIMessageMouse const*>(message->pvData), message->bHandled);
    case XM_PRESS:
      message->bHandled = 1;
      return self->OnPress();
    case XM_PRESS_RELEASE:
      message->bHandled = 1;
      return self->OnPressRelease();
    case XM_TIMELINE_END:
      message->bHandled = 1;
      return self->OnTimelineEnd();
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      // The button's own kill-focus notification stops here.
      if (!notify || notify->dwNotify != XUI_NOTIFY_KILL_FOCUS) return XUI_S_OK;
      // Losing the focus cancels the press, so a mouse-up that arrives later sends no release.
      self->m_bPressed = 0;
      message->bHandled = 1;
      return XUI_S_OK;
    }
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
