/*
 * Adds touch, enabling, hit-test and focus behaviour to a class registered over XuiButton, and
 * keeps the text in its look in step with its size. DispatchMessage routes messages to the
 * handlers, and those for touch, enabling, hit testing and focus claim theirs through the handled
 * reference. The presenter pointer starts null in OnCreate, is found at XM_INIT_RESOURCES and is
 * looked up again by SetBounder. During static initialisation the file also puts SetBinding into
 * the engine's table of element functions.
 */
#include "IStage/Elements/ISButton.h"

#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISElementSupport.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiRenderDelegate.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISButton::BuiltInClass("ISButton", "XuiButton"));

// The engine's end-of-book helpers bind the buttons through their row.
void SetBinding(_XUIOBJ* obj, int id, int index, int type) {
  ISButton* self = ISButton::FromHandle(obj);
  if (!self) return;
  self->m_binding.mControlId = id;
  self->m_binding.mIndex = index;
  // A type of -1 keeps the control type already stored: id 7, index 2, type -1 changes the id and
  // the index and leaves mControlType alone.
  if (type != -1) self->m_binding.mControlType = type;
}
bool FillRow() {
  GApiElementOps.button.SetBinding = &SetBinding;
  return true;
}
// The constant exists for its initialiser, which runs FillRow during static initialisation; its
// value is not read, hence maybe_unused.
[[maybe_unused]] bool const kRowFilled = FillRow();

_XUIOBJ* VisualOf(_XUIOBJ* h) {
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(h, &visual) < 0) return nullptr;
  return visual;
}

}  // namespace

std::int32_t ISButton::OnCreate() {
  // The base classes draw; the delegate only marks the level.
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISButton, &ISButton::OnRender>(this);
  XuiSetRenderDelegate(m_hObj, &d);
  m_pTextPresenter = nullptr;
  return XUI_S_OK;
}

// Leaves handled as it came, so that the base's drawing still goes ahead.
std::int32_t ISButton::OnRender(XUIMessageRender*, int&) { return XUI_S_OK; }

Xui::XuiTextPresenter* ISButton::FindViusalTextHandle() {
  _XUIOBJ* visual = VisualOf(m_hObj);
  _XUIOBJ* child = nullptr;
  if (visual) XuiElementGetFirstChild(visual, &child);
  while (child) {
    if (Xui::XuiTextPresenter* presenter = Xui::XuiTextPresenter::FromHandle(child)) return presenter;
    _XUIOBJ* next = nullptr;
    XuiElementGetNext(child, &next);
    child = next;
  }
  return nullptr;
}

// Set m_sText before calling: this is where the text is handed to the presenter. The presenter is
// looked up afresh, not taken from the stored pointer.
void ISButton::SetBounder(float width, float height) {
  XuiElementSetBounds(m_hObj, width, height);
  m_pTextPresenter = FindViusalTextHandle();
  if (!m_pTextPresenter) return;
  XuiElementSetBounds(m_pTextPresenter->m_hObj, width, height);
  m_pTextPresenter->SetText(m_sText.c_str());
}

// The touch is claimed before the enabled test, so a disabled button swallows it without sending a
// press.
std::int32_t ISButton::OnMouseDown(std::int32_t& handled) {
  handled = 1;
  if (!XuiControlIsEnabled(XuiGetOuter(m_hObj))) return XUI_S_OK;
  return Xui::XuiSendPress(XuiGetOuter(m_hObj), XM_PRESS);
}

// A null pointer counts as disabled, and a nonzero value is stored as 1.
std::int32_t ISButton::OnSetEnableState(std::int32_t const* enabled, std::int32_t& handled) {
  handled = 1;
  if (Xui::XuiControl* control = Xui::XuiControlFromHandle(m_hObj)) control->Enabled = enabled && *enabled ? 1 : 0;
  return XUI_S_OK;
}

std::int32_t ISButton::OnHittest(XUIMessageHittest* hit, std::int32_t& handled) {
  handled = 1;
  return ISHitTestBox(m_hObj, hit);
}

std::int32_t ISButton::OnFocus(_XUIOBJ* other, bool gaining, std::int32_t& handled) {
  handled = 1;
  _XUIOBJ* outer = XuiGetOuter(m_hObj);
  // The focus look plays only on a button that is shown and enabled, but the notification below
  // goes out in either case.
  if (XuiElementIsShown(outer) && XuiControlIsEnabled(outer))
    XuiControlPlayStandardVisualOnFocusChanging(outer, gaining ? 1 : 0);
  return Xui::XuiBubbleNotify(outer, gaining ? XUI_NOTIFY_SET_FOCUS : XUI_NOTIFY_KILL_FOCUS, m_hObj, &other, 4);
}

std::int32_t ISButton::DispatchMessage(ISButton* self, XUIMessage* message) {
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_MOUSE_DOWN:
      return self->OnMouseDown(handled);
    case XM_SET_ENABLE_STATE:
      return self->OnSetEnableState(static_cast<std::int32_t const*>(message->pvData), handled);
    case XM_HITTEST:
      return self->OnHittest(static_cast<XUIMessageHittest*>(message->pvData), handled);
    case XM_SET_FOCUS:
    case XM_KILL_FOCUS: {
      auto const* focus = static_cast<XUIMessageFocus const*>(message->pvData);
      return self->OnFocus(focus ? focus->hOther : nullptr, message->dwMessage == XM_SET_FOCUS, handled);
    }
    case XM_REBIND_MONITOR_OBJECT:
      handled = 1;
      return self->BindMonitorControl();
    case XM_INIT_RESOURCES:
      self->m_pTextPresenter = self->FindViusalTextHandle();
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
