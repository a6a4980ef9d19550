/*
 * Ties an item to its element: Create stores the handle and starts a frame timer, OnDestroy stops
 * it. The rest are helpers for derived items to show, animate, measure and move the element.
 */
#include "MiniGames/CatchObject/Item/CatchObjectItemBase.h"

#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"

namespace {
constexpr std::uint32_t kFrameTimer = 0;
constexpr float kAway = -5000.0f;
}  // namespace

int CatchObjectItemBase::OnDestroy() {
  XuiKillTimer(mObject, kFrameTimer);
  return 0;
}

int CatchObjectItemBase::Create(_XUIOBJ* element) {
  // Stored before OnCreate, so that an override can already use the element.
  mObject = element;
  OnCreate();
  XuiSetTimer(element, kFrameTimer, 0);
  return 0;
}

void CatchObjectItemBase::MoveAway() {
  // Only the hot point moves; the element stays where it is and is hidden.
  mHotPoint.x = kAway;
  mHotPoint.y = kAway;
  // Hidden as well: the clean-up runs only while a round runs, and an item
  // done at a round's end would otherwise stay frozen over the card.
  SetShown(false);
}

void CatchObjectItemBase::PlayRange(char const* start, char const* end, char const* initial) const {
  XuiControlPlayVisualRange(mObject, start, initial, end);
}

void CatchObjectItemBase::SetShown(bool shown) const {
  if (Xui::XuiElement* element = Xui::XuiElementFromHandle(mObject)) element->Show = shown ? 1 : 0;
}

CatchObjectItemBase::Vec3 CatchObjectItemBase::ScaledBounds(_XUIOBJ* element) {
  XUIMessage ask;
  XUIMessageGetBounds bounds{0, 0};
  XuiMessage(&ask, XM_GET_BOUNDS);
  _XuiMessageExtra(&ask, &bounds, sizeof(bounds));
  // A failed or unanswered request counts as size 0. Otherwise bounds of 40 x 20 at scale 1.5 and
  // 2 give 60 x 40.
  if (XuiSendMessage(element, &ask) < 0 || !ask.bHandled) bounds = {0, 0};
  float scale[3] = {1, 1, 1};
  XuiElementGetScale(element, scale);
  return Vec3(bounds.cx * scale[0], bounds.cy * scale[1], 0);
}

_XUIOBJ* CatchObjectItemBase::Visual() const {
  if (!Xui::XuiControlFromHandle(mObject)) return nullptr;
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(mObject, &visual) < 0) return nullptr;
  return visual;
}

// Moves the element alone; a caller that tracks a hot point must shift that too.
void CatchObjectItemBase::ShiftElement(_XUIOBJ* element, Vec3 const& step) {
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(element, p);
  p[0] += step.x;
  p[1] += step.y;
  p[2] += step.z;
  XuiElementSetPosition(element, p);
}
