/*
 * Drives the timelines of an element and its subtree, and handles the element class's timeline
 * messages. Play, stop and goto share one recursive walk, which resolves a handle, operates the
 * element's timeline and goes on to its children. Named frames are turned into frame numbers
 * before that walk starts. Elements own their timelines, so replacing a timeline or one of its
 * subtimelines also releases what was there. Pause and resume travel as messages from element to
 * element and do not use the walk.
 */
#include "Xui/XuiElementTimeline.h"

#include <cstring>

#include "Base/Math/float/FloatHack.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUISubtimeline.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

using Xui::XuiElement;
using Xui::XuiElementFromHandle;

namespace {

// Operates each element's own timeline, then the children's (first to last)
// unless the element stops recursion; a child without element ends the walk.
template <class F>
std::int32_t Walk(_XUIOBJ* h, bool recurse, F const& operate) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  // An element without a timeline is passed over, but its children are still visited.
  if (e->m_pTimeline) operate(e);
  // Tested after the operation, so an element that stops recursion still has its own timeline
  // operated.
  if (!recurse || e->DisableTimelineRecursion) return XUI_S_OK;
  // The next link is read after the child's walk returns, so the operation must leave the sibling
  // list intact.
  for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) {
    std::int32_t const status = Walk(c->m_hObj, recurse, operate);
    // Siblings after the failing child are not reached, and timelines operated before it stay
    // changed.
    if (status < 0) return status;
  }
  return XUI_S_OK;
}

}  // namespace

std::int32_t XuiElementPlayTimeline(_XUIOBJ* h, std::int32_t start, std::int32_t initial, std::int32_t end,
                                    std::int32_t loop, std::int32_t recurse) {
  return Walk(h, recurse != 0, [&](XuiElement* e) {
    // An element that keeps its subtree to itself always runs its whole
    // timeline looped.
    bool const own = e->DisableTimelineRecursion != 0;
    // With start 10, initial 10, end 40 and loop 0, a plain element plays to 40 unlooped. One with
    // the flag set gets end -1 and loop 1, but still starts at 10.
    XUITimeline_Play(e->m_pTimeline, start, initial, own ? -1 : end, own ? 1u : static_cast<std::uint32_t>(loop), 1);
  });
}

std::int32_t XuiElementStopTimeline(_XUIOBJ* h, std::int32_t recurse) {
  return Walk(h, recurse != 0, [](XuiElement* e) { XUITimeline_Stop(e->m_pTimeline); });
}

std::int32_t XuiElementGotoTimeline(_XUIOBJ* h, std::int32_t frame, std::int32_t recurse) {
  // The same frame number goes to each timeline reached, whatever that timeline's length.
  return Walk(h, recurse != 0, [frame](XuiElement* e) { XUITimeline_GotoFrame(e->m_pTimeline, frame); });
}

std::int32_t XuiElementFindNamedFrame(_XUIOBJ* h, char const* name, std::int32_t* frame) {
  if (!frame) return XUI_E_POINTER;
  *frame = -1;
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  // Success with frame -1, so callers must test the frame and not the status, as
  // XuiElementInitUserFocus does.
  if (!e->m_pTimeline || !name) return XUI_S_OK;
  XUINamedFrame const* found = XUITimeline_FindNamedFrame(e->m_pTimeline, name);
  if (found) *frame = static_cast<std::int32_t>(found->mTime);
  return XUI_S_OK;
}

std::int32_t XuiElementGetTimeline(_XUIOBJ* h, XUITimeline** out) {
  if (!out) return XUI_E_POINTER;
  *out = nullptr;
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  *out = e->m_pTimeline;
  return XUI_S_OK;
}

std::int32_t XuiElementSetTimeline(_XUIOBJ* h, XUITimeline* tl) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  // Setting the timeline the element already has must not delete it, or the pointer stored next
  // would dangle. On an invalid handle tl is not taken and stays with the caller.
  if (e->m_pTimeline && e->m_pTimeline != tl) Xui::XuiDeleteTimeline(e->m_pTimeline);
  e->m_pTimeline = tl;
  return XUI_S_OK;
}

std::int32_t XuiElementSetSubtimeline(_XUIOBJ* h, XUISubtimeline* record, std::int32_t index) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  XUITimeline* tl = e->m_pTimeline;
  // Success, yet nothing has moved: the record still has its keyframes and their ownership.
  if (!tl) return XUI_S_OK;
  if (!record || index < 0 || index >= tl->mSubtimelineCount) return XUI_E_FAIL;
  XUISubtimeline& slot = tl->mSubtimelines[index];
  // Destructing the slot would otherwise destroy the very record that is about to be copied.
  if (&slot == record) return XUI_S_OK;
  // Both records would free one bindings array: the slot gets a copy. What
  // the slot held before is released rather than overwritten.
  XUIPropBinding* bindings = nullptr;
  if (record->mBindingCount > 0 && record->mBindings) {
    // Allocated before the slot is touched, so running out of memory leaves both slot and record
    // as they were.
    bindings = Xui::XuiCountedArrayAlloc<XUIPropBinding>(static_cast<std::uint32_t>(record->mBindingCount));
    if (!bindings) return XUI_E_OUTOFMEMORY;
    std::memcpy(bindings, record->mBindings, sizeof(XUIPropBinding) * static_cast<std::size_t>(record->mBindingCount));
  }
  XUISubtimeline_Destruct(&slot);
  // Copies the keyframe ownership flag as well, so this has to come before the record is marked as
  // shared. A record with flag 0 gives the slot 0, making it the owner, and then becomes 1 itself.
  // A record that was already shared leaves the slot sharing too.
  slot = *record;
  slot.mBindings = bindings;
  // Keeps count and pointer in step: a record with count 3 but null bindings yields a slot with
  // count 0.
  if (!bindings) slot.mBindingCount = 0;
  if (!record->mKeyframesShared) record->mKeyframesShared = 1;
  return XUI_S_OK;
}

std::int32_t XuiElementDisallowRecursiveTimelineControl(_XUIOBJ* h, std::int32_t disallow) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  e->DisableTimelineRecursion = disallow;
  return XUI_S_OK;
}

namespace Xui {

std::int32_t XuiElementPlayTimelineB(_XUIOBJ* h, char const* startName, char const* endName, std::int32_t loop,
                                     std::int32_t recurse) {
  XuiElement* e = XuiElementFromHandle(h);
  if (!e) return XUI_E_INVALID_HANDLE;
  if (!e->m_pTimeline || !startName) return XUI_E_FAIL;
  // Both names are looked up in this element's timeline alone. With recurse, the resulting numbers
  // are then applied to the descendants too, whatever their own named frames say.
  XUINamedFrame const* start = XUITimeline_FindNamedFrame(e->m_pTimeline, startName);
  if (!start) return XUI_E_FAIL;
  std::int32_t const startFrame = static_cast<std::int32_t>(start->mTime);
  XUINamedFrame const* end = endName ? XUITimeline_FindNamedFrame(e->m_pTimeline, endName) : nullptr;
  std::int32_t const endFrame = end ? static_cast<std::int32_t>(end->mTime) : -1;
  XuiElementPlayTimeline(h, startFrame, startFrame, endFrame, loop, recurse);
  return XUI_S_OK;
}

std::int32_t XuiElementOnTimelineEnd(XuiElement* element) {
  _XUIOBJ* const h = element->m_hObj;
  if (element->m_pTimeline) {
    // The timeline's mTime is scaled to a frame number, unlike a named frame's mTime, which is
    // used directly. An mTime of 1000 gives frame 60.
    float const frame = static_cast<float>(element->m_pTimeline->mTime) * 0.06f;
    XuiElementGotoTimeline(h, FloatHack::FloatToInt(frame), 1);
  }
  if (!element->DisableTimelineRecursion) {
    // Stops the children's subtrees but not this element's own timeline.
    for (XuiElement* c = element->m_pFirstChild; c; c = c->m_pNext) XuiElementStopTimeline(c->m_hObj, 1);
  }
  return XUI_S_OK;
}

std::int32_t XuiElementOnTimelinePause(XuiElement* element, std::uint32_t message) {
  if (element->m_pTimeline) {
    if (message == XM_TIMELINE_PAUSE) {
      XUITimeline_Pause(element->m_pTimeline);
    } else {
      // Anything other than XM_TIMELINE_PAUSE resumes, so callers must pass one of the two
      // messages.
      XUITimeline_Resume(element->m_pTimeline);
    }
  }
  // A control's visual is no child, but its animation pauses with it.
  XuiControl const* control = XuiControlFromHandle(element->m_hObj);
  if (control && control->m_hVisual) {
    XUIMessage m;
    XuiMessage(&m, message);
    XuiSendMessage(XuiGetOuter(control->m_hVisual), &m);
  }
  // DisableTimelineRecursion is not consulted here, so pause and resume also reach children that
  // play and stop would skip. Each child gets a fresh message, so nothing one receiver writes into
  // it carries over to the next.
  for (XuiElement* c = element->m_pFirstChild; c; c = c->m_pNext) {
    XUIMessage m;
    XuiMessage(&m, message);
    XuiSendMessage(XuiGetOuter(c->m_hObj), &m);
  }
  return XUI_S_OK;
}

}  // namespace Xui
