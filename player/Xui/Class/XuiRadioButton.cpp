/*
 * Keeps a check flag in step with a control's visual and unchecks the other buttons of a group
 * when one is checked. A touch sends the control a check message; its handler changes the flag,
 * plays the matching frames and walks the siblings. The touch also leaves a pending mark, which
 * the end of the animation turns into a press release and then a notice to the ancestors, so
 * listeners hear of the choice after the animation rather than at the touch.
 */
#include "Xui/Class/XuiRadioButton.h"

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiRadioGroup.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

namespace {

// Unchecking the siblings reaches their handlers, which must not uncheck
// their own siblings in turn.
int s_nSetCheckDepth = 0;

void TraceCheckState(bool checked) {
  TraceCategoryGuard guard(kTraceCategoryAll);
  trace(nullptr, 0, false, false, false, "[XuiRadioButton] Radio button checked state changed, current %s\n",
        checked ? "checked" : "not checked");
}

}  // namespace

std::int32_t XuiRadioButton::PlayCheckRange() {
  if (m_bChecked) return XuiControlPlayVisualRangeEx(m_hObj, "FocusCheck", nullptr, "EndFocusCheck", 0);
  return XuiControlPlayVisualRangeEx(m_hObj, "Focus", nullptr, "EndFocus", 0);
}

std::int32_t XuiRadioButton::OnMouseDown() {
  // Marked before the check message goes out, since that message starts the animation whose end
  // uses up the mark. A disabled control only replays its present range, and OnPressRelease drops
  // the press that follows.
  m_bPressPending = 1;
  XuiControl const* control = XuiControlFromHandle(m_hObj);
  if (control && control->Enabled) return XuiSendCheckState(m_hObj, 1);
  return PlayCheckRange();
}

std::int32_t XuiRadioButton::OnSetCheckState(std::uint32_t check) {
  std::uint32_t const value = check ? 1 : 0;
  std::int32_t status = XUI_S_OK;
  if (value != m_bChecked) {
    m_bChecked = value;
    TraceCheckState(m_bChecked != 0);
    status = PlayCheckRange();
    // Only the outermost change walks the siblings. If A is checked and B is touched, B runs at
    // depth 0 and sends A a 0; A then runs at depth 1 and clears itself without sending anything
    // back to B.
    if (s_nSetCheckDepth == 0) {
      s_nSetCheckDepth = 1;
      XuiElement* e = XuiElementFromHandle(m_hObj);
      XuiElement* parent = e ? e->m_pParent : nullptr;
      if (parent && XuiIsInstanceOf(parent->m_hObj, XuiRadioGroup::s_hClass)) {
        for (XuiElement* c = parent->m_pFirstChild; c; c = c->m_pNext) {
          if (c == e || !XuiIsInstanceOf(c->m_hObj, XuiRadioButton::s_hClass)) continue;
          XuiSendCheckState(XuiGetOuter(c->m_hObj), 0);
        }
      }
      --s_nSetCheckDepth;
    }
    return status;
  }
  // The same state again: a checked button replays its check animation.
  TraceCheckState(m_bChecked != 0);
  if (m_bChecked) status = PlayCheckRange();
  return status;
}

std::int32_t XuiRadioButton::OnTimelineEnd() {
  // A check set by message alone has no pending mark, so its animation ends without a notice.
  if (!m_bChecked || !m_bPressPending) return XUI_S_OK;
  m_bPressPending = 0;
  return XuiSendPress(m_hObj, XM_PRESS_RELEASE);
}

std::int32_t XuiRadioButton::OnPressRelease() {
  if (!XuiControlIsEnabled(m_hObj)) return XUI_S_OK;
  return XuiBubblePressNotify(m_hObj, XUI_NOTIFY_PRESS_RELEASE);
}

std::int32_t XuiRadioButton::OnPlayVisual(XUIMessagePlayVisual const* play) {
  if (!play || !play->bFocusChange) return XuiControlPlayStandardVisual(m_hObj);
  if (m_bChecked) return XuiControlPlayVisualRangeEx(m_hObj, "NormalCheck", nullptr, "EndNormalCheck", 0);
  return XuiControlPlayVisualRangeEx(m_hObj, "Normal", nullptr, "EndNormal", 0);
}

std::int32_t XuiRadioButton::DispatchMessage(XuiRadioButton* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_MOUSE_DOWN:
      return self->OnMouseDown();
    case XM_PRESS_RELEASE:
      message->bHandled = 1;
      return self->OnPressRelease();
    case XM_TIMELINE_START:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_TIMELINE_END:
      message->bHandled = 1;
      return self->OnTimelineEnd();
    case XM_SET_CHECK_STATE:
      message->bHandled = 1;
      // A message without a payload unchecks the button.
      return self->OnSetCheckState(data ? static_cast<XUIMessageCheckState*>(data)->dwState : 0);
    case XM_GET_CHECK_STATE:
      message->bHandled = 1;
      if (data) static_cast<XUIMessageCheckState*>(data)->dwState = self->m_bChecked;
      return XUI_S_OK;
    case XM_PLAY_VISUAL:
      message->bHandled = 1;
      return self->OnPlayVisual(static_cast<XUIMessagePlayVisual const*>(data));
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
