/*
 * Wraps the handle-based scene calls for the mole game, so that a null handle or a failed call
 * ends in null, -1, the caller's fallback or at most a trace, and callers can chain the steps
 * without checking each result. Lookups in the game scene fetch that scene anew at each call, and
 * nothing here is kept between calls. A mole's picture is cloned, placed, shown and then given the
 * scene as its owner before the group's render pass draws it.
 */
#include "MiniGames/WhackAMole/MoleXui.h"

#include <cstring>

#include "Base/Math/float/FloatHack.h"
#include "IStage/Core/ISCore.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Class/XuiVisual.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace MoleXui {

namespace {}

_XUIOBJ* gameScene() {
  _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_MiniGame);
  return scene ? XuiGetOuter(scene) : nullptr;
}

_XUIOBJ* findInScene(char const* id, _XUICLASS* cls) {
  _XUIOBJ* scene = gameScene();
  return scene ? Xui::XuiFindChildAll(scene, id, cls) : nullptr;
}

// Looks at direct children only, where findInScene searches all descendants. A child whose id
// cannot be read is passed over, but a failed step to the next sibling ends the search.
_XUIOBJ* childById(_XUIOBJ* group, char const* name) {
  if (!group || !name) return nullptr;
  _XUIOBJ* child = nullptr;
  XuiElementGetFirstChild(group, &child);
  while (child) {
    char const* id = nullptr;
    if (XuiElementGetId(child, &id) >= 0 && id && std::strcmp(id, name) == 0) return child;
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(child, &next) < 0) return nullptr;
    child = next;
  }
  return nullptr;
}

_XUIOBJ* childAt(_XUIOBJ* group, int index) {
  if (!group || index < 0) return nullptr;
  _XUIOBJ* child = nullptr;
  XuiElementGetFirstChild(group, &child);
  for (int i = 0; child && i < index; ++i) {
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(child, &next) < 0) return nullptr;
    child = next;
  }
  return child;
}

_XUIOBJ* cloneVisual(_XUIOBJ* control) {
  _XUIOBJ* visual = nullptr;
  if (!control || XuiCloneVisualFromControl(control, &visual) < 0 || !visual) {
    WAM_TRACE("[MoleXui] CloneVisualFromControl failed");
    return nullptr;
  }
  return visual;
}

void ownByGameScene(_XUIOBJ* visual) {
  if (Xui::XuiVisual* v = visual ? Xui::XuiVisualFromHandle(visual) : nullptr) v->m_hOwner = gameScene();
}

void playRange(_XUIOBJ* visual, char const* start, char const* end) {
  if (!visual || XuiVisualPlayRange(visual, start, start, end) < 0) WAM_TRACE("[MoleXui] Play timeline failed");
}

XuiVector position(_XUIOBJ* element, XuiVector fallback) {
  float v[3] = {0, 0, 0};
  if (!element || XuiElementGetPosition(element, v) < 0) return fallback;
  return {v[0], v[1], v[2]};
}

void setPosition(_XUIOBJ* element, XuiVector const& at) {
  float const v[3] = {at.x, at.y, at.z};
  if (element) XuiElementSetPosition(element, v);
}

void show(_XUIOBJ* element, bool visible) {
  if (element) XuiElementSetShow(element, visible ? 1 : 0);
}

XUITimeline* timelineOf(_XUIOBJ* element) {
  XUITimeline* timeline = nullptr;
  if (!element || XuiElementGetTimeline(element, &timeline) < 0) return nullptr;
  return timeline;
}

std::int32_t currentFrame(XUITimeline const* timeline) {
  // Time 500 gives frame 30, as 0.06 frames a millisecond make 60 a second.
  return timeline ? FloatHack::FloatToInt(static_cast<float>(timeline->mTime) * 0.06f) : -1;
}

std::int32_t namedFrame(XUITimeline* timeline, char const* name) {
  if (!timeline || !name) return -1;
  XUINamedFrame const* frame = XUITimeline_FindNamedFrame(timeline, name);
  // A named frame's time is a frame number already, so it is not scaled as in currentFrame.
  return frame ? static_cast<std::int32_t>(frame->mTime) : -1;
}

}  // namespace MoleXui
