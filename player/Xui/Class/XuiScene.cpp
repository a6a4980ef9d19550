/*
 * Builds scenes from binary files and moves them through transitions under a canvas. A navigation
 * function checks the two scenes and bubbles a start message from each; the scene plays a named
 * frame range, and the end of its timeline bubbles an end message that keeps, links or destroys
 * it. Between the two messages the scene is out of its parent's child list and registered with the
 * canvas under its slot, and m_bInTransition guards both steps. The same dispatcher serves keys,
 * focus, base paths and the back scene, the link by which pages form a chain.
 */
#include "Xui/Class/XuiScene.h"

#include <cstring>
#include <set>
#include <vector>

#include "Base/tStringID.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiSceneBinary.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"
#include "Xui/XuiFocus.h"
#include "Xui/XuiObjectFromData.h"
#include "TitleFile.h"

namespace Xui {

namespace {

typedef tStringID<char, 1, 512> XuiName;

// The device's path buffers hold 260 characters with the terminator.
constexpr std::size_t kMaxScenePath = 259;

std::int32_t g_bInterruptTransitionsDefault = 0;

// Two null pointers count as the same text; one null and one string do not.
bool SameText(char const* a, char const* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

XuiElement* ElementOf(_XUIOBJ* h) { return XuiElementFromHandle(h); }

std::int32_t SetBackScene(_XUIOBJ* scene, _XUIOBJ* back) {
  XUIMessage message;
  XUIMessageSetBackScene payload;
  XuiMessage(&message, XM_SET_BACK_SCENE);
  _XuiMessageExtra(&message, &payload, sizeof(payload));
  // Fixed at 8 whatever sizeof(payload) is, so the size field does not vary with the pointer width
  // of the build.
  message.cbData = 8;
  payload.hBackScene = back;
  return XuiSendMessage(XuiGetOuter(scene), &message);
}

std::int32_t BubbleTransition(_XUIOBJ* scene, std::uint32_t id, std::uint32_t kind, std::uint32_t disposition,
                              std::uint32_t slot) {
  // Bubbled rather than sent, so that ancestors such as the canvas can see the transition as well
  // as the scene.
  XUIMessage message;
  XUIMessageTransition payload;
  XuiMessageTransition(&message, &payload, id, kind, disposition, slot, scene);
  return XuiBubbleMessage(scene, &message);
}

// Stops the timelines below e: each element's own and its control's visual's.
void StopChildTimelines(XuiElement* e) {
  for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) {
    XuiElementStopTimeline(c->m_hObj, 0);
    _XUIOBJ* visual = nullptr;
    if (XuiControlGetVisual(c->m_hObj, &visual) >= 0 && visual) XuiElementStopTimeline(visual, 1);
    StopChildTimelines(c);
  }
}

// The names of the first and last frame of one transition's range in a timeline.
struct TransitionFrames {
  char const* mStart;
  char const* mEnd;
};

TransitionFrames const* FramesOf(std::uint32_t kind) {
  static TransitionFrames const frames[] = {
      {"TransTo", "EndTransTo"},
      {"TransFrom", "EndTransFrom"},
      {"TransBackTo", "EndTransBackTo"},
      {"TransBackFrom", "EndTransBackFrom"},
  };
  // Kinds count from 1 in table order, so kind 3 reads index 2, "TransBackTo". A kind outside the
  // range gives null instead of reading past the table.
  return kind >= kXuiTransitionTo && kind <= kXuiTransitionBackFrom ? &frames[kind - 1] : nullptr;
}

// Fails when the scene has no timeline or no start frame, which OnTransitionStart takes as a
// transition that ends at once. A missing end frame is no failure: -1 is passed as the end
// instead. With the start frame at 10 and the end frame at 40, the play call gets 10, 10 and 40.
std::int32_t PlayTransition(_XUIOBJ* h, std::uint32_t kind) {
  TransitionFrames const* frames = FramesOf(kind);
  XUITimeline* timeline = nullptr;
  if (!frames || !XuiSceneFromHandle(h) || XuiElementGetTimeline(h, &timeline) < 0 || !timeline) return XUI_E_FAIL;
  XUINamedFrame const* start = XUITimeline_FindNamedFrame(timeline, frames->mStart);
  if (!start) return XUI_E_FAIL;
  XUINamedFrame const* end = XUITimeline_FindNamedFrame(timeline, frames->mEnd);
  std::int32_t const from = static_cast<std::int32_t>(start->mTime);
  std::int32_t const to = end ? static_cast<std::int32_t>(end->mTime) : -1;
  return XuiElementPlayTimeline(h, from, from, to, 0, 1);
}

// The outer handles of two scenes that may navigate from one to the other,
// or false.
bool CheckPair(_XUIOBJ*& current, _XUIOBJ*& next) {
  XuiScene* from = XuiSceneFromHandle(current);
  XuiScene* to = XuiSceneFromHandle(next);
  if (!from || !to) return false;
  // Both handles are replaced by their outer ones before they are compared, because two levels of
  // one object have different handles. The parameters are references, so the callers go on with
  // the outer handles too.
  current = XuiGetOuter(current);
  next = XuiGetOuter(next);
  if (from->m_bInTransition || to->m_bInTransition || current == next) return false;
  // Scenes of different slots never replace each other.
  if (from->m_dwNavSlot != to->m_dwNavSlot) return false;
  return XuiFindCanvasOf(current) != nullptr;
}

// The incoming scene leaves any child list and hangs under the canvas
// without being linked, then starts its transition.
std::int32_t StartIncoming(_XUIOBJ* scene, _XUIOBJ* canvas, std::uint32_t kind, std::uint32_t slot) {
  if (XuiElement* e = ElementOf(scene)) {
    e->Unlink(true);
    // The parent is set before the start message goes out, since that message bubbles up from the
    // scene and its handler looks for the canvas.
    e->AttachToParent(ElementOf(canvas));
  }
  return BubbleTransition(scene, XM_TRANSITION_START, kind, kXuiTransitionIncoming, slot);
}

std::int32_t Swap(_XUIOBJ* current, _XUIOBJ* next, std::uint32_t outKind, std::uint32_t outDisposition,
                  std::uint32_t inKind) {
  // Slot and canvas are read before the outgoing scene starts. Without a frame range to play, its
  // transition ends inside the BubbleTransition call, and with kXuiTransitionDestroyed the scene
  // is destroyed there, so nothing could be asked of it afterwards.
  std::uint32_t const slot = XuiSceneFromHandle(current)->m_dwNavSlot;
  _XUIOBJ* const canvas = XuiFindCanvasOf(current);
  std::int32_t const status = BubbleTransition(current, XM_TRANSITION_START, outKind, outDisposition, slot);
  // When the outgoing scene refuses to start, the incoming one has not been touched yet.
  if (status < 0) return status;
  return StartIncoming(next, canvas, inKind, slot);
}

}  // namespace

XuiScene::XuiScene()
    : DefaultFocus(XuiName::s_EmptyString),
      TransBackFrom(XuiName::s_EmptyString),
      TransBackTo(XuiName::s_EmptyString),
      TransFrom(XuiName::s_EmptyString),
      TransTo(XuiName::s_EmptyString) {}

XUIElementPropDef const* XuiScene::_GetPropDef(unsigned long* count) {
  typedef XuiScene S;
  static XUIElementPropDef rows[7] = {
      XuiPropRow<S>("DefaultFocus", kXUIPropValTypeString, XuiPropOffset(&S::DefaultFocus), XuiDefault_EmptyString(), 0,
                    "combobox string child"),
      XuiPropRow<S>("TransBackFrom", kXUIPropValTypeString, XuiPropOffset(&S::TransBackFrom), XuiDefault_EmptyString(),
                    0, "combobox string frame"),
      XuiPropRow<S>("TransBackTo", kXUIPropValTypeString, XuiPropOffset(&S::TransBackTo), XuiDefault_EmptyString(), 0,
                    "combobox string frame"),
      XuiPropRow<S>("TransFrom", kXUIPropValTypeString, XuiPropOffset(&S::TransFrom), XuiDefault_EmptyString(), 0,
                    "combobox string frame"),
      XuiPropRow<S>("TransTo", kXUIPropValTypeString, XuiPropOffset(&S::TransTo), XuiDefault_EmptyString(), 0,
                    "combobox string frame"),
      XuiPropRow<S>("IgnorePresses", kXUIPropValTypeBool, XuiPropOffset(&S::IgnorePresses), XuiDefault_False(), 0,
                    "checkbox bool"),
      XuiPropRow<S>("InterruptTransitions", kXUIPropValTypeBool, XuiPropOffset(&S::InterruptTransitions),
                    XuiDefault_False(), 0, "checkbox bool"),
  };
  static bool const prepared = [] {
    XuiSortPropDefTable(rows, 7);
    return true;
  }();
  (void)prepared;
  if (count) *count = 7;
  return rows;
}

std::int32_t XuiScene::OnCreate() {
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  return XuiApplyPropDefaults(this, rows, count);
}

_XUIOBJ* XuiScene::Outer() const { return XuiGetOuter(m_hObj); }

XuiScene* XuiSceneFromHandle(_XUIOBJ* h) {
  // A handle may stand for another level of the object, so the cast looks for the scene level and
  // its instance. The answer is null for an object without such a level and as long as the scene
  // class is not registered.
  _XUIOBJ* level = XuiScene::s_hClass ? XuiDynamicCast(h, XuiScene::s_hClass) : nullptr;
  void* instance = nullptr;
  if (!level || XuiObjectFromHandle(level, &instance) < 0) return nullptr;
  return static_cast<XuiScene*>(instance);
}

_XUIOBJ* XuiSceneGetBackScene(_XUIOBJ* h) {
  XUIMessage message;
  XUIMessageGetBackScene payload;
  XuiMessage(&message, XM_GET_BACK_SCENE);
  _XuiMessageExtra(&message, &payload, sizeof(payload));
  message.cbData = 4;
  // An unhandled message means nobody filled in the payload, so its handle is not read.
  if (XuiSendMessage(XuiGetOuter(h), &message) < 0 || !message.bHandled) return nullptr;
  return payload.hBackScene;
}

std::int32_t XuiCheckTransitionLegal(_XUIOBJ* h) {
  XuiScene const* scene = XuiSceneFromHandle(h);
  // Only a scene in the middle of a transition answers 0; a handle that is no scene answers 1.
  return scene && scene->m_bInTransition ? 0 : 1;
}

// ---- children ----

_XUIOBJ* XuiScene::Find(char const* id, _XUICLASS* cls) const {
  // Looks at direct children only, and a null class accepts them all. If ids repeat, the first in
  // list order wins. The handle returned is the child's own, which callers turn into the outer one
  // where they need it.
  XuiElement* e = ElementOf(m_hObj);
  for (XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    if (cls && !XuiIsInstanceOf(c->m_hObj, cls)) continue;
    if (SameText(c->Id, id)) return c->m_hObj;
  }
  return nullptr;
}

_XUIOBJ* XuiScene::FindFirstOf(_XUICLASS* cls) const {
  XuiElement* e = ElementOf(m_hObj);
  for (XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    if (XuiIsInstanceOf(c->m_hObj, cls)) return c->m_hObj;
  }
  return nullptr;
}

_XUIOBJ* XuiScene::Pick(float const point[2], _XUICLASS* cls) const {
  XuiElement* e = ElementOf(m_hObj);
  if (!point) return nullptr;
  // Asks the children in list order and stops at the first hit, so of two overlapping children the
  // earlier one is picked. The point is passed on as given, and the answer is an outer handle,
  // unlike that of Find.
  for (XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    if (cls && !XuiIsInstanceOf(c->m_hObj, cls)) continue;
    XUIMessage message;
    XUIMessageHittest hit;
    XuiMessageHittest(&message, &hit, point[0], point[1]);
    _XUIOBJ* const outer = XuiGetOuter(c->m_hObj);
    if (XuiSendMessage(outer, &message) >= 0 && hit.bHit) return outer;
  }
  return nullptr;
}

std::int32_t XuiScene::SetDefaultFocus(std::uint8_t user) {
  if (!DefaultFocus || !*DefaultFocus) return XUI_E_FAIL;
  // The lookup is limited to controls, so a child of another class with the same id is passed
  // over.
  _XUIOBJ* child = Find(DefaultFocus, XuiControl::s_hClass);
  if (!child) return XUI_E_FAIL;
  return XuiElementSetUserFocus(XuiGetOuter(child), user);
}

std::int32_t XuiScene::RequestNavigation(_XUIOBJ* control, XUI_CONTROL_NAVIGATE direction, std::uint8_t user) {
  // Works in two stages. The parent of the control is asked first and may take over the move by
  // marking the message handled; otherwise the control's own navigation gives a target, the
  // control is told about it and the focus moves there.
  XuiElement* e = ElementOf(control);
  if (!e) return XUI_E_INVALID_HANDLE;
  std::int32_t status = XUI_S_OK;
  if (e->m_pParent) {
    XUIMessage message;
    XUIMessageControlNavigate ask;
    XuiMessage(&message, XM_CONTROL_NAVIGATE);
    _XuiMessageExtra(&message, &ask, sizeof(ask));
    message.cbData = 16;
    ask.nControlNavigate = direction;
    status = XuiSendMessage(XuiGetOuter(e->m_pParent->m_hObj), &message);
    if (status >= 0 && message.bHandled) return status;
  }
  _XUIOBJ* target = XuiControlGetNavigation(control, direction, 1, 1);
  // Without a target the status of the question to the parent is the answer, or success if there
  // was no parent to ask.
  if (!target) return status;
  XUIMessage message;
  XUIMessageControlNavigate tell;
  XuiMessage(&message, XM_CONTROL_NAVIGATE);
  _XuiMessageExtra(&message, &tell, sizeof(tell));
  message.cbData = 16;
  tell.nControlNavigate = direction;
  tell.hObjDest = target;
  // The control hears of its destination before the focus leaves it. The focus moves even if this
  // message fails, and the failure is still returned.
  status = XuiSendMessage(XuiGetOuter(control), &message);
  XuiElementSetUserFocus(XuiGetOuter(target), user);
  return status;
}

// ---- messages ----

bool XuiScene::OtherUser(XUIMessageInput const* input) const {
  // A key is foreign only when both sides name a definite user: with the scene's focus at user 0,
  // a key from user 1 is refused. An index of kXuiAnyUser or above on either side lets the key
  // through.
  return input->UserIndex < kXuiAnyUser && FocusUser() < kXuiAnyUser && input->UserIndex != FocusUser();
}

std::int32_t XuiScene::OnKeyDown(XUIMessageInput const* input) {
  if (!input || OtherUser(input)) return XUI_S_OK;
  // The key is handed out before the focus is read, so a focus change made by a handler counts for
  // the navigation below.
  XuiHandOutInputKeyMessage(Outer(), const_cast<XUIMessageInput*>(input), true);
  _XUIOBJ* focused = XuiElementGetUserFocus(input->UserIndex);
  // With no focus yet, the key only places the default focus; it does not also move on from there.
  // A scene without a usable DefaultFocus still answers success.
  if (!focused) {
    SetDefaultFocus(input->UserIndex);
    return XUI_S_OK;
  }
  // Up is the starting value and stays for any code other than 2, 3 or 4.
  XUI_CONTROL_NAVIGATE direction = XUI_CONTROL_NAVIGATE_UP;
  if (input->dwKeyCode == 2) direction = XUI_CONTROL_NAVIGATE_DOWN;
  if (input->dwKeyCode == 3) direction = XUI_CONTROL_NAVIGATE_LEFT;
  if (input->dwKeyCode == 4) direction = XUI_CONTROL_NAVIGATE_RIGHT;
  return RequestNavigation(focused, direction, input->UserIndex);
}

std::int32_t XuiScene::OnKeyUp(XUIMessageInput const* input) {
  if (!input || OtherUser(input)) return XUI_S_OK;
  XuiHandOutInputKeyMessage(Outer(), const_cast<XUIMessageInput*>(input), false);
  return XUI_S_OK;
}

std::int32_t XuiScene::OnTimelineEnd() {
  if (!m_bInTransition) return XUI_S_OK;
  // The timeline message says nothing about the transition, so the kind and disposition saved by
  // OnTransitionStart are used. Timelines that end outside a transition are stopped by the test
  // above.
  return BubbleTransition(Outer(), XM_TRANSITION_END, m_dwTransType, m_dwAfterTransition, m_dwNavSlot);
}

std::int32_t XuiScene::OnTransitionStart(XUIMessageTransition const* transition) {
  if (!transition) return XUI_E_POINTER;
  if (m_bInTransition) return XUI_E_FAIL;
  _XUIOBJ* const outer = Outer();
  bool endNow = false;
  if (transition->bSkip) {
    // A skipped transition plays nothing; it ends at once rather than
    // waiting for a timeline end that never comes.
    endNow = true;
  } else if (FramesOf(transition->dwTransType)) {
    // A scene without frames for this kind also ends at once, as there would be no timeline end to
    // wait for.
    endNow = PlayTransition(outer, transition->dwTransType) < 0;
  }
  // This state must be in place before any end message goes out: OnTransitionEnd refuses to run
  // while m_bInTransition is 0, and OnTimelineEnd reads the two saved values.
  m_dwTransType = transition->dwTransType;
  m_bInTransition = 1;
  m_dwAfterTransition = transition->dwAfterTransition;
  XuiElementSetUserFocus(nullptr, XuiGetMouseUser());
  if (XuiElement* e = ElementOf(outer)) e->Unlink(true);
  // While unlinked, the scene is known to the canvas through this entry. OnTransitionEnd removes
  // it when the scene comes in or is destroyed; a kept scene leaves its entry in place.
  if (XuiCanvas* canvas = XuiCanvasFromHandle(XuiFindCanvasOf(outer))) canvas->AddUnlinkedScene(m_dwNavSlot, outer);
  if (transition->dwAfterTransition == kXuiTransitionIncoming) {
    XUIMessage message;
    XUIMessagePlayVisual payload;
    XuiMessagePlayVisual(&message, &payload, 0, 0);
    XuiBroadcastMessage(outer, &message);
  }
  // The immediate end comes last, when the scene is already registered with the canvas. With
  // kXuiTransitionDestroyed the scene may be gone when the call returns, so no member may be used
  // after it.
  if (!endNow) return XUI_S_OK;
  return BubbleTransition(outer, XM_TRANSITION_END, transition->dwTransType, transition->dwAfterTransition,
                          transition->dwNavSlot);
}

std::int32_t XuiScene::OnTransitionEnd(XUIMessageTransition const* transition) {
  if (!transition) return XUI_E_POINTER;
  if (!m_bInTransition) return XUI_E_FAIL;
  // Cleared before the work below, so that a timeline end raised by stopping or destroying things
  // finds no transition to end a second time.
  m_bInTransition = 0;
  _XUIOBJ* const outer = Outer();
  _XUIOBJ* const canvasHandle = XuiFindCanvasOf(outer);
  XuiCanvas* canvas = XuiCanvasFromHandle(canvasHandle);
  switch (transition->dwAfterTransition) {
    // A kept scene stays alive and unlinked for the way back; its whole tree is only told to
    // discard resources.
    case kXuiTransitionKept: {
      XUIMessage message;
      XUIMessageDiscardResources payload;
      XuiMessageDiscardResources(&message, &payload, XM_DISCARD_RESOURCES, 0xFFFFFFFFu);
      XuiBroadcastMessage(outer, &message);
      break;
    }
    case kXuiTransitionIncoming: {
      if (!canvas) break;
      canvas->UpdataUnlinkNodeInfo(outer);
      // The scene is in no child list here, so its sibling pointers serve as a note of where it
      // belongs. They are read after the canvas call, copied out and cleared, so that the insert
      // starts from an element without old links.
      XuiElement* e = ElementOf(outer);
      _XUIOBJ* prev = e && e->m_pPrev ? e->m_pPrev->m_hObj : nullptr;
      _XUIOBJ* next = e && e->m_pNext ? e->m_pNext->m_hObj : nullptr;
      if (e) e->m_pPrev = e->m_pNext = nullptr;
      XuiElementInsertChild(canvasHandle, outer, prev, next);
      canvas->RemoveUnlinkedScene(transition->dwNavSlot, outer);
      break;
    }
    case kXuiTransitionDestroyed:
      // The order matters: the timelines below are stopped while the tree still exists, the canvas
      // drops its entry so that it keeps no handle to a dead scene, and the destruction comes last
      // because the other steps need the object.
      if (XuiElement* e = ElementOf(outer)) StopChildTimelines(e);
      if (canvas) canvas->RemoveUnlinkedScene(m_dwNavSlot, outer);
      XuiDestroyObject(outer);
      break;
    default:
      break;
  }
  return XUI_S_OK;
}

std::int32_t XuiScene::OnSetFocus(XUIMessageFocus const* focus) {
  // Only the low byte of the user is kept. Without a payload the scene goes on with the user it
  // had before.
  if (focus) m_dwFocusUser = focus->dwUser & 0xFF;
  std::uint8_t const user = FocusUser();
  _XUIOBJ* target = nullptr;
  if (DefaultFocus && *DefaultFocus) target = Find(DefaultFocus, XuiControl::s_hClass);
  std::vector<_XUIOBJ*> children;
  XuiElement* e = ElementOf(m_hObj);
  // The handles are copied out first, so that the loop below does not follow m_pNext through a
  // list which a focus handler may change.
  for (XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) children.push_back(c->m_hObj);
  for (_XUIOBJ* child : children) {
    if (child == target) {
      XuiElementSetUserFocus(XuiGetOuter(child), user);
    } else {
      XuiControlPlayStandardVisual(child);
    }
  }
  // Without a default control nothing in the scene can take the focus, so the user's focus is
  // cleared.
  if (!target) XuiElementSetUserFocus(nullptr, user);
  return XUI_S_OK;
}

std::int32_t XuiScene::OnKillFocus() {
  std::uint8_t const user = FocusUser();
  XuiElement* e = ElementOf(m_hObj);
  for (XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    _XUIOBJ* const focus = XuiElementGetUserFocus(user);
    // The focus is cleared only if a direct child holds it; focus that has already moved outside
    // the scene stays where it is.
    if (focus && focus == XuiGetOuter(c->m_hObj)) {
      XuiElementSetUserFocus(nullptr, user);
      break;
    }
  }
  return XUI_S_OK;
}

std::int32_t XuiScene::OnDragMessage(XUIMessage* message) {
  if (message->bHandled) return XUI_S_OK;
  message->bHandled = 1;
  // The scene sees the handled flag and passes; its tree gets the message.
  std::int32_t const status = XuiBroadcastMessage(Outer(), message);
  // Set again because a handler in the tree may have cleared it during the broadcast.
  message->bHandled = 1;
  return status;
}

std::int32_t XuiScene::DispatchMessage(XuiScene* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_KEY_DOWN:
      message->bHandled = 1;
      return self->OnKeyDown(static_cast<XUIMessageInput const*>(data));
    case XM_KEY_UP:
      message->bHandled = 1;
      return self->OnKeyUp(static_cast<XUIMessageInput const*>(data));
    case XM_TIMELINE_START:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_TIMELINE_END:
      return self->OnTimelineEnd();
    case XM_GET_BASE_PATH: {
      XuiElement* e = ElementOf(self->m_hObj);
      bool const top = !e || !e->m_pParent || XuiCanvasFromHandle(XuiGetOuter(e->m_pParent->m_hObj));
      // A nested scene without a path of its own leaves the message unhandled, so that an ancestor
      // can answer. A scene directly under a canvas or without a parent answers even with an empty
      // path.
      if (!top && self->m_strBasePath.empty()) return XUI_S_OK;
      // The answer points into the scene's own string and lasts only until the next
      // XM_SET_BASE_PATH or the end of the scene.
      if (data) static_cast<XUIMessageGetBasePath*>(data)->szPath = self->m_strBasePath.c_str();
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_SET_BASE_PATH: {
      char const* path = data ? static_cast<XUIMessageGetBasePath*>(data)->szPath : nullptr;
      self->m_strBasePath = path ? path : "";
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_GET_VISUAL_PREFIX:
    case XM_SET_VISUAL_PREFIX:
      return XuiOnVisualPrefix(message, self->m_strVisualPrefix);
    case XM_DESTROY:
      // Timelines stopped while the scene dies must not end a transition.
      self->m_bInTransition = 0;
      return XUI_S_OK;
    case XM_WANT_FOCUS: {
      // A scene wants the focus exactly when it is shown. The question goes to the outer handle,
      // so that the other levels of the object can answer it.
      XUIMessage ask;
      XUIMessageShowState shown;
      XuiMessageShowState(&ask, &shown, XM_GET_SHOW_STATE, 0);
      XuiSendMessage(self->Outer(), &ask);
      if (data) static_cast<XUIMessageEnableState*>(data)->bEnabled = shown.bShow;
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_KILL_FOCUS:
      return self->OnKillFocus();
    case XM_SET_FOCUS:
      message->bHandled = 1;
      return self->OnSetFocus(static_cast<XUIMessageFocus const*>(data));
    case XM_TRANSITION_START:
      return self->OnTransitionStart(static_cast<XUIMessageTransition const*>(data));
    case XM_TRANSITION_END:
      return self->OnTransitionEnd(static_cast<XUIMessageTransition const*>(data));
    case XM_GET_BACK_SCENE:
      if (data) static_cast<XUIMessageGetBackScene*>(data)->hBackScene = self->m_hBackScene;
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_SET_BACK_SCENE: {
      XUIMessageSetBackScene* set = static_cast<XUIMessageSetBackScene*>(data);
      if (set) {
        // The old back scene is returned in the same payload, and must be read before the next
        // line replaces it.
        set->hPrevBackScene = self->m_hBackScene;
        self->m_hBackScene = XuiGetOuter(set->hBackScene);
      }
      message->bHandled = 1;
      return XUI_S_OK;
    }
    case XM_DRAG_ENTER:
    case XM_DRAG_DROP:
      return self->OnDragMessage(message);
    default:
      return XUI_S_OK;
  }
}

// ---- creation ----

std::int32_t XuiSendInitMessage(_XUIOBJ* h, void* data) {
  // Initialises from the top down: the object gets XM_INIT, then each child is told that it was
  // added and goes through the same steps with its own children. The first failure ends the walk,
  // so later siblings get neither message.
  XUIMessage message;
  XUIMessageInit init;
  XuiMessage(&message, XM_INIT);
  _XuiMessageExtra(&message, &init, sizeof(init));
  message.cbData = 4;
  init.pvInitData = data;
  std::int32_t status = XuiSendMessage(XuiGetOuter(h), &message);
  if (status < 0) return status;
  // Collected after the object's own XM_INIT, so that children added by its handler are included,
  // and copied so that changes made during the walk do not disturb the loop.
  std::vector<_XUIOBJ*> children;
  XuiElement* e = ElementOf(h);
  for (XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) children.push_back(c->m_hObj);
  for (_XUIOBJ* child : children) {
    XUIMessageParentChanged changed;
    XuiMessageParentChanged(&message, &changed, kXUIParentChangedAdded, nullptr, XuiGetOuter(h));
    status = XuiSendMessage(XuiGetOuter(child), &message);
    if (status < 0) return status;
    status = XuiSendInitMessage(child, data);
    if (status < 0) return status;
  }
  return XUI_S_OK;
}

// A scene object: "XuiScene" or a registered class derived from it (the
// HUD and page scenes name their own classes).
bool XuiIsSceneClass(char const* name) {
  if (!name) return false;
  if (std::strcmp(name, "XuiScene") == 0) return true;
  _XUICLASS* cls = XuiFindClass(name);
  return cls && XuiScene::s_hClass && XuiClassDerivesFrom(cls, XuiScene::s_hClass) > 0;
}

namespace {

// The first scene object, visiting the last child of each object first.
XUIObjectData* FindSceneData(XUIObjectData* root) {
  // The explicit stack pops what was pushed last, so for a root with children A and B the order is
  // root, B, A. A subtree is searched to its end before the next sibling has its turn.
  std::vector<XUIObjectData*> stack{root};
  while (!stack.empty()) {
    XUIObjectData* node = stack.back();
    stack.pop_back();
    if (XuiIsSceneClass(node->mClassName)) return node;
    XUIAllocatedArray* children = node->mChildren;
    for (std::int32_t i = 0; children && i < children->mCount; ++i) {
      stack.push_back(static_cast<XUIObjectData*>(children->Element(static_cast<std::uint32_t>(i))));
    }
  }
  return nullptr;
}

// Takes null, as XuiSceneCreate passes it after a load that produced nothing.
void FreeSceneData(XUIObjectData* root) {
  if (!root) return;
  XUIObjectData_Destruct(root);
  XuiFree(root);
}

}  // namespace

}  // namespace Xui

using Xui::XuiScene;
using Xui::XuiSceneFromHandle;

std::int32_t XuiSceneCreate(char const* basePath, char const* file, void* initData, _XUIOBJ** out) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  if (!file) return XUI_E_POINTER;
  std::string base;
  std::string full;
  // A folder in the file name overrides basePath: "ui/menu/main.xur" gives the base "ui/menu/" and
  // is loaded as written. Plain "main.xur" with the base "ui/" loads "ui/main.xur". No separator
  // is added, so a base must bring its own. A backslash counts only when the name has no forward
  // slash.
  char const* folderEnd = std::strrchr(file, '/');
  if (!folderEnd) folderEnd = std::strrchr(file, '\\');
  if (folderEnd) {
    base.assign(file, static_cast<std::size_t>(folderEnd - file + 1));
    full = file;
  } else {
    base = basePath ? basePath : "";
    full = base + file;
  }
  if (full.size() > Xui::kMaxScenePath) return XUI_E_FAIL;
  XUIObjectData* data = nullptr;
  std::int32_t status = XuiLoadObjectDataFromBinary(full.c_str(), &data);
  if (status < 0 || !data) {
    Xui::FreeSceneData(data);
    return status < 0 ? status : XUI_E_FAIL;
  }
  // The pictures, visuals and fonts its elements load are the scene file's references.
  TitleFile::Referrer from(full);
  // A file without a scene object is refused rather than built as one.
  XUIObjectData* node = Xui::FindSceneData(data);
  _XUIOBJ* scene = nullptr;
  // Only the scene node found is built, together with what lies below it; data around it in the
  // file is left out.
  status = node ? XuiCreateObjectFromData(node, &scene, 0, 0, 0) : XUI_E_FAIL;
  if (status >= 0 && scene) {
    if (XuiScene* made = XuiSceneFromHandle(scene)) made->m_strFile = full;
    XUIMessage message;
    XUIMessageGetBasePath path;
    // The base path is set before the init messages, so that handlers of XM_INIT can already
    // resolve names against it.
    XuiMessageGetBasePath(&message, &path, XM_SET_BASE_PATH, base.c_str());
    status = XuiSendMessage(scene, &message);
    if (status >= 0) status = Xui::XuiSendInitMessage(scene, initData);
  }
  Xui::FreeSceneData(data);
  // A scene that was built but failed to take its path or its init is destroyed here, so the
  // caller gets either a complete scene or a null handle with an error.
  if (status < 0 || !scene) {
    if (scene) XuiDestroyObject(scene);
    return status < 0 ? status : XUI_E_FAIL;
  }
  *out = scene;
  return XUI_S_OK;
}

// Brings in a scene that replaces no other, so the pair checks do not apply and no back scene is
// set. The scene's own slot is used.
std::int32_t XuiSceneNavigateFirst(_XUIOBJ* canvas, _XUIOBJ* scene, std::uint8_t user) {
  XuiScene* s = XuiSceneFromHandle(scene);
  if (!Xui::XuiCanvasFromHandle(canvas) || !s) return XUI_E_INVALID_HANDLE;
  if (s->m_bInTransition) return XUI_E_FAIL;
  scene = XuiGetOuter(scene);
  // A scene with nothing that takes focus (a popup layer's empty root) still
  // comes in; it just gives the user no focus.
  std::int32_t const status = XuiElementInitUserFocus(scene, user, 1);
  if (status < 0 && status != XUI_E_NOT_ANSWERED) return status;
  return Xui::StartIncoming(scene, XuiGetOuter(canvas), kXuiTransitionTo, s->m_dwNavSlot);
}

std::int32_t XuiSceneNavigateForward(_XUIOBJ* current, _XUIOBJ*, _XUIOBJ* next, std::uint8_t) {
  if (!Xui::CheckPair(current, next)) return XUI_E_FAIL;
  std::int32_t const status = Xui::Swap(current, next, kXuiTransitionFrom, kXuiTransitionKept, kXuiTransitionTo);
  // The back link is set only after both transitions have started, so a refused navigation leaves
  // the old link of the next scene alone. The current scene is kept rather than destroyed, so the
  // link points to a live object.
  if (status < 0) return status;
  Xui::SetBackScene(next, current);
  return status;
}

std::int32_t XuiSceneNavigateBack(_XUIOBJ* current, _XUIOBJ* back, std::uint8_t) {
  if (!Xui::CheckPair(current, back)) return XUI_E_FAIL;
  // The scene being left is destroyed when its transition ends. The back link of the scene
  // returned to is not touched, so going back can continue from there.
  return Xui::Swap(current, back, kXuiTransitionBackFrom, kXuiTransitionDestroyed, kXuiTransitionBackTo);
}

std::int32_t XuiSceneNavigateNewPage(_XUIOBJ* current, _XUIOBJ* next, std::uint8_t) {
  if (!Xui::CheckPair(current, next)) return XUI_E_FAIL;
  Xui::XuiCanvas* canvas = Xui::XuiCanvasFromHandle(Xui::XuiFindCanvasOf(current));
  // The whole back chain goes; the visited set ends a chain that loops.
  std::set<_XUIOBJ*> dropped;
  for (_XUIOBJ* back = Xui::XuiSceneGetBackScene(current); back && dropped.insert(back).second;) {
    // The next link is asked for before its owner is destroyed. With page C in front, B behind it
    // and A behind B, the loop drops B and then A, and C itself goes when its transition ends.
    _XUIOBJ* const further = Xui::XuiSceneGetBackScene(back);
    if (XuiScene* s = XuiSceneFromHandle(back)) {
      if (canvas) canvas->RemoveUnlinkedScene(s->m_dwNavSlot, back);
    }
    XuiDestroyObject(back);
    back = further;
  }
  // The new page gets no back link here, as the chain behind it has just been destroyed.
  return Xui::Swap(current, next, kXuiTransitionFrom, kXuiTransitionDestroyed, kXuiTransitionTo);
}

std::int32_t XuiSceneNavigateBackToFirst(_XUIOBJ* scene) {
  return Xui::XuiFindCanvasOf(scene) ? XUI_E_FAIL : XUI_E_NO_CANVAS;
}

std::int32_t XuiScenePlayToTransition(_XUIOBJ* scene) { return Xui::PlayTransition(scene, kXuiTransitionTo); }
std::int32_t XuiScenePlayFromTransition(_XUIOBJ* scene) { return Xui::PlayTransition(scene, kXuiTransitionFrom); }
std::int32_t XuiScenePlayBackToTransition(_XUIOBJ* scene) { return Xui::PlayTransition(scene, kXuiTransitionBackTo); }
std::int32_t XuiScenePlayBackFromTransition(_XUIOBJ* scene) {
  return Xui::PlayTransition(scene, kXuiTransitionBackFrom);
}

std::int32_t XuiSceneIsInTransition(_XUIOBJ* scene) {
  XuiScene const* s = XuiSceneFromHandle(scene);
  return s ? static_cast<std::int32_t>(s->m_bInTransition) : 0;
}

std::int32_t XuiSceneSetTransIndex(_XUIOBJ* scene, std::int32_t index, std::int32_t value) {
  XuiScene* s = XuiSceneFromHandle(scene);
  if (!s) return XUI_E_INVALID_HANDLE;
  if (index != 0 && index != 1) return XUI_E_INVALIDARG;
  s->m_dwTransIndex[index] = static_cast<std::uint32_t>(value);
  // Success answers the stored value itself, not XUI_S_OK.
  return value;
}

std::int32_t XuiSetInterruptTransitionsDefault(std::int32_t interrupt) {
  Xui::g_bInterruptTransitionsDefault = interrupt;
  return XUI_S_OK;
}

std::int32_t XuiGetInterruptTransitionsDefault() { return Xui::g_bInterruptTransitionsDefault; }

std::int32_t XuiSceneInterruptTransitions(_XUIOBJ* h) {
  // Meant for live objects other than scenes: a scene handle is refused in the same way as an
  // invalid one.
  if (!XuiHandleIsValid(h) || XuiSceneFromHandle(h)) return XUI_E_INVALIDARG;
  XUIMessage message;
  XuiMessage(&message, XM_INTERRUPT_TRANSITIONS);
  return XuiSendMessage(XuiGetOuter(h), &message);
}
