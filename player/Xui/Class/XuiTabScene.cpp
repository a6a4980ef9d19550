/*
 * Moves a scene between numbered tabs, counted from 1, by playing the timeline section named after
 * the move. Key presses and the flat functions lead to SwitchTab, which decides whether a move is
 * allowed, starts the animation and records the new tab. The callers that step by one check the
 * ends of the tab row themselves. A separate render hook marks rendering as handled while the
 * scene is not visible.
 */
#include "Xui/Class/XuiTabScene.h"

#include <cmath>
#include <cstdio>

#include "Base/Math/float/FloatHack.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementTimeline.h"

namespace Xui {

namespace {
// Opacity closer to zero than this counts as fully transparent in OnRender.
constexpr float kOpacityEpsilon = 0.000001f;
constexpr std::uint32_t kKeyPrevTab = 3;
constexpr std::uint32_t kKeyNextTab = 4;
}  // namespace

XuiTabScene* XuiTabSceneFromHandle(_XUIOBJ* h) { return XuiTabScene::FromHandle(h); }

XUIElementPropDef const* XuiTabScene::_GetPropDef(unsigned long* count) {
  typedef XuiTabScene T;
  static XUIElementPropDef rows[6] = {
      XuiPropRow<T>("Wrap", kXUIPropValTypeBool, XuiPropOffset(&T::Wrap), XuiDefault_False(), 0, "checkbox bool"),
      XuiPropRow<T>("UserInterrupt", kXUIPropValTypeBool, XuiPropOffset(&T::UserInterrupt), XuiDefault_False(), 0,
                    "checkbox bool"),
      XuiPropRow<T>("VerticalTabs", kXUIPropValTypeBool, XuiPropOffset(&T::VerticalTabs), XuiDefault_False(), 0,
                    "checkbox bool"),
      XuiPropRow<T>("NoAutoHide", kXUIPropValTypeBool, XuiPropOffset(&T::NoAutoHide), XuiDefault_False(), 0,
                    "checkbox bool"),
      XuiPropRow<T>("TabCount", kXUIPropValTypeUint, XuiPropOffset(&T::TabCount), XuiDefault_UnsignedTwo(), 0,
                    "lineedit unsigned"),
      XuiPropRow<T>("DefaultTab", kXUIPropValTypeUint, XuiPropOffset(&T::DefaultTab), XuiDefault_UnsignedOne(), 0,
                    "lineedit unsigned"),
  };
  static bool const prepared = (XuiSortPropDefTable(rows, 6), true);
  (void)prepared;
  if (count) *count = 6;
  return rows;
}

std::int32_t XuiTabScene::OnCreate() {
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  std::int32_t const status = XuiApplyPropDefaults(this, rows, count);
  // The scene data's DefaultTab comes later: the start is the default's tab.
  m_nCurrentTab = DefaultTab;
  // SwitchTab ignores requests while this is 0, so a new scene starts with tabbing on.
  m_bTabbingEnabled = 1;
  // The same OnRender is also called for XM_RENDER in DispatchMessage.
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiTabScene, &XuiTabScene::OnRender>(this);
  XuiSetRenderDelegate(m_hObj, &delegate);
  return status;
}

// The from tab only selects the animation and is not compared with the current tab; to is stored
// without a check against TabCount. An ignored request also returns XUI_S_OK, so callers that need
// to know must read the current tab afterwards.
std::int32_t XuiTabScene::SwitchTab(std::uint32_t from, std::uint32_t to) {
  if (!m_bTabbingEnabled) return XUI_S_OK;
  XUITimeline* timeline = nullptr;
  XuiElementGetTimeline(m_hObj, &timeline);
  // A running transition blocks further moves unless UserInterrupt is set.
  if (timeline && !XUITimeline_IsStopped(timeline) && !UserInterrupt) return XUI_S_OK;
  char start[32];
  char end[40];
  // Moving from 1 to 2 looks for the frames "1To2" and "1To2End". Two ten-digit numbers with "To"
  // take 22 characters, and 25 with "End", so both buffers have room.
  std::snprintf(start, sizeof(start), "%uTo%u", from, to);
  std::snprintf(end, sizeof(end), "%sEnd", start);
  XUINamedFrame const* first = timeline ? XUITimeline_FindNamedFrame(timeline, start) : nullptr;
  XUINamedFrame const* last = timeline ? XUITimeline_FindNamedFrame(timeline, end) : nullptr;
  // Without both frames the tab still changes, just with no animation.
  if (first && last) {
    std::int32_t const a = static_cast<std::int32_t>(first->mTime);
    XuiElementPlayTimeline(m_hObj, a, a, static_cast<std::int32_t>(last->mTime), 0, 0);
  }
  // Recorded when the animation starts, not when it ends, so a move that interrupts it is named
  // from the new tab, such as "2To3".
  m_nCurrentTab = to;
  return XUI_S_OK;
}

// The flag is only ever set here, never cleared, so an earlier level's decision stands. A missing
// element counts as invisible.
std::int32_t XuiTabScene::OnRender(XUIMessageRender*, int& handled) {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!e || !e->Show || !e->m_bShowState || FloatHack::LessThan(std::fabs(e->Opacity), kOpacityEpsilon)) {
    handled = 1;
  }
  return XUI_S_OK;
}

std::int32_t XuiTabScene::DispatchMessage(XuiTabScene* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_KEY_DOWN: {
      // Consumed whatever the key: the scene's own key handling never runs.
      message->bHandled = 1;
      XUIMessageInput const* input = static_cast<XUIMessageInput const*>(message->pvData);
      if (!input) return XUI_S_OK;
      // On the last tab, say 3 of 3, the key is consumed but nothing moves, and the same holds for
      // the other key on tab 1.
      if (input->dwKeyCode == kKeyNextTab && self->m_nCurrentTab < self->TabCount) {
        return self->SwitchTab(self->m_nCurrentTab, self->m_nCurrentTab + 1);
      }
      if (input->dwKeyCode == kKeyPrevTab && self->m_nCurrentTab > 1) {
        return self->SwitchTab(self->m_nCurrentTab, self->m_nCurrentTab - 1);
      }
      return XUI_S_OK;
    }
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui

namespace {
// The return type comes from the refusal value, so passing 0u makes the getters unsigned. The
// callback runs only with a valid scene and needs no null check.
template <class R, class F>
R WithTabScene(_XUIOBJ* h, R refusal, F&& f) {
  Xui::XuiTabScene* t = Xui::XuiTabSceneFromHandle(h);
  return t ? f(t) : refusal;
}
}  // namespace

std::int32_t XuiSwitchTab(_XUIOBJ* h, std::uint32_t from, std::uint32_t to) {
  return WithTabScene(h, XUI_E_INVALID_HANDLE, [&](Xui::XuiTabScene* t) { return t->SwitchTab(from, to); });
}

// Uses the current tab as the start, so the animation matches what is on screen.
std::int32_t XuiTabSceneGoto(_XUIOBJ* h, std::uint32_t tab) {
  return WithTabScene(h, XUI_E_INVALID_HANDLE,
                      [&](Xui::XuiTabScene* t) { return t->SwitchTab(t->m_nCurrentTab, tab); });
}

std::int32_t XuiTabSceneGotoNext(_XUIOBJ* h) {
  return WithTabScene(h, XUI_E_INVALID_HANDLE, [](Xui::XuiTabScene* t) {
    // Already on the last tab is a success without a move.
    return t->m_nCurrentTab < t->TabCount ? t->SwitchTab(t->m_nCurrentTab, t->m_nCurrentTab + 1) : XUI_S_OK;
  });
}

std::int32_t XuiTabSceneGotoPrev(_XUIOBJ* h) {
  return WithTabScene(h, XUI_E_INVALID_HANDLE, [](Xui::XuiTabScene* t) {
    // Tabs are unsigned and start at 1; the test keeps the subtraction from reaching 0.
    return t->m_nCurrentTab >= 2 ? t->SwitchTab(t->m_nCurrentTab, t->m_nCurrentTab - 1) : XUI_S_OK;
  });
}

// 0 means the handle is no tab scene. During a transition this is already the tab being moved to.
std::uint32_t XuiTabSceneGetCurrentTab(_XUIOBJ* h) {
  return WithTabScene(h, 0u, [](Xui::XuiTabScene* t) { return t->m_nCurrentTab; });
}

std::uint32_t XuiTabSceneGetCount(_XUIOBJ* h) {
  return WithTabScene(h, 0u, [](Xui::XuiTabScene* t) { return t->TabCount; });
}

// Reports only the flag; a running transition can still make SwitchTab ignore a request.
std::int32_t XuiTabSceneCanUserTab(_XUIOBJ* h) {
  return WithTabScene(h, 0, [](Xui::XuiTabScene* t) { return t->m_bTabbingEnabled; });
}

std::int32_t XuiTabSceneEnableTabbing(_XUIOBJ* h, std::int32_t enable) {
  return WithTabScene(h, XUI_E_INVALID_HANDLE, [&](Xui::XuiTabScene* t) {
    // The flag is tested in SwitchTab, so switching it off stops the keys and the flat functions
    // alike, while a transition already playing goes on.
    t->m_bTabbingEnabled = enable;
    return XUI_S_OK;
  });
}
