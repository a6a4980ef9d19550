/*
 * Lets callers that hold object handles read and change elements, walk and search their tree, cull
 * them and pick them by point. Most calls resolve the handle to its element and work on its
 * members directly, while show state, bounds, rendering and hit tests go out as messages so that
 * the object's own class can answer. Code here that writes drawn fields or sibling order calls
 * StillScene::Mark first. The installer at the end supplies the built-in classes and a table of
 * accessor functions, through which the core reaches elements by handle.
 */
#include "Xui/XuiElementFunctions.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "Base/Math/float/ttyper.h"
#include "Base/StillScene.h"
#include "Xui/Class/XuiBackButton.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiCheckbox.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiDragableContainer.h"
#include "Xui/Class/XuiDragableItem.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiGroup.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiImage.h"
#include "Xui/Class/XuiImagePresenter.h"
#include "Xui/Class/XuiLabel.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Class/XuiNavButton.h"
#include "Xui/Class/XuiRadioButton.h"
#include "Xui/Class/XuiRadioGroup.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiSlider.h"
#include "Xui/Class/XuiSound.h"
#include "Xui/Class/XuiSoundXAudio.h"
#include "Xui/Class/XuiTabScene.h"
#include "Xui/Class/XuiText.h"
#include "Xui/Class/XuiTextPresenter.h"
#include "Xui/Class/XuiVisual.h"
#include "Xui/Core/XuiBuiltInClasses.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiElementTree.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiRender.h"

using Xui::XuiElement;
using Xui::XuiElementFromHandle;

namespace {

_XUIOBJ* HandleOf(XuiElement const* e) { return e ? e->m_hObj : nullptr; }

// Runs f on h's element, or answers 0x8030000a.
template <class F>
std::int32_t WithElement(_XUIOBJ* h, F&& f) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  return f(e);
}

// Shared by the five link getters, which differ in the member pointer they pass. A missing
// relative is a success with a null result: the last child's next gives XUI_S_OK and null. The
// output is cleared before the handle is checked, so a bad handle leaves null there as well.
std::int32_t Related(_XUIOBJ* h, _XUIOBJ** out, XuiElement* XuiElement::*link) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  return WithElement(h, [&](XuiElement* e) {
    *out = HandleOf(e->*link);
    return XUI_S_OK;
  });
}

template <std::size_t N>
std::int32_t CopyOut(_XUIOBJ* h, float* out, float (XuiElement::*field)[N]) {
  // N is deduced from the field's declared size, so the caller's buffer must hold at least as many
  // floats as the field does.
  if (!out) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) {
    std::memcpy(out, e->*field, sizeof(float) * N);
    return XUI_S_OK;
  });
}

_XUIOBJ* CastOrNull(_XUIOBJ* found, _XUICLASS* cls) { return found ? XuiDynamicCast(found, cls) : nullptr; }

// Searches depth first, testing each child before going below it. The ended flag is what stops the
// callers up the recursion: a null result alone could mean either nothing found in this branch or
// a search that is over.
_XUIOBJ* FindAllBelow(XuiElement const* e, char const* id, _XUICLASS* cls, bool& ended) {
  for (XuiElement const* c = e->m_pFirstChild; c && !ended; c = c->m_pNext) {
    if (id) {
      if (std::strcmp(c->Id, id) == 0) {
        ended = true;
        // The first element with the right id settles the search even when its class is wrong; the
        // answer is then null and a later element with the same id is not considered.
        return (!cls || XuiIsInstanceOf(c->m_hObj, cls)) ? c->m_hObj : nullptr;
      }
    } else if (XuiIsInstanceOf(c->m_hObj, cls)) {
      ended = true;
      return c->m_hObj;
    }
    _XUIOBJ* found = FindAllBelow(c, id, cls, ended);
    if (ended) return found;
  }
  return nullptr;
}

// Centre and half extents of a box mapped by the upper-left 2x2 and the
// translation row of a row-vector matrix.
void MapBox(float const m[16], float& cx, float& cy, float& hx, float& hy) {
  float const x = cx * m[0] + cy * m[4] + m[12];
  float const y = cx * m[1] + cy * m[5] + m[13];
  // Absolute values give the upright box around the turned one. For a quarter turn with m[0] = 0,
  // m[1] = 1, m[4] = -1 and m[5] = 0, half extents of 10 by 5 become 5 by 10.
  float const ex = hx * std::fabs(m[0]) + hy * std::fabs(m[4]);
  float const ey = hx * std::fabs(m[1]) + hy * std::fabs(m[5]);
  // Written back after all four results exist, since each pair is computed from the old values.
  cx = x;
  cy = y;
  hx = ex;
  hy = ey;
}

// The tree's walk entries: one link of the element behind a handle.
template <XuiElement* XuiElement::*Link>
_XUIOBJ* TreeLink(_XUIOBJ* h) {
  // The link is a template argument, so each instance is a plain function whose address can be
  // stored in the element tree's table.
  XuiElement* e = XuiElementFromHandle(h);
  return e ? HandleOf(e->*Link) : nullptr;
}
char const* TreeId(_XUIOBJ* h) {
  XuiElement* e = XuiElementFromHandle(h);
  return e ? e->Id : nullptr;
}

}  // namespace

std::int32_t XuiElementGetParent(_XUIOBJ* h, _XUIOBJ** out) { return Related(h, out, &XuiElement::m_pParent); }
std::int32_t XuiElementGetFirstChild(_XUIOBJ* h, _XUIOBJ** out) { return Related(h, out, &XuiElement::m_pFirstChild); }
std::int32_t XuiElementGetLastChild(_XUIOBJ* h, _XUIOBJ** out) { return Related(h, out, &XuiElement::m_pLastChild); }
std::int32_t XuiElementGetNext(_XUIOBJ* h, _XUIOBJ** out) { return Related(h, out, &XuiElement::m_pNext); }
std::int32_t XuiElementGetPrev(_XUIOBJ* h, _XUIOBJ** out) { return Related(h, out, &XuiElement::m_pPrev); }

std::int32_t XuiElementGetChildById(_XUIOBJ* h, char const* id, _XUIOBJ** out) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  return WithElement(h, [&](XuiElement* e) {
    _XUIOBJ* found = e->ChildById(id);
    // Unlike an absent relative in the link getters, an unknown id is reported as a failure.
    if (!found) return XUI_E_CHILD_NOT_FOUND;
    *out = XuiGetOuter(found);
    return XUI_S_OK;
  });
}

std::int32_t XuiElementGetXForm(_XUIOBJ* h, float m[16]) {
  if (!m) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) {
    std::memcpy(m, e->m_matXForm.data(), sizeof(float) * 16);
    return XUI_S_OK;
  });
}

std::int32_t XuiElementGetFullXForm(_XUIOBJ* h, float m[16]) {
  if (!m) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) {
    // Copies the matrix as last computed. Nothing is refreshed here, in contrast to
    // XuiElementGetDerivedPosition, which calls UpdateXForm before reading.
    std::memcpy(m, e->m_matFullXForm.data(), sizeof(float) * 16);
    return XUI_S_OK;
  });
}

std::int32_t XuiElementGetDerivedPosition(_XUIOBJ* h, float v[3]) {
  if (!v) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) {
    e->UpdateXForm();
    // Row 3 holds the translation, as vectors are rows here and multiply from the left.
    for (int i = 0; i < 3; ++i) v[i] = e->m_matFullXForm(3, i);
    return XUI_S_OK;
  });
}

std::int32_t XuiElementGetPosition(_XUIOBJ* h, float v[3]) { return CopyOut(h, v, &XuiElement::Position); }
std::int32_t XuiElementGetScale(_XUIOBJ* h, float v[3]) { return CopyOut(h, v, &XuiElement::Scale); }
std::int32_t XuiElementGetPivot(_XUIOBJ* h, float v[3]) { return CopyOut(h, v, &XuiElement::Pivot); }
std::int32_t XuiElementGetRotation(_XUIOBJ* h, float q[4]) { return CopyOut(h, q, &XuiElement::Rotation); }

std::int32_t XuiElementSetPosition(_XUIOBJ* h, float const v[3]) {
  if (!v) return XUI_E_POINTER;
  // The comma operator drops whatever the setter gives back, so a valid handle always reports
  // success; the setters below follow the same pattern.
  return WithElement(h, [&](XuiElement* e) { return e->SetPosition(v), XUI_S_OK; });
}
std::int32_t XuiElementSetScale(_XUIOBJ* h, float const v[3]) {
  if (!v) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) { return e->SetScale(v), XUI_S_OK; });
}
std::int32_t XuiElementSetPivot(_XUIOBJ* h, float const v[3]) {
  if (!v) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) { return e->SetPivot(v), XUI_S_OK; });
}
std::int32_t XuiElementSetRotation(_XUIOBJ* h, float const q[4]) {
  if (!q) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) { return e->SetRotation(q), XUI_S_OK; });
}

// Writes the fields directly, whereas XuiElementGetBounds asks by message, so a class that answers
// the message itself may report another size.
std::int32_t XuiElementSetBounds(_XUIOBJ* h, float width, float height) {
  return WithElement(h, [&](XuiElement* e) {
    StillScene::Mark();
    e->Width = width;
    e->Height = height;
    return XUI_S_OK;
  });
}

std::int32_t XuiElementGetOpacity(_XUIOBJ* h, float* out) {
  if (!out) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) { return *out = e->Opacity, XUI_S_OK; });
}
std::int32_t XuiElementSetOpacity(_XUIOBJ* h, float opacity) {
  return WithElement(h, [&](XuiElement* e) { return StillScene::Mark(), e->Opacity = opacity, XUI_S_OK; });
}
std::int32_t XuiElementGetId(_XUIOBJ* h, char const** out) {
  if (!out) return XUI_E_POINTER;
  // Hands out the element's own text, not a copy, so the caller must not free it.
  return WithElement(h, [&](XuiElement* e) { return *out = e->Id, XUI_S_OK; });
}
std::int32_t XuiElementSetUserData(_XUIOBJ* h, std::uint32_t data) {
  return WithElement(h, [&](XuiElement* e) { return e->m_dwUserData = data, XUI_S_OK; });
}
std::int32_t XuiElementGetUserData(_XUIOBJ* h, std::uint32_t* out) {
  if (!out) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) { return *out = e->m_dwUserData, XUI_S_OK; });
}
std::int32_t XuiElementGetAnchor(_XUIOBJ* h, std::uint32_t* out) {
  if (!out) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) { return *out = e->Anchor, XUI_S_OK; });
}
std::int32_t XuiElementSetBlendMode(_XUIOBJ* h, std::uint32_t mode) {
  return WithElement(h, [&](XuiElement* e) { return StillScene::Mark(), e->BlendMode = mode, XUI_S_OK; });
}
std::int32_t XuiElementGetBlendMode(_XUIOBJ* h, std::uint32_t* out) {
  if (!out) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) { return *out = e->BlendMode, XUI_S_OK; });
}
std::int32_t XuiElementSetColorWriteFlags(_XUIOBJ* h, std::uint32_t flags) {
  return WithElement(h, [&](XuiElement* e) { return StillScene::Mark(), e->ColorWriteFlags = flags, XUI_S_OK; });
}
std::int32_t XuiElementGetColorWriteFlags(_XUIOBJ* h, std::uint32_t* out) {
  if (!out) return XUI_E_POINTER;
  return WithElement(h, [&](XuiElement* e) { return *out = e->ColorWriteFlags, XUI_S_OK; });
}

namespace {
// Overwrites the flag of every descendant and keeps no earlier value: a child that was disabled on
// its own comes back enabled once its parent is disabled and enabled again.
void EnableInputBelow(XuiElement* e, std::int32_t enable) {
  e->m_bInputEnabled = enable;
  for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) EnableInputBelow(c, enable);
}
}  // namespace

std::int32_t XuiElementEnableInput(_XUIOBJ* h, std::int32_t enable) {
  return WithElement(h, [&](XuiElement* e) { return EnableInputBelow(e, enable), XUI_S_OK; });
}

std::int32_t XuiElementInputEnabled(_XUIOBJ* h) {
  XuiElement* e = XuiElementFromHandle(h);
  return e ? e->m_bInputEnabled : 0;
}

std::int32_t XuiElementAddChild(_XUIOBJ* parent, _XUIOBJ* child) {
  return Xui::XuiElementAddChildNotify(parent, child, true);
}

std::int32_t XuiElementInsertChild(_XUIOBJ* parent, _XUIOBJ* child, _XUIOBJ* prev, _XUIOBJ* next) {
  return WithElement(parent, [&](XuiElement* p) {
    XuiElement* before = XuiElementFromHandle(prev);
    XuiElement* after = XuiElementFromHandle(next);
    // A neighbour that is not a child of this parent is dropped to null before InsertChild sees
    // it, so the new child is never linked to an element of another list.
    if (before && before->m_pParent != p) before = nullptr;
    if (after && after->m_pParent != p) after = nullptr;
    return p->InsertChild(XuiElementFromHandle(child), before, after, true);
  });
}

std::int32_t XuiElementUnlink(_XUIOBJ* h) {
  return WithElement(h, [&](XuiElement* e) { return e->Unlink(true); });
}

std::int32_t XuiElementRenderChildren(_XUIOBJ* h, XUIMessageRender* payload) {
  return WithElement(h, [&](XuiElement* e) {
    for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) {
      XUIMessageRender local;
      // A caller's payload is shared by all children, so a change one handler makes to it is seen
      // by the next child; without one, each child gets a fresh payload.
      XUIMessageRender* sent = payload ? payload : &local;
      XUIMessage message;
      XuiMessage(&message, XM_RENDER);
      _XuiMessageExtra(&message, sent, 20);
      std::int32_t status = XuiSendMessage(c->m_hObj, &message);
      // The first failure ends the loop, and the siblings after it are not sent the message.
      if (status < 0) return status;
    }
    return XUI_S_OK;
  });
}

std::int32_t XuiElementBeginRender(_XUIOBJ*) { return XUI_S_OK; }
std::int32_t XuiElementEndRender(_XUIOBJ*) { return XUI_S_OK; }
std::int32_t XuiElementDiscardResources(_XUIOBJ*, std::uint32_t) { return XUI_E_FAIL; }
std::int32_t XuiElementTreeDelayedInitialization(_XUIOBJ*) { return XUI_E_FAIL; }
void XuiLockTree(std::int32_t) {}
std::int32_t XuiIsTreeLocked() { return 1; }

// Joins the ids from the root down, for example "Scene/Panel/Button". The text lives in one static
// string, so the pointer is good until the next call and a caller that needs it longer must copy
// it. A bad handle gives an empty string.
char const* XuiElementGetAbsPath(_XUIOBJ* h) {
  static std::string path;
  path.clear();
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return path.c_str();
  path = e->Id;
  for (XuiElement* a = e->m_pParent; a; a = a->m_pParent) path = std::string(a->Id) + "/" + path;
  return path.c_str();
}

std::int32_t XuiElementIsShown(_XUIOBJ* h) {
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_GET_SHOW_STATE, 0);
  // A failed send and a message nobody handled both count as hidden.
  if (XuiSendMessage(h, &message) < 0 || !message.bHandled) return 0;
  return state.bShow;
}

std::int32_t XuiElementSetShow(_XUIOBJ* h, std::int32_t show) {
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_SET_SHOW_STATE, show);
  return XuiSendMessage(h, &message);
}

std::int32_t XuiElementGetBounds(_XUIOBJ* h, float* width, float* height) {
  XUIMessage message;
  XUIMessageGetBounds bounds;
  XuiMessageGetBounds(&message, &bounds);
  std::int32_t status = XuiSendMessage(h, &message);
  if (status < 0) return status;
  // A status that is not negative does not prove an answer: unless the message was marked handled,
  // the size in the payload came from no one. Either output pointer may be null, and both targets
  // stay untouched on failure.
  if (!message.bHandled) return XUI_E_NOT_ANSWERED;
  if (width) *width = bounds.cx;
  if (height) *height = bounds.cy;
  return XUI_S_OK;
}

// An element is visible when it and all its ancestors are shown, at the cost of one message for
// each level of the tree. A null handle counts as visible, and an object with no element behind it
// answers for itself alone.
std::int32_t XuiElementIsVisible(_XUIOBJ* h) {
  if (!h) return 1;
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XuiElementIsShown(h);
  for (; e; e = e->m_pParent) {
    // Sent to the outer handle so that the whole object, not just its element level, can answer.
    if (!XuiElementIsShown(XuiGetOuter(e->m_hObj))) return 0;
  }
  return 1;
}

namespace Xui {

std::int32_t XuiElementAddChildNotify(_XUIOBJ* parent, _XUIOBJ* child, bool notify) {
  // An unresolved parent is reported as a bad handle; the status otherwise comes from AddChildEnd.
  return WithElement(parent, [&](XuiElement* p) { return p->AddChildEnd(XuiElementFromHandle(child), notify); });
}

std::int32_t XuiElementAttachToParent(_XUIOBJ* child, _XUIOBJ* parent) {
  return WithElement(child, [&](XuiElement* c) { return c->AttachToParent(XuiElementFromHandle(parent)), XUI_S_OK; });
}

// Answers 1 or 0, not a status code. The two must be different children of the same parent;
// otherwise nothing is changed.
std::int32_t XuiSwapOrder(XuiElement* a, XuiElement* b) {
  if (!a || !b || a == b || a->m_pParent != b->m_pParent || !a->m_pParent) return 0;
  XuiElement* parent = a->m_pParent;
  // Swapping the entries of a flat copy keeps adjacent and distant pairs alike.
  std::vector<XuiElement*> order;
  for (XuiElement* c = parent->m_pFirstChild; c; c = c->m_pNext) order.push_back(c);
  auto ia = std::find(order.begin(), order.end(), a);
  auto ib = std::find(order.begin(), order.end(), b);
  // Stops before any link is touched if either element is absent from its parent's list.
  if (ia == order.end() || ib == order.end()) return 0;
  StillScene::Mark();
  std::iter_swap(ia, ib);
  // Relinks the whole list from the array: swapping A and C in A B C D gives C B A D, so C loses
  // its previous link and A is now followed by D.
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i]->m_pPrev = i ? order[i - 1] : nullptr;
    order[i]->m_pNext = i + 1 < order.size() ? order[i + 1] : nullptr;
  }
  parent->m_pFirstChild = order.front();
  parent->m_pLastChild = order.back();
  return 1;
}

_XUIOBJ* XuiFindChild(_XUIOBJ* h, char const* id, _XUICLASS* cls) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return nullptr;
  // With an id the element's own Find does the search; without one, direct children alone are
  // tested by class. XuiFindChildAll is the variant that goes through all levels.
  if (id) return e->Find(id, cls);
  for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) {
    if (XuiIsInstanceOf(c->m_hObj, cls)) return c->m_hObj;
  }
  return nullptr;
}

_XUIOBJ* XuiFindChildWithTypeCast(_XUIOBJ* h, char const* id, _XUICLASS* cls) {
  return CastOrNull(XuiFindChild(h, id, cls), cls);
}

_XUIOBJ* XuiFindChildAll(_XUIOBJ* h, char const* id, _XUICLASS* cls) {
  XuiElement* e = XuiElementFromHandle(XuiGetOuter(h));
  if (!e) return nullptr;
  bool ended = false;
  return FindAllBelow(e, id, cls, ended);
}

_XUIOBJ* XuiFindChildAllWithTypeCast(_XUIOBJ* h, char const* id, _XUICLASS* cls) {
  return CastOrNull(XuiFindChildAll(h, id, cls), cls);
}

// Starts at the parent, so the element itself is never the answer. A null id or class matches
// anything, but with both null the result is null rather than the nearest parent.
_XUIOBJ* XuiFindParent(_XUIOBJ* h, char const* id, _XUICLASS* cls) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e || (!id && !cls)) return nullptr;
  for (XuiElement* a = e->m_pParent; a; a = a->m_pParent) {
    bool const idMatches = !id || std::strcmp(a->Id, id) == 0;
    bool const classMatches = !cls || XuiIsInstanceOf(a->m_hObj, cls);
    if (idMatches && classMatches) return a->m_hObj;
  }
  return nullptr;
}

_XUIOBJ* XuiFindParent(_XUIOBJ* h, _XUICLASS* cls) {
  if (!cls) return nullptr;
  return CastOrNull(XuiFindParent(h, nullptr, cls), cls);
}

_XUIOBJ* XuiFindSiblingByID(_XUIOBJ* h, char const* path, _XUICLASS* cls) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e || !e->m_pParent) return nullptr;
  // The path is resolved from the parent, which is why an element without one has no siblings to
  // find.
  return e->m_pParent->Find(path, cls);
}

// Decides whether to draw an element, and spares visible ones most of the box tests. A missing
// argument means not visible, while absent or disabled culling means visible.
std::int32_t XuiIsElementVisible(XUIMessageRender* payload, _XUIOBJ* h, XuiElement* element) {
  if (!payload || !h || !element) return 0;
  XUICullInfo const* cull = XuiGetCullInfo(payload->hDC);
  if (!cull || !cull->mEnable) return 1;
  if (element->m_nCullSkip != 0) {
    // The counter is 0 when a test is due at once. After a passed test it is 1, and the next 48
    // calls raise it to 49 and answer visible untested; the call after that reaches 50, resets it
    // to 1 and tests again. An element that leaves the view can therefore still be drawn for up to
    // 48 calls.
    if (++element->m_nCullSkip <= 49) return 1;
    element->m_nCullSkip = 1;
  }
  float width = 0, height = 0;
  // Without bounds the element is tested as the single point of its origin.
  if (XuiElementGetBounds(h, &width, &height) < 0) width = height = 0;
  // The local box runs from 0 to the size, so 200 by 100 has its centre at (100, 50) and half
  // extents of the same values.
  float cx = width / 2, cy = height / 2, hx = width / 2, hy = height / 2;
  MapBox(element->m_matFullXForm.data(), cx, cy, hx, hy);
  MapBox(cull->mMatrix, cx, cy, hx, hy);
  // Strict comparisons keep a box that just touches the edge. Setting the counter to 0 makes the
  // next call test again, so an element that comes into view appears without delay.
  if (cy + hy < cull->mMinY || cy - hy > cull->mMaxY || cx + hx < cull->mMinX || cx - hx > cull->mMaxX) {
    element->m_nCullSkip = 0;
    return 0;
  }
  if (element->m_nCullSkip == 0) element->m_nCullSkip = 1;
  return 1;
}

_XUIOBJ* XuiPickObject(float const point[2], _XUIOBJ* h, _XUICLASS* cls) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!point || !e) return nullptr;
  XUIMessage message;
  XUIMessageHittest hit;
  XuiMessageHittest(&message, &hit, point[0], point[1]);
  XuiSendMessage(XuiGetOuter(h), &message);
  if (!hit.bHit) return nullptr;
  _XUICLASS* canvas = XuiFindClass("XuiCanvas");
  // An object that is neither of the class nor a canvas ends the search for its whole subtree.
  // Canvases pass so that their children can be reached, and a canvas is itself returned when none
  // of them is picked.
  if (!XuiIsInstanceOf(h, cls) && !(canvas && XuiIsInstanceOf(h, canvas))) return nullptr;
  // A fully transparent element hides its descendants from picking too, because the recursion
  // never gets to them.
  if (std::fabs(e->Opacity) < ttyper<float>::Epsilon) return nullptr;
  // Runs from last to first, the reverse of XuiElementRenderChildren, so of overlapping siblings
  // the one rendered last wins. The element itself is returned after all its children have
  // declined.
  for (XuiElement* c = e->m_pLastChild; c; c = c->m_pPrev) {
    _XUIOBJ* found = XuiPickObject(point, XuiGetOuter(c->m_hObj), cls);
    if (found) return found;
  }
  return h;
}

std::int32_t XuiElement_GetLocalHotPoint(XuiElement* element, float const point[2], float out[2]) {
  if (!element || !point || !out) return XUI_E_POINTER;
  // Undoes the full transform to bring the point into the element's own space. With a scale of 2
  // and a position of (100, 50), the point (120, 60) becomes (10, 5).
  XuiMatrix const inverse = tMath::tMatrixInvert<float>(element->m_matFullXForm);
  float const x = point[0] * inverse(0, 0) + point[1] * inverse(1, 0) + inverse(3, 0);
  float const y = point[0] * inverse(0, 1) + point[1] * inverse(1, 1) + inverse(3, 1);
  // Stored after both coordinates are computed, so out may be the same array as point.
  out[0] = x;
  out[1] = y;
  return XUI_S_OK;
}

void XuiInstallElementLibrary() {
  // Static, so the table outlives this call for any holder of the pointer. Each base class is
  // listed ahead of the classes derived from it; keep that order when adding one.
  static XuiBuiltInClass const classes[] = {
      XuiElement::BuiltInClass("XuiElement", nullptr),
      XuiControl::BuiltInClass("XuiControl", "XuiElement"),
      XuiCanvas::BuiltInClass("XuiCanvas", "XuiElement"),
      XuiScene::BuiltInClass("XuiScene", "XuiControl"),
      XuiVisual::BuiltInClass("XuiVisual", "XuiElement"),
      XuiImage::BuiltInClass("XuiImage", "XuiElement"),
      XuiImagePresenter::BuiltInClass("XuiImagePresenter", "XuiElement"),
      XuiText::BuiltInClass("XuiText", "XuiElement"),
      XuiTextPresenter::BuiltInClass("XuiTextPresenter", "XuiElement"),
      XuiSound::BuiltInClass("XuiSound", "XuiElement"),
      XuiSoundXAudio::BuiltInClass("XuiSoundXAudio", "XuiSound"),
      XuiButton::BuiltInClass("XuiButton", "XuiControl"),
      XuiBackButton::BuiltInClass("XuiBackButton", "XuiButton"),
      XuiNavButton::BuiltInClass("XuiNavButton", "XuiButton"),
      XuiCheckbox::BuiltInClass("XuiCheckbox", "XuiControl"),
      XuiRadioButton::BuiltInClass("XuiRadioButton", "XuiControl"),
      XuiRadioGroup::BuiltInClass("XuiRadioGroup", "XuiControl"),
      XuiLabel::BuiltInClass("XuiLabel", "XuiControl"),
      XuiGroup::BuiltInClass("XuiGroup", "XuiElement"),
      XuiSlider::BuiltInClass("XuiSlider", "XuiControl"),
      XuiDragableItem::BuiltInClass("XuiDragableItem", "XuiControl"),
      XuiDragableContainer::BuiltInClass("XuiDragableContainer", "XuiControl"),
      XuiMessageBox::BuiltInClass("XuiMessageBox", "XuiScene"),
      XuiTabScene::BuiltInClass("XuiTabScene", "XuiScene"),
  };
  XuiSetBuiltInClasses(classes, sizeof(classes) / sizeof(classes[0]));
  XuiSetSkinRelease(&XuiDestroySkins);
  // Starts from the current table, so entries not assigned below keep their values when it is
  // stored again.
  XuiElementTree tree = XuiGetElementTree();
  tree.mGetParent = &TreeLink<&XuiElement::m_pParent>;
  tree.mGetFirstChild = &TreeLink<&XuiElement::m_pFirstChild>;
  tree.mGetLastChild = &TreeLink<&XuiElement::m_pLastChild>;
  tree.mGetNext = &TreeLink<&XuiElement::m_pNext>;
  tree.mGetPrev = &TreeLink<&XuiElement::m_pPrev>;
  tree.mGetId = &TreeId;
  // Captures nothing, as do the lambdas after it, which lets each convert to a plain function
  // pointer. A handle with no element gives a null timeline, false, or no action.
  tree.mGetTimeline = [](_XUIOBJ* o) -> XUITimeline* {
    XuiElement* e = XuiElementFromHandle(o);
    return e ? e->m_pTimeline : nullptr;
  };
  tree.mIsTimelineRecursionDisabled = [](_XUIOBJ* o) {
    XuiElement* e = XuiElementFromHandle(o);
    return e && e->DisableTimelineRecursion;
  };
  tree.mSetTransformChangeBits = [](_XUIOBJ* o, std::uint32_t bits) {
    if (XuiElement* e = XuiElementFromHandle(o)) e->SetTransfromInfoChangeBits(bits);
  };
  XuiSetElementTree(tree);
}

}  // namespace Xui
