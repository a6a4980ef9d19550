/*
 * Plays a named visual range on a control, either when its resources load or when the name
 * property is set. Both routes end in PlayNamedRange, which does nothing until there is a handle
 * and a name. Timeline messages keep the playing flag, and the name setter reads it to avoid
 * restarting a range that is still running.
 */
#include "IStage/Elements/ISAnimation.h"

#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISSendToBaseLevel.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"

namespace IStage {

namespace {
// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISAnimation::BuiltInClass("ISAnimation", "XuiControl"));
}  // namespace

XUIElementPropDef const* ISAnimation::_GetPropDef(unsigned long* count) {
  typedef ISAnimation S;
  static XUIElementPropDef rows[2] = {
      XuiPropRow<S>("AnimationName", kXUIPropValTypeString, Xui::XuiPropOffset(&S::m_sAnimationName),
                    XuiDefault_EmptyString(), kXUIPropDefFlagLibraryString, "textedit string"),
      XuiPropRow<S>("Loop", kXUIPropValTypeBool, Xui::XuiPropOffset(&S::m_bLoop), XuiDefault_True(), 0,
                    "checkbox bool"),
  };
  // This runs once, on the first call. The accessors must be set before the sort, since indexes 0
  // and 1 stand for these two rows only until the table is reordered.
  static bool const prepared = [] {
    rows[0].mGetter = &ISAnimation_GetAnimationName;
    rows[0].mSetter = &ISAnimation_SetAnimationName;
    Xui::XuiSortPropDefTable(rows, 2);
    return true;
  }();
  (void)prepared;
  if (count) *count = 2;
  return rows;
}

std::int32_t ISAnimation::OnCreate() {
  m_bPlaying = 0;
  m_bLoop = 1;
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  // The defaults from the table are applied last, so for the listed properties they decide over
  // the values assigned above.
  return Xui::XuiApplyPropDefaults(this, rows, count);
}

std::int32_t ISAnimation_GetAnimationName(std::uint32_t, void* instance, XUIElementPropVal* out) {
  XUIElementPropVal_SetString(out, static_cast<ISAnimation*>(instance)->m_sAnimationName.c_str());
  return XUI_S_OK;
}

std::int32_t ISAnimation_SetAnimationName(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (!value || value->mType != kXUIPropValTypeString) return XUI_E_PROPERTY_TYPE;
  ISAnimation* self = static_cast<ISAnimation*>(instance);
  // A null string counts as an empty name. It is stored, but PlayNamedRange then returns early, so
  // clearing the name starts nothing new and does not stop a running range here.
  char const* text = value->mString ? value->mString : "";
  // The range already running goes on; after its end the same name plays it again.
  if (self->m_sAnimationName == text && self->m_bPlaying) return XUI_S_OK;
  self->m_sAnimationName = text;
  self->PlayNamedRange();
  return XUI_S_OK;
}

void ISAnimation::PlayNamedRange() {
  if (!m_hObj || m_sAnimationName.empty()) return;
  char const* name = m_sAnimationName.c_str();
  // The loop flag is read at this moment, so changing it takes effect with the next play.
  XuiControlPlayVisualRangeEx(m_hObj, name, name, nullptr, m_bLoop);
}

std::int32_t ISAnimation::OnInitResources(std::int32_t& handled) {
  handled = 1;
  // The base level gets the message first, as the range can only play on a loaded visual; a
  // failure there is returned without playing.
  std::int32_t const status = ISSendToBaseLevel(m_hObj, XM_INIT_RESOURCES);
  if (status < 0) return status;
  if (!m_sAnimationName.empty()) PlayNamedRange();
  return status;
}

std::int32_t ISAnimation::DispatchMessage(ISAnimation* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_TIMELINE_START:
      self->m_bPlaying = 1;
      return XUI_S_OK;
    case XM_TIMELINE_END:
      self->m_bPlaying = 0;
      return XUI_S_OK;
    case XM_INIT:
      return XUI_S_OK;
    case XM_WANT_FOCUS:
      message->bHandled = 1;
      if (data) static_cast<XUIMessageEnableState*>(data)->bEnabled = 0;
      return XUI_S_OK;
    case XM_PLAY_VISUAL:
      // Claimed without playing anything, so a state change cannot replace the named range.
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_INIT_RESOURCES:
      return self->OnInitResources(message->bHandled);
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
