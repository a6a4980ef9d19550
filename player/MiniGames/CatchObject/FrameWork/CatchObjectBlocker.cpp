/*
 * Turns touches on one control into messages for a list of targets. A touch down is forwarded at
 * once and its position remembered; moves just update that position, and the timer started at
 * XM_INIT sends it on. A touch up ends the hold and is forwarded in whole pixels.
 */
#include "MiniGames/CatchObject/FrameWork/CatchObjectBlocker.h"

#include <cmath>

#include "IStage/Core/IStageClassTable.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"

namespace {
IStage::ISClassRegistration const kClass(CatchObjectBlocker::BuiltInClass("ISCatchObjectBlocker", "XuiControl"));
constexpr std::uint32_t kFrameTimer = 0;
}  // namespace

void CatchObjectBlocker::Forward(std::uint32_t id, XUIMessageMouse* mouse) const {
  // A copy per target: a target may change the payload it is handed.
  for (_XUIOBJ* target : mTargets) {
    XUIMessageMouse copy;
    XUIMessage message;
    XuiMessage(&message, id);
    _XuiMessageExtra(&message, &copy, sizeof(copy));
    copy = *mouse;
    XuiSendMessage(XuiGetOuter(target), &message);
  }
}

std::int32_t CatchObjectBlocker::DispatchMessage(CatchObjectBlocker* self, XUIMessage* message) {
  XUIMessageMouse* mouse = static_cast<XUIMessageMouse*>(message->pvData);
  switch (message->dwMessage) {
    case XM_INIT:
      XuiSetTimer(self->m_hObj, kFrameTimer, 0);
      // Both at -1 stands for no touch held, which is what Holding tests before the timer sends
      // anything.
      self->mHeldX = self->mHeldY = -1;
      return 0;
    case XM_DESTROY:
      XuiKillTimer(self->m_hObj, kFrameTimer);
      return 0;
    case XM_MOUSE_DOWN:
      if (!mouse) return 0;
      self->mHeldX = mouse->x;
      self->mHeldY = mouse->y;
      self->Forward(XM_MOUSE_DOWN, mouse);
      return 0;
    case XM_MOUSE_MOVE:
      if (!mouse) return 0;
      self->mHeldX = mouse->x;
      self->mHeldY = mouse->y;
      return 0;
    case XM_TIMER: {
      if (!self->Holding()) return 0;
      XUIMessageMouse held{};
      // Drops the fraction toward zero, so 12.7 is sent as 12; mHeldX itself keeps the fraction.
      held.x = std::trunc(self->mHeldX);
      held.y = std::trunc(self->mHeldY);
      self->Forward(XM_MOUSE_MOVE, &held);
      return 0;
    }
    case XM_MOUSE_UP: {
      // Cleared before the payload is tested, so the hold ends even when the message carries none.
      self->mHeldX = self->mHeldY = -1;
      if (!mouse) return 0;
      XUIMessageMouse up{};
      up.dwButton = mouse->dwButton;
      up.dwReserved0 = mouse->dwReserved0;
      up.x = std::trunc(mouse->x);
      up.y = std::trunc(mouse->y);
      self->Forward(XM_MOUSE_UP, &up);
      return 0;
    }
    default:
      return 0;
  }
}
