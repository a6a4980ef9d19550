/*
 * Connects the root of a control's visual to the control that owns it. Drawing is passed to the
 * underlying element, while hit tests, timeline events and prefix requests go through m_hOwner,
 * because the control is not reached through the parent chain. XM_INIT clears that handle, so an
 * owner has to be set after it. Without an owner, hit tests and prefix requests fail, but timeline
 * messages still succeed.
 */
#include "Xui/Class/XuiVisual.h"

#include "Base/tStringID.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace Xui {

namespace {
typedef tStringID<char, 1, 512> XuiName;
}  // namespace

XuiVisual::XuiVisual() : m_basePath(XuiName::s_EmptyString) {}

// Finds the level of h that belongs to the visual class and returns its instance. The result is
// null when there is no such level or its handle does not resolve.
XuiVisual* XuiVisualFromHandle(_XUIOBJ* h) {
  _XUIOBJ* level = XuiDynamicCast(h, XuiVisual::s_hClass);
  void* instance = nullptr;
  if (!level || XuiObjectFromHandle(level, &instance) < 0) return nullptr;
  return static_cast<XuiVisual*>(instance);
}

std::int32_t XuiVisual::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiVisual, &XuiVisual::OnRender>(this).QuadsOnly().Tracked();
  return XuiSetRenderDelegate(m_hObj, &delegate);
}

// Drawn like an element; the control has already brought its transform up to
// date with its own world matrix as override.
std::int32_t XuiVisual::OnRender(XUIMessageRender* render, int& handled) {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!e) return XUI_S_OK;
  return e->OnRender(render, handled);
}

// A hit needs the point inside the visual's box and also a child that reports one; the box alone
// is not enough. On the failing returns bHit is left untouched.
std::int32_t XuiVisual::OnHittest(XUIMessageHittest* hit) {
  if (!m_hOwner) return XUI_E_FAIL;
  if (!hit) return XUI_S_OK;
  XuiElement* control = XuiElementFromHandle(m_hOwner);
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!control || !e) return XUI_E_FAIL;
  // The control's matrix must be current first, because the next call uses it in place of a parent
  // transform for the visual.
  control->UpdateXForm();
  e->UpdateXForm(nullptr, &control->m_matFullXForm, true);
  float const point[2] = {hit->x, hit->y};
  float local[2];
  XuiElement_GetLocalHotPoint(e, point, local);
  hit->bHit = 0;
  // The edges belong to the box: with a width of 100, x = 100 is inside and 100.5 is not.
  if (local[0] < 0 || local[0] > e->Width || local[1] < 0 || local[1] > e->Height) return XUI_S_OK;
  // Children are asked from last to first, and the first hit ends the search. Each gets the
  // original point rather than the local one, with its own probe so that its answer stays separate
  // from the caller's.
  for (XuiElement* c = e->m_pLastChild; c; c = c->m_pPrev) {
    XUIMessage message;
    XUIMessageHittest probe;
    XuiMessageHittest(&message, &probe, hit->x, hit->y);
    if (XuiSendMessage(XuiGetOuter(c->m_hObj), &message) >= 0 && probe.bHit) {
      hit->bHit = 1;
      break;
    }
  }
  return XUI_S_OK;
}

std::int32_t XuiVisual::OnTimelineEnd(_XUIOBJ* owner) {
  // The subtree comes to rest as an element's does, then the control hears.
  if (XuiElement* e = XuiElementFromHandle(m_hObj)) XuiElementOnTimelineEnd(e);
  if (!m_hOwner) return XUI_S_OK;
  // The handle that arrived with the message is passed on unchanged, so the control learns whose
  // timeline ended.
  return XuiSendHandleMessage(m_hOwner, XM_TIMELINE_END, owner);
}

// The output is null on each failing path, and an answer without a prefix counts as a failure too.
// The request starts at the owner, since bubbling from the visual would not pass through the
// control.
std::int32_t XuiVisual::OnGetVisualPrefix(char const** prefix) {
  *prefix = nullptr;
  if (!m_hOwner) return XUI_E_FAIL;
  XUIMessage message;
  XUIMessageGetSetVisualPrefix payload;
  XuiMessageVisualPrefix(&message, &payload);
  std::int32_t const status = XuiBubbleMessage(m_hOwner, &message);
  if (status < 0 || !payload.szPrefix) return XUI_E_FAIL;
  *prefix = payload.szPrefix;
  return XUI_S_OK;
}

std::int32_t XuiVisual::DispatchMessage(XuiVisual* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(data), message->bHandled);
    case XM_HITTEST:
      message->bHandled = 1;
      return self->OnHittest(static_cast<XUIMessageHittest*>(data));
    case XM_TIMELINE_END:
      message->bHandled = 1;
      // The payload is a pointer to a handle, not the handle itself; a missing payload is passed
      // on as a null handle.
      return self->OnTimelineEnd(data ? *static_cast<_XUIOBJ**>(data) : nullptr);
    case XM_INIT:
      self->m_hOwner = nullptr;
      return XUI_S_OK;
    case XM_TIMELINE_START:
      message->bHandled = 1;
      if (!self->m_hOwner) return XUI_S_OK;
      return XuiSendHandleMessage(self->m_hOwner, XM_TIMELINE_START, data ? *static_cast<_XUIOBJ**>(data) : nullptr);
    case XM_GET_BASE_PATH:
      message->bHandled = 1;
      if (data) {
        static_cast<XUIMessageGetBasePath*>(data)->szPath = self->m_basePath ? self->m_basePath : XuiName::s_NullString;
      }
      return XUI_S_OK;
    case XM_SET_BASE_PATH:
      message->bHandled = 1;
      // Keeps the pointer returned by AddString instead of the sender's, since m_basePath is a
      // bare pointer that outlives this message.
      if (data) self->m_basePath = XuiName::AddString(static_cast<XUIMessageGetBasePath*>(data)->szPath);
      return XUI_S_OK;
    case XM_GET_VISUAL_PREFIX: {
      message->bHandled = 1;
      char const* prefix = nullptr;
      std::int32_t const status = self->OnGetVisualPrefix(&prefix);
      // Written on failure as well, so the sender finds null there and not an old prefix.
      if (data) static_cast<XUIMessageGetSetVisualPrefix*>(data)->szPrefix = prefix;
      return status;
    }
    case XM_INIT_RESOURCES: {
      message->bHandled = 1;
      XuiElement* e = XuiElementFromHandle(self->m_hObj);
      for (XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
        // A new message for each child keeps a bHandled set by one from reaching the next. The
        // first failing child ends the loop, and its later siblings are not told.
        XUIMessage broadcast;
        XuiMessage(&broadcast, XM_INIT_RESOURCES);
        std::int32_t const status = XuiBroadcastMessage(XuiGetOuter(c->m_hObj), &broadcast);
        if (status < 0) return status;
      }
      return XUI_S_OK;
    }
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
