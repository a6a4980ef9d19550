/*
 * Plays a sound cue when a button's timeline starts while the message box is closing, and shows
 * such a box under the popup page. The two halves meet only through the class name: the show
 * function passes it to the framework, and timeline starts then reach the dispatcher, which leaves
 * the other messages alone.
 */
#include "IStage/Elements/ISActivityMessageBox.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISMessageBox.h"
#include "IStage/Elements/ISPopupSupport.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISActivityMessageBox::BuiltInClass("ISActivityMessageBox", "XuiMessageBox"));

// The framework box's state words while it closes.
constexpr std::uint32_t kClosingAfterPress = 2;
constexpr std::uint32_t kClosing = 4;

}  // namespace

std::int32_t ISActivityMessageBox::OnTimelineStart(_XUIOBJ* owner) {
  Xui::XuiMessageBox const* box = Xui::XuiMessageBoxFromHandle(m_hObj);
  if (!box || (box->m_state != kClosingAfterPress && box->m_state != kClosing)) return XUI_S_OK;
  // The owner check keeps timelines of other elements silent, and a start without an owner plays
  // nothing either.
  if (owner && XuiIsInstanceOf(owner, Xui::XuiButton::s_hClass))
    ISPlayPopupCue("UI_HUD_Icon_Activity_End_Activity_End", false);
  return XUI_S_OK;
}

std::int32_t ISActivityMessageBox::DispatchMessage(ISActivityMessageBox* self, XUIMessage* message) {
  if (message->dwMessage == XM_TIMELINE_START) return self->OnTimelineStart(ISTimelineOwnerOf(message->pvData));
  return XUI_S_OK;
}

std::int32_t ISShowActivityMessageBox(char const* title, char const* text, std::int32_t buttonCount,
                                      char const** buttonTexts) {
  _XUIOBJ* popup = ISCore_GetPopupPage();
  if (!popup) return XUI_E_FAIL;
  // A count of zero or less goes in as 0, because casting -1 to unsigned would ask for 4294967295
  // buttons.
  return XuiShowMessageBoxEx("ISActivityMessageBox", 0, popup, title, text,
                             buttonCount > 0 ? static_cast<std::uint32_t>(buttonCount) : 0, buttonTexts, 0, 1, nullptr,
                             nullptr, nullptr, nullptr);
}

}  // namespace IStage
