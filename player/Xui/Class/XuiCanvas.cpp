/*
 * Navigates scenes per slot, draws them and routes pointer and key input to them. A navigation
 * passes ReadyToNavigate, makes the new scene current in m_mapNavScenes, starts the transition and
 * puts the old scene back if that fails. New-page navigations also leave an end tag;
 * OnTransitionEnd clears its halves and, once both are gone, starts a waiting page and tells the
 * children. Scenes detached for a transition are kept in m_mapUnlinkedScenes, which drawing, the
 * transition check and destruction read besides the child list or the current scene.
 */
#include "Xui/Class/XuiCanvas.h"

#include <algorithm>
#include <cmath>

#include "Base/StillScene.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"
#include "Xui/XuiPointerPick.h"

namespace Xui {

namespace {

constexpr std::uint8_t kNavigationUser = 255;

// A handle that is no scene counts as slot 0, so such a child is drawn and ordered with the scenes
// of slot 0.
std::uint32_t SlotOf(_XUIOBJ* h) {
  XuiScene const* scene = XuiSceneFromHandle(h);
  return scene ? scene->m_dwNavSlot : 0;
}

bool InTransitionNow(_XUIOBJ* h) { return XuiSceneIsInTransition(h) != 0; }

void BroadcastInitResources(_XUIOBJ* scene) {
  XUIMessage message;
  XuiMessage(&message, XM_INIT_RESOURCES);
  XuiBroadcastMessage(XuiGetOuter(scene), &message);
}

// A caller that needs the receiver's answer passes out and reads bHandled from it after the call;
// otherwise a local message serves.
std::int32_t SendMouse(_XUIOBJ* h, std::uint32_t id, XUIMessageMouse* payload, XUIMessage* out = nullptr) {
  XUIMessage local;
  XUIMessage* message = out ? out : &local;
  XuiMessage(message, id);
  message->pvData = payload;
  message->cbData = kXUIMessageMouseSize;
  return XuiSendMessage(XuiGetOuter(h), message);
}

}  // namespace

// Only the outer handles count, so RemoveUnlinkedScene can search with a node whose scene pointer
// is null.
bool UnlinkedSceneNode::operator==(UnlinkedSceneNode const& other) const {
  return XuiGetOuter(m_hScene) == XuiGetOuter(other.m_hScene);
}

XuiCanvas* XuiCanvasFromHandle(_XUIOBJ* h) {
  _XUIOBJ* level = XuiCanvas::s_hClass ? XuiDynamicCast(h, XuiCanvas::s_hClass) : nullptr;
  void* instance = nullptr;
  if (!level || XuiObjectFromHandle(level, &instance) < 0) return nullptr;
  return static_cast<XuiCanvas*>(instance);
}

_XUIOBJ* XuiFindCanvasOf(_XUIOBJ* h) {
  if (!XuiCanvas::s_hClass) return nullptr;
  return XuiGetOuter(XuiFindParent(h, XuiCanvas::s_hClass));
}

std::int32_t XuiCanvas::OnCreate() {
  // Binds this instance, so the delegate and an XM_RENDER message both end in OnRender.
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiCanvas, &XuiCanvas::OnRender>(this).Tracked();
  return XuiSetRenderDelegate(m_hObj, &delegate);
}

_XUIOBJ* XuiCanvas::Outer() const { return XuiGetOuter(m_hObj); }

// ---- slots ----

XuiNavScene* XuiCanvas::_CurrentScene(std::uint32_t slot) {
  auto found = m_mapNavScenes.find(slot);
  return found == m_mapNavScenes.end() ? nullptr : &found->second;
}

_XUIOBJ* XuiCanvas::CurrentScene(std::uint32_t slot) {
  XuiNavScene const* record = _CurrentScene(slot);
  return record ? record->m_hScene : nullptr;
}

void XuiCanvas::AddUnlinkedScene(std::uint32_t slot, _XUIOBJ* scene) {
  StillScene::Mark();
  UnlinkedSceneNode const node{XuiGetOuter(scene), XuiSceneFromHandle(scene), 0};
  std::vector<UnlinkedSceneNode>& list = m_mapUnlinkedScenes[slot];
  // A scene is listed once per slot; adding it again keeps the first node and its m_bForceRender.
  if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
}

void XuiCanvas::RemoveUnlinkedScene(std::uint32_t slot, _XUIOBJ* scene) {
  StillScene::Mark();
  auto found = m_mapUnlinkedScenes.find(slot);
  if (found == m_mapUnlinkedScenes.end()) return;
  UnlinkedSceneNode const node{XuiGetOuter(scene), nullptr, 0};
  std::vector<UnlinkedSceneNode>& list = found->second;
  list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

// Looks at the current scene, its back scene and the slot's detached scenes, since any of them may
// still be moving. A slot without a current scene answers 0 before its detached scenes are looked
// at.
std::int32_t XuiCanvas::InTransition(std::uint32_t slot) {
  _XUIOBJ* current = CurrentScene(slot);
  if (!current) return 0;
  if (InTransitionNow(current)) return 1;
  if (_XUIOBJ* back = XuiSceneGetBackScene(current)) {
    if (InTransitionNow(back)) return 1;
  }
  for (UnlinkedSceneNode const& node : m_mapUnlinkedScenes[slot]) {
    if (InTransitionNow(node.m_hScene)) return 1;
  }
  return 0;
}

// Takes over the scene in init when its handle is valid, else creates one from the paths. A
// created handle is written back to init, so a second call with the same init takes that scene
// instead of creating another.
_XUIOBJ* XuiCanvas::CreateScene(std::uint32_t slot, XuiSceneInitData* init) {
  if (!init) return nullptr;
  if (XuiHandleIsValid(init->hScene)) {
    // Only a scene can take a slot.
    XuiScene* scene = XuiSceneFromHandle(init->hScene);
    if (!scene) return nullptr;
    scene->m_dwNavSlot = slot;
    return init->hScene;
  }
  _XUIOBJ* created = nullptr;
  if (XuiSceneCreate(init->szBasePath, init->szScenePath, init, &created) < 0 || !created) return nullptr;
  // Goes out before the caller starts the navigation, so the new scene has received
  // XM_INIT_RESOURCES by the time its transition begins.
  BroadcastInitResources(created);
  if (XuiScene* scene = XuiSceneFromHandle(created)) scene->m_dwNavSlot = slot;
  init->hScene = created;
  return created;
}

_XUIOBJ* XuiCanvas::CreateEmptyScene(std::uint32_t slot) {
  _XUIOBJ* created = nullptr;
  if (XuiCreateObject("XuiScene", &created) < 0 || !created) return nullptr;
  if (XuiScene* scene = XuiSceneFromHandle(created)) scene->m_dwNavSlot = slot;
  return created;
}

// Null both for a slot without a current scene and for one in transition. A first scene therefore
// has to be put into m_mapNavScenes before the slot can navigate, and after a non-null answer
// _CurrentScene(slot) has a record to write to.
_XUIOBJ* XuiCanvas::ReadyToNavigate(std::uint32_t slot) {
  _XUIOBJ* current = CurrentScene(slot);
  if (!current || InTransition(slot)) return nullptr;
  return current;
}

// ---- navigation ----

std::int32_t XuiCanvas::NavigateForward(std::uint32_t slot, XuiSceneInitData* init) {
  _XUIOBJ* old = ReadyToNavigate(slot);
  if (!old) return XUI_E_FAIL;
  _XUIOBJ* next = CreateScene(slot, init);
  if (!next) return XUI_E_FAIL;
  // Switched before the call, so whatever runs during the navigation already sees next as current.
  // On failure old is put back and next destroyed, even when the caller supplied it through
  // init->hScene.
  _CurrentScene(slot)->m_hScene = next;
  std::int32_t const status = XuiSceneNavigateForward(old, nullptr, next, kNavigationUser);
  if (status < 0) {
    _CurrentScene(slot)->m_hScene = old;
    XuiDestroyObject(next);
  }
  return status;
}

std::int32_t XuiCanvas::NavigateBack(std::uint32_t slot) {
  _XUIOBJ* old = ReadyToNavigate(slot);
  if (!old) return XUI_E_FAIL;
  _XUIOBJ* back = XuiSceneGetBackScene(old);
  if (!back) return XUI_E_FAIL;
  BroadcastInitResources(back);
  _CurrentScene(slot)->m_hScene = back;
  std::int32_t const status = XuiSceneNavigateBack(old, back, kNavigationUser);
  // Unlike the forward case nothing is destroyed here: back was not created for this call but
  // belongs to the scene history.
  if (status < 0) _CurrentScene(slot)->m_hScene = old;
  return status;
}

std::int32_t XuiCanvas::NavigateNewPage(std::uint32_t slot, XuiSceneInitData* init) {
  _XUIOBJ* old = ReadyToNavigate(slot);
  if (!old) return XUI_E_FAIL;
  _XUIOBJ* next = init ? CreateScene(slot, init) : nullptr;
  // A null init or a page that cannot be created leads to an empty scene, so the old page still
  // leaves.
  if (!next) next = CreateEmptyScene(slot);
  if (!next) return XUI_E_FAIL;
  // Set before the navigation starts, because OnTransitionEnd ignores the end of a transition in a
  // slot without a tag.
  m_mapNavigateEndTags[slot] = XuiNavigateEndTag{XuiGetOuter(old), XuiGetOuter(next)};
  _CurrentScene(slot)->m_hScene = next;
  std::int32_t const status = XuiSceneNavigateNewPage(old, next, kNavigationUser);
  if (status < 0) {
    _CurrentScene(slot)->m_hScene = old;
    // A tag left behind would refuse the slot's next one-by-one navigation.
    m_mapNavigateEndTags.erase(slot);
    XuiDestroyObject(next);
  }
  return status;
}

// Changes pages in two steps: the old scene first gives way to an empty placeholder while a copy
// of init waits in m_mapPendingPages. When both transitions have ended, OnTransitionEnd navigates
// from the placeholder to the waiting page. For a page A and a new page B, the tags are {A,
// placeholder} and then {placeholder, B}.
std::int32_t XuiCanvas::NavigateOneByOne(std::uint32_t slot, XuiSceneInitData* init) {
  // One new-page navigation per slot at a time: a second would overwrite the waiting page and the
  // tag of the first.
  if (!init || m_mapNavigateEndTags.count(slot) || m_mapPendingPages.count(slot)) return XUI_E_FAIL;
  _XUIOBJ* old = ReadyToNavigate(slot);
  if (!old) return XUI_E_FAIL;
  _XUIOBJ* placeholder = CreateEmptyScene(slot);
  if (!placeholder) return XUI_E_FAIL;
  m_mapPendingPages[slot] = *init;
  m_mapNavigateEndTags[slot] = XuiNavigateEndTag{XuiGetOuter(old), XuiGetOuter(placeholder)};
  _CurrentScene(slot)->m_hScene = placeholder;
  std::int32_t const status = XuiSceneNavigateNewPage(old, placeholder, kNavigationUser);
  if (status < 0) {
    _CurrentScene(slot)->m_hScene = old;
    // A failed navigation must not keep the slot from navigating one by one.
    m_mapPendingPages.erase(slot);
    m_mapNavigateEndTags.erase(slot);
    XuiDestroyObject(placeholder);
  }
  return status;
}

void XuiCanvas::UpdataUnlinkNodeInfo(_XUIOBJ* scene) {
  XuiScene const* s = XuiSceneFromHandle(scene);
  XuiElement* e = XuiElementFromHandle(scene);
  XuiElement* canvas = XuiElementFromHandle(m_hObj);
  if (!s || !e || !canvas) return;
  // The scene must already be out of the child list: with m_pNext cleared, a walk that reached it
  // would end there. Only the scene's own links are set; its neighbours are left as they are.
  e->m_pPrev = e->m_pNext = nullptr;
  std::uint32_t const slot = s->m_dwNavSlot;
  std::uint64_t low = 0;
  // One above the largest 32-bit slot, so that any larger slot is accepted as the first candidate.
  // With children in slots 0, 0, 2, 2, 5 and a scene of slot 1, m_pPrev ends at the second 0 and
  // m_pNext at the first 2: >= moves on to the last equal slot, < stays at the first.
  std::uint64_t high = 0x100000000ull;
  for (XuiElement* c = canvas->m_pFirstChild; c; c = c->m_pNext) {
    if (c == e) continue;
    std::uint32_t const other = SlotOf(c->m_hObj);
    if (other > slot && other < high) {
      // The first child of the smallest larger slot, so that slot's
      // children stay together after the insert.
      e->m_pNext = c;
      high = other;
    } else if (other < slot && other >= low) {
      e->m_pPrev = c;
      low = other;
    }
  }
}

// ---- messages ----

std::int32_t XuiCanvas::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  XuiElement* self = XuiElementFromHandle(m_hObj);
  if (!self) return XUI_S_OK;
  self->UpdateXForm();
  // The map's key order gives the ascending slot order of drawing.
  std::map<std::uint32_t, std::vector<_XUIOBJ*> > bySlot;
  for (auto const& entry : m_mapUnlinkedScenes) {
    for (UnlinkedSceneNode const& node : entry.second) {
      // A detached scene that has finished moving and is not forced is left out. Detached scenes
      // are added before the linked children, so the stable sort draws them first, underneath, at
      // equal z.
      if (node.m_bForceRender || InTransitionNow(node.m_hScene)) bySlot[entry.first].push_back(node.m_hScene);
    }
  }
  for (XuiElement* c = self->m_pFirstChild; c; c = c->m_pNext) {
    bySlot[SlotOf(c->m_hObj)].push_back(XuiGetOuter(c->m_hObj));
  }
  for (auto& entry : bySlot) {
    std::vector<_XUIOBJ*>& scenes = entry.second;
    auto depth = [](_XUIOBJ* h) {
      float position[3] = {};
      XuiElementGetPosition(h, position);
      return position[2];
    };
    // Larger z is farther away: drawn first, under the nearer scenes.
    std::stable_sort(scenes.begin(), scenes.end(), [&](_XUIOBJ* a, _XUIOBJ* b) { return depth(a) > depth(b); });
    for (_XUIOBJ* scene : scenes) {
      XUIMessage message;
      XUIMessageRender payload;
      XuiMessage(&message, XM_RENDER);
      // Each scene gets its own copy of the render data, so what one scene changes in it does not
      // reach the next.
      _XuiMessageExtra(&message, &payload, sizeof(payload));
      message.cbData = 20;
      if (render) payload = *render;
      std::int32_t const status = XuiInvokeRender(scene, &message);
      // The first scene that fails ends the drawing, and the scenes after it are skipped.
      if (status < 0) return status;
    }
  }
  return XUI_S_OK;
}

std::int32_t XuiCanvas::OnDestroy() {
  // Detached scenes are not in the child list, so they are destroyed here. The handles are copied
  // and the lists cleared first, so that a RemoveUnlinkedScene call during the destruction cannot
  // disturb the loop.
  std::vector<_XUIOBJ*> kept;
  for (auto const& entry : m_mapUnlinkedScenes) {
    for (UnlinkedSceneNode const& node : entry.second) kept.push_back(node.m_hScene);
  }
  m_mapUnlinkedScenes.clear();
  for (_XUIOBJ* scene : kept) XuiDestroyObject(scene);
  return XUI_S_OK;
}

std::int32_t XuiCanvas::OnTransitionEnd(XUIMessageTransition const* transition) {
  if (!transition) return XUI_S_OK;
  std::uint32_t const slot = transition->dwNavSlot;
  auto found = m_mapNavigateEndTags.find(slot);
  if (found == m_mapNavigateEndTags.end()) return XUI_S_OK;
  // Read before a waiting page is started, so XM_NAVIGATE_END below names the scene whose
  // navigation ended and not the page that begins next.
  _XUIOBJ* const current = CurrentScene(slot);
  XuiNavigateEndTag& tag = found->second;
  _XUIOBJ* const scene = XuiGetOuter(transition->hScene) ? XuiGetOuter(transition->hScene) : transition->hScene;
  if (scene == tag.m_hOutgoing) {
    tag.m_hOutgoing = nullptr;
  } else if (scene == tag.m_hIncoming) {
    tag.m_hIncoming = nullptr;
  }
  // The navigation is over only when both halves have reported, in either order; a scene that is
  // neither half changes nothing.
  if (tag.m_hOutgoing || tag.m_hIncoming) return XUI_S_OK;
  // Erased before NavigateNewPage, which stores a new tag under the same slot; erasing afterwards
  // would remove that one.
  m_mapNavigateEndTags.erase(found);
  auto pending = m_mapPendingPages.find(slot);
  if (pending != m_mapPendingPages.end()) {
    // Copied and erased first, so a waiting page is tried once, even if its navigation fails.
    XuiSceneInitData page = pending->second;
    m_mapPendingPages.erase(pending);
    NavigateNewPage(slot, &page);
  }
  // The children are gathered before sending, since a receiver may change the child list and break
  // a walk along m_pNext.
  std::vector<_XUIOBJ*> children;
  XuiElement* self = XuiElementFromHandle(m_hObj);
  for (XuiElement* c = self ? self->m_pFirstChild : nullptr; c; c = c->m_pNext) children.push_back(c->m_hObj);
  for (_XUIOBJ* child : children) XuiSendHandleMessage(XuiGetOuter(child), XM_NAVIGATE_END, XuiGetOuter(current));
  return XUI_S_OK;
}

std::int32_t XuiCanvas::OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled) {
  if (!mouse) return XUI_E_POINTER;
  XuiPoint local(mouse->x, mouse->y);
  _XUIOBJ* picked = XuiPointerPick(XuiPoint(mouse->x, mouse->y), Outer(), XuiControl::s_hClass, &local);
  // The caller's payload is changed in place: the picked control receives the point as the pick
  // left it in local.
  mouse->x = local.x;
  mouse->y = local.y;
  std::uint8_t const user = XuiGetMouseUser();
  std::int32_t status;
  if (picked && XuiGetOuter(picked) != Outer()) {
    XuiElement* e = XuiElementFromHandle(picked);
    // Only a picked element without children takes the focus. One with children clears it but
    // still gets the mouse-down, so later moves are not sent to it.
    status = XuiElementSetUserFocus(e && !e->m_pFirstChild ? XuiGetOuter(picked) : nullptr, user);
  } else {
    status = XuiElementSetUserFocus(nullptr, user);
    picked = nullptr;
  }
  // The press counts as handled when the focus change succeeded, whether or not a control was
  // picked.
  if (status >= 0) handled = 1;
  if (picked) SendMouse(picked, XM_MOUSE_DOWN, mouse);
  return status;
}

std::int32_t XuiCanvas::OnMouseUpOrMove(std::uint32_t id, XUIMessageMouse const* mouse) {
  if (!mouse) return XUI_S_OK;
  XUIMessageMouse payload = {};
  payload.dwButton = mouse->dwButton;
  payload.dwReserved0 = mouse->dwReserved0;
  payload.x = std::trunc(mouse->x);
  payload.y = std::trunc(mouse->y);
  // The focused element gets the event first, with the point transformed for it, even when the
  // pointer has left it; this is how a button learns of a release outside its bounds.
  if (_XUIOBJ* focused = XuiElementGetUserFocus(XuiGetMouseUser())) {
    XuiPoint point(mouse->x, mouse->y);
    XuiPointerTransform(point, focused);
    payload.x = point.x;
    payload.y = point.y;
    XUIMessage message;
    SendMouse(focused, id, &payload, &message);
    // An up that the focused element leaves unhandled goes on to the control under the pointer.
    if (message.bHandled) return XUI_S_OK;
  }
  // A move nobody with focus takes goes nowhere: controls under a passing
  // finger that never saw its press would take it for a drag.
  if (id != XM_MOUSE_UP) return XUI_S_OK;
  XuiPoint local(mouse->x, mouse->y);
  _XUIOBJ* picked = XuiPointerPick(XuiPoint(mouse->x, mouse->y), Outer(), XuiControl::s_hClass, &local);
  if (!picked || XuiGetOuter(picked) == Outer()) return XUI_S_OK;
  // The control gets the point as the pick saw it, as a press does.
  payload.x = local.x;
  payload.y = local.y;
  SendMouse(picked, XM_MOUSE_UP, &payload);
  return XUI_S_OK;
}

std::int32_t XuiCanvas::OnKey(XUIMessage* message) {
  message->bHandled = 1;
  XUIMessageInput* input = static_cast<XUIMessageInput*>(message->pvData);
  if (!input) return XUI_S_OK;
  if (_XUIOBJ* focused = XuiElementGetUserFocus(input->UserIndex)) {
    XUIMessage forward;
    XuiMessage(&forward, message->dwMessage);
    forward.pvData = input;
    forward.cbData = kXUIMessageInputSize;
    XuiSendMessage(XuiGetOuter(focused), &forward);
  }
  // Runs whether or not the focused element handled the key, and with the same input data, so
  // changes made by that element are seen here too.
  XuiHandOutInputKeyMessage(Outer(), input, message->dwMessage == XM_KEY_DOWN);
  return XUI_S_OK;
}

std::int32_t XuiCanvas::DispatchMessage(XuiCanvas* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(data), message->bHandled);
    case XM_HITTEST:
      // The canvas counts as hit at every point, whatever its size.
      if (data) static_cast<XUIMessageHittest*>(data)->bHit = 1;
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_TRANSITION_END:
      message->bHandled = 1;
      return self->OnTransitionEnd(static_cast<XUIMessageTransition const*>(data));
    case XM_GET_VISUAL_PREFIX:
    case XM_SET_VISUAL_PREFIX:
      return XuiOnVisualPrefix(message, self->m_strVisualPrefix);
    case XM_MOUSE_DOWN:
      // Handled is left to OnMouseDown, which sets it only on success; moves and releases are
      // marked handled up front, even when no control takes them.
      return self->OnMouseDown(static_cast<XUIMessageMouse*>(data), message->bHandled);
    case XM_MOUSE_UP:
    case XM_MOUSE_MOVE:
      message->bHandled = 1;
      return self->OnMouseUpOrMove(message->dwMessage, static_cast<XUIMessageMouse const*>(data));
    case XM_KEY_DOWN:
    case XM_KEY_UP:
      return self->OnKey(message);
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
