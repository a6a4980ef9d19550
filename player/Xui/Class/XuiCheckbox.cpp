/*
 * Runs a four-step check state from mouse presses and from the start and end messages of the
 * visual's timeline. A press on an enabled box sets m_bTogglePending and sends a check state
 * message; OnSetCheckState plays the matching range, and its two timeline messages each move the
 * state one step through StateTransfer. The flag has to be clear before a range that only changes
 * the look is played, or that range would toggle the box.
 */
#include "Xui/Class/XuiCheckbox.h"

#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

bool XuiCheckbox::Enabled() const {
  XuiControl const* control = XuiControlFromHandle(m_hObj);
  return control && control->Enabled;
}

std::int32_t XuiCheckbox::PlayOnce(char const* start, char const* end) {
  return XuiControlPlayVisualRangeEx(m_hObj, start, nullptr, end, 0);
}

void XuiCheckbox::StateTransfer() { m_checkState = (m_checkState + 1) % 4; }

std::int32_t XuiCheckbox::OnMouseDown() {
  // Set before the message goes out, so that the range's timeline messages find it. A press during
  // a transition, state 1 or 3, starts no new range and lets the running one finish.
  m_bTogglePending = 1;
  if (Enabled()) {
    if (m_checkState == eUnchecked) return XuiSendCheckState(m_hObj, 1);
    if (m_checkState == eChecked) return XuiSendCheckState(m_hObj, 0);
    return XUI_S_OK;
  }
  // A disabled box shows its focus state; one in transition keeps toggling.
  if (m_checkState == eUnchecked) {
    m_bTogglePending = 0;
    return PlayOnce("Focus", "EndFocus");
  }
  if (m_checkState == eChecked) {
    m_bTogglePending = 0;
    return PlayOnce("FocusCheck", "EndFocusCheck");
  }
  return XUI_S_OK;
}

std::int32_t XuiCheckbox::OnSetCheckState(std::uint32_t check) {
  if (check && m_checkState == eUnchecked) return PlayOnce("FocusCheck", "EndFocusCheck");
  if (!check && m_checkState == eChecked) return PlayOnce("Focus", "EndFocus");
  return XUI_S_OK;
}

std::int32_t XuiCheckbox::OnTimelineStart() {
  if (m_bTogglePending) StateTransfer();
  return XUI_S_OK;
}

std::int32_t XuiCheckbox::OnTimelineEnd() {
  if (m_bTogglePending) StateTransfer();
  if (!m_bVisualDeferred) return XUI_S_OK;
  if (m_checkState == eUnchecked) {
    // Cleared before the resting range plays; otherwise its start message would move state 0 on to
    // 1.
    m_bTogglePending = 0;
    m_bVisualDeferred = 0;
    return PlayOnce("Normal", "EndNormal");
  }
  if (m_checkState == eChecked) {
    m_bTogglePending = 0;
    m_bVisualDeferred = 0;
    return PlayOnce("NormalCheck", "EndNormalCheck");
  }
  return XUI_S_OK;
}

std::int32_t XuiCheckbox::OnPlayVisual(XUIMessagePlayVisual const* play) {
  bool const inTransition = m_checkState == eChecking || m_checkState == eUnchecking;
  if (play && play->bFocusChange) {
    if (inTransition) {
      // The right state range plays when the running transition ends.
      m_bVisualDeferred = 1;
      return XUI_S_OK;
    }
    m_bTogglePending = 0;
    return m_checkState == eChecked ? PlayOnce("NormalCheck", "EndNormalCheck") : PlayOnce("Normal", "EndNormal");
  }
  // A running transition keeps its range here too, since the state settles only on that range's
  // end message.
  if (inTransition) return XUI_S_OK;
  m_bTogglePending = 0;
  return XuiControlPlayStandardVisual(m_hObj);
}

std::int32_t XuiCheckbox::DispatchMessage(XuiCheckbox* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_MOUSE_DOWN:
      return self->OnMouseDown();
    case XM_TIMELINE_START:
      message->bHandled = 1;
      return self->OnTimelineStart();
    case XM_TIMELINE_END:
      message->bHandled = 1;
      return self->OnTimelineEnd();
    case XM_SET_CHECK_STATE:
      message->bHandled = 1;
      return self->OnSetCheckState(data ? static_cast<XUIMessageCheckState*>(data)->dwState : 0);
    case XM_GET_CHECK_STATE:
      message->bHandled = 1;
      // Hands out the raw step: a reader sees 1 or 3 during a transition and 2, not 1, for a
      // checked box.
      if (data) static_cast<XUIMessageCheckState*>(data)->dwState = self->m_checkState;
      return XUI_S_OK;
    case XM_PLAY_VISUAL:
      message->bHandled = 1;
      return self->OnPlayVisual(static_cast<XUIMessagePlayVisual const*>(data));
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
