/*
 * Finds the element under the pointer by walking the element tree from a given root. Callers go
 * through XuiPointerPick and XuiPointerTransform, which forward to a replaceable pair of functions
 * shared by the whole program. The walk itself is XuiPickObjectThrough: it drops a subtree as soon
 * as its root fails a test, tries the children next, and offers the element itself last.
 */
#include "Xui/XuiPointerPick.h"

#include <cmath>

#include "Base/Math/float/ttyper.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace Xui {

namespace {

struct PointerHooks {
  XuiPointerPickFunc mPick = &XuiPickObjectPlain;
  XuiPointerTransformFunc mTransform = &XuiTransformMousePositionPlain;
};

// Built on first use, so the hooks already hold the plain functions whenever the first call comes.
PointerHooks& Hooks() {
  static PointerHooks hooks;
  return hooks;
}

// One BOOL answer of h, 0 when the send fails.
std::int32_t AskFlag(_XUIOBJ* h, std::uint32_t id) {
  XUIMessage message;
  XUIMessageEnableState answer;
  XuiMessageEnableState(&message, &answer, id, 0);
  if (XuiSendMessage(h, &message) < 0) return 0;
  return answer.bEnabled;
}

bool IsA(_XUIOBJ* h, char const* name) {
  _XUICLASS* cls = XuiFindClass(name);
  return cls && XuiIsInstanceOf(h, cls);
}

}  // namespace

void XuiSetPointerPick(XuiPointerPickFunc pick, XuiPointerTransformFunc transform) {
  // A null puts the plain function back, so the hooks can be called without a check.
  Hooks().mPick = pick ? pick : &XuiPickObjectPlain;
  Hooks().mTransform = transform ? transform : &XuiTransformMousePositionPlain;
}

_XUIOBJ* XuiPointerPick(XuiPoint const& point, _XUIOBJ* root, _XUICLASS* cls, XuiPoint* out) {
  return Hooks().mPick(point, root, cls, out);
}

std::int32_t XuiPointerTransform(XuiPoint& point, _XUIOBJ* element) { return Hooks().mTransform(point, element); }

_XUIOBJ* XuiPickObjectThrough(XuiPoint const& point, _XUIOBJ* root, _XUICLASS* cls, XuiPoint* out,
                              XuiPickLocalPointFunc local) {
  _XUIOBJ* const outer = XuiGetOuter(root);
  XuiElement* e = XuiElementFromHandle(outer);
  if (!e) return nullptr;
  if (!AskFlag(outer, XM_GET_SHOW_STATE)) return nullptr;
  if (XuiScene const* scene = XuiSceneFromHandle(outer)) {
    if (scene->m_bInTransition) return nullptr;
    // A scene that does not answer counts as enabled.
    XUIMessage message;
    XUIMessageEnableState enabled;
    XuiMessageEnableState(&message, &enabled, XM_GET_ENABLE_STATE, 1);
    if (XuiSendMessage(outer, &message) < 0 || !enabled.bEnabled) return nullptr;
  }
  // The converted point is handed on to the children, so each level converts from its parent's
  // space to its own.
  XuiPoint const p = local ? local(point, outer) : point;
  XUIMessage message;
  XUIMessageHittest hit;
  XuiMessageHittest(&message, &hit, p.x, p.y);
  XuiSendMessage(outer, &message);
  // A miss ends the whole branch: a child reaching outside its parent's hit area is not found
  // there.
  if (!hit.bHit) return nullptr;
  // Canvases, groups and scenes pass whatever class is asked for, so that the search can reach the
  // controls inside them.
  bool const passes = (cls && XuiIsInstanceOf(outer, cls)) || IsA(outer, "XuiCanvas") || IsA(outer, "XuiGroup") ||
                      IsA(outer, "XuiScene");
  if (!passes) return nullptr;
  if (std::fabs(e->Opacity) < ttyper<float>::Epsilon) return nullptr;
  // Goes from the last child to the first, so where two siblings overlap the later one wins.
  for (XuiElement* c = e->m_pLastChild; c; c = c->m_pPrev) {
    if (_XUIOBJ* found = XuiPickObjectThrough(p, c->m_hObj, cls, out, local)) return found;
  }
  if (!AskFlag(outer, XM_WANT_FOCUS)) return nullptr;
  // The point is in the space of the element found; when nothing is found, out keeps its old
  // value.
  if (out) *out = p;
  return outer;
}

_XUIOBJ* XuiPickObjectPlain(XuiPoint const& point, _XUIOBJ* root, _XUICLASS* cls, XuiPoint* out) {
  return XuiPickObjectThrough(point, root, cls, out, nullptr);
}

std::int32_t XuiTransformMousePositionPlain(XuiPoint&, _XUIOBJ*) { return XUI_S_OK; }

}  // namespace Xui
