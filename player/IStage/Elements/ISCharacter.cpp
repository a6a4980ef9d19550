/*
 * Makes a page animation that can be dragged by touch, reports a press, and is kept out of the
 * page's collision shapes. Touch down starts a drag and a press timer; a move during the drag
 * cancels the press and calls Drag, while a timer that runs out first ends the drag and sends the
 * press. Rendering holds a dragged character at its stored position and then measures the
 * collision box from which the next Drag starts. OnMouseDown and OnMouseUp also switch the
 * engine's sweep input off and on around a drag.
 */
#include "IStage/Elements/ISCharacter.h"

#include <cmath>
#include <cstdint>

#include "IStage/Core/IStageClassTable.h"
#include "GE2D/Collision2D.h"
#include "Base/Math/float/tMath.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Elements/CollisionData.h"
#include "IStage/Elements/ISCollisionData.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISCharacter::BuiltInClass("ISCharacter", "ISTouchAnimation"));

using Box = tMath::tAABB<float, 2>;
using Vec2 = tMath::tVector<float, 2>;

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// How far a must move along one axis to leave b; false without overlap.
bool AxisOverlap(float aMin, float aMax, float bMin, float bMax, float* candidate) {
  // Here a starts at or before b. With a = 0..10 and b = 8..20 the candidates are -2 and -20, and
  // -2 moves a out to the left.
  if (aMin <= bMin) {
    if (!(bMin <= aMax)) return false;
    float const left = bMin - aMax, right = aMin - bMax;
    *candidate = std::fabs(left) < std::fabs(right) ? left : right;
    return true;
  }
  // Here a starts inside b: a = 8..12 and b = 5..10 give 2, a move to the right.
  if (aMin < bMax) {
    *candidate = bMax - aMin;
    return true;
  }
  // Touching edges count as an overlap of depth 0, which the caller's strict comparison with
  // magnitude then passes over.
  if (aMin == bMax) {
    *candidate = 0;
    return true;
  }
  return false;
}

Box Shift(Box const& box, Vec2 const& by) {
  return Box(box.min.x + by.x, box.min.y + by.y, box.max.x + by.x, box.max.y + by.y);
}

}  // namespace

XUIElementPropDef const* ISCharacter::_GetPropDef(unsigned long* count) {
  typedef ISCharacter S;
  static XUIElementPropDef rows[1] = {
      XuiPropRow<S>("Dragable", kXUIPropValTypeBool, Xui::XuiPropOffset(&S::m_bDragable), XuiDefault_True()),
  };
  static bool const sorted = (Xui::XuiSortPropDefTable(rows, 1), true);
  (void)sorted;
  if (count) *count = 1;
  return rows;
}

std::int32_t ISCharacter::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISCharacter, &ISCharacter::OnRender>(this);
  XuiSetRenderDelegate(m_hObj, &d);
  m_bDragable = 1;
  return XUI_S_OK;
}

// Stores the world bounds as min x, min y, max x, max y, the order in which Drag reads them.
// Without an element the previous box stays.
void ISCharacter::UpdateCollisionAABB() {
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  if (!e) return;
  Box const box = ISCollisionData::WorldBounds(e);
  m_collisionBox[0] = box.min.x;
  m_collisionBox[1] = box.min.y;
  m_collisionBox[2] = box.max.x;
  m_collisionBox[3] = box.max.y;
}

// Claims the message and invokes the base's rendering by hand, because the order matters: pin the
// position, draw, then measure the box. The box is refreshed even when the base reports a failure,
// and that status is what the caller gets.
std::int32_t ISCharacter::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  // Timelines that animate the position cannot move a dragged character.
  if (m_bDragged) XuiElementSetPosition(m_hObj, m_draggedPosition);
  _XUIOBJ* base = nullptr;
  std::int32_t status = XuiGetBaseObject(m_hObj, &base);
  if (status >= 0 && base) {
    XUIMessage message;
    XUIMessageRender payload;
    XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, render ? render->dwColorFactor : 0,
                     render ? render->nBlendMode : 0);
    status = XuiInvokeRender(base, &message);
  }
  UpdateCollisionAABB();
  return status;
}

std::int32_t ISCharacter::OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled) {
  handled = 1;
  XUIMessage message;
  XUIMessageEnableState enabled;
  XuiMessageEnableState(&message, &enabled, XM_GET_ENABLE_STATE, 0);
  XuiSendMessage(XuiGetOuter(m_hObj), &message);
  // A disabled character has already claimed the touch, so it swallows it without a drag or a
  // press.
  if (!enabled.bEnabled) return XUI_S_OK;
  if (m_bDragable) {
    m_bDragging = 1;
    ISInput_SweepEnable(0);
    // Remembers that this character switched the sweep off, so that OnMouseUp switches it back on
    // only in that case.
    m_bSweepOff = 1;
    if (mouse) {
      // The first move measures its delta from this point.
      m_lastTouch[0] = mouse->x;
      m_lastTouch[1] = mouse->y;
    }
  }
  // Set for a character that can't be dragged too; as m_bDragging then isn't set here, moves don't
  // cancel its press.
  m_bPressPending = 1;
  XuiSetTimer(m_hObj, kPressTimer, kPressTimerPeriod);
  return XUI_S_OK;
}

std::int32_t ISCharacter::OnTimer(XUIMessageTimer* timer, std::int32_t& handled) {
  // Every timer stops here, so the base's idle animations never run; only
  // the press timer reports the press.
  handled = 1;
  if (!timer || timer->nId != kPressTimer) return XUI_S_OK;
  // Killed at its first run, so one touch reports at most one press.
  XuiKillTimer(m_hObj, kPressTimer);
  if (!m_bPressPending) return XUI_S_OK;
  // Once the press is reported, further moves of the same touch no longer drag. The sweep stays
  // off until the touch is lifted.
  m_bDragging = 0;
  m_bPressPending = 0;
  std::uint8_t user = XuiGetMouseUser();
  XUIMessage message;
  XuiMessage(&message, XM_NOTIFY);
  XUINotify notify{XUI_NOTIFY_PRESS, m_hObj, 1, &user};
  message.pvData = &notify;
  message.cbData = 16;
  return XuiBubbleMessage(m_hObj, &message);
}

// Leaves the press timer and m_bPressPending alone, so a tap shorter than the timer still reports
// its press after the finger is up.
std::int32_t ISCharacter::OnMouseUp() {
  if (m_bSweepOff) ISInput_SweepEnable(1);
  m_bSweepOff = 0;
  m_bDragging = 0;
  return XUI_S_OK;
}

std::int32_t ISCharacter::OnMouseMove(XUIMessageMouse* mouse, std::int32_t& handled) {
  handled = 1;
  if (!m_bDragging || !mouse) return XUI_S_OK;
  // The first move that reaches this point turns the touch into a drag for good, however short the
  // move is.
  m_bPressPending = 0;
  XuiKillTimer(m_hObj, kPressTimer);
  Drag(mouse->x, mouse->y);
  return XUI_S_OK;
}

// Moves the character by the step since the last touch point, in three stages: predict the box and
// position, take back motion that ran into a shape, then push out of overlaps that remain. Without
// shapes the full step is applied.
void ISCharacter::Drag(float x, float y) {
  Vec2 const delta(x - m_lastTouch[0], y - m_lastTouch[1]);
  m_lastTouch[0] = x;
  m_lastTouch[1] = y;
  // The stored corners are ordered by fmin and fmax first, since the tests below rely on min and
  // max being in order.
  Box moved(std::fmin(m_collisionBox[0], m_collisionBox[2]) + delta.x,
            std::fmin(m_collisionBox[1], m_collisionBox[3]) + delta.y,
            std::fmax(m_collisionBox[0], m_collisionBox[2]) + delta.x,
            std::fmax(m_collisionBox[1], m_collisionBox[3]) + delta.y);
  float position[3] = {};
  XuiElementGetPosition(m_hObj, position);
  Vec2 target(position[0] + delta.x, position[1] + delta.y);

  XUIMessage message;
  ISMGetCollisionData shapes;
  ISMessage(&message, XM_GET_COLLISION_DATA, &shapes, kISMGetCollisionDataSize);
  XuiBubbleMessage(XuiGetOuter(m_hObj), &message);
  if (shapes.mData && shapes.mCount > 0) {
    // Contacts while moving: the one met last in the step holds the character.
    Collision2DInput const input{delta, Vec2(), static_cast<float>(ISCore_GetFrameDeltaTime()) / 1000.0f};
    float latest = 0;
    Vec2 travel;
    for (int i = 0; i < shapes.mCount; ++i) {
      CollisionData const* shape = shapes.mData[i];
      if (!shape) continue;
      float f[4];
      shape->Floats(f);
      Collision2DOutput out;
      bool hit = false;
      if (shape->m_eType == eCollisionAABB) {
        hit = collision_AABB_AABB(moved, Box(f[0], f[1], f[2], f[3]), input, &out);
      } else if (shape->m_eType == eCollisionLineSeg) {
        hit = collision_AABB_Line(moved, tMath::tLineSeg2<float>(f[0], f[1], f[2], f[3]), input, &out);
      }
      // Of contacts at 0.2 and 0.7 the one at 0.7 is kept. A contact at time 0 isn't taken here
      // and is left to the overlap pass.
      if (hit && out.mTime > latest) {
        latest = out.mTime;
        travel = out.mBackOffA;
      }
    }
    if (latest > 0) {
      target = Vec2(target.x - travel.x, target.y - travel.y);
      // The box must shift along with the target, or the overlap pass would test a place the
      // character no longer takes.
      moved = Shift(moved, Vec2(-travel.x, -travel.y));
    }
    // Overlaps still left (also those the motion could not separate) are
    // pushed out.
    Vec2 correction;
    float magnitude = 0;
    for (int i = 0; i < shapes.mCount; ++i) {
      CollisionData const* shape = shapes.mData[i];
      if (!shape) continue;
      float f[4];
      shape->Floats(f);
      if (shape->m_eType == eCollisionAABB) {
        Box const b(f[0], f[1], f[2], f[3]);
        float cx = 0, cy = 0;
        // Boxes overlap only if they do so on both axes; a gap on either one rules the shape out.
        if (!AxisOverlap(moved.min.x, moved.max.x, b.min.x, b.max.x, &cx)) continue;
        if (!AxisOverlap(moved.min.y, moved.max.y, b.min.y, b.max.y, &cy)) continue;
        // The shallower axis is the shorter way out, and a tie goes to x.
        bool const alongX = std::fabs(cx) <= std::fabs(cy);
        float const candidate = alongX ? cx : cy;
        if (std::fabs(candidate) > magnitude) {
          // Adds one unit of clearance. For cx = -2 the push is 2 + 1 = 3, and as the correction
          // is subtracted at the end, the character moves 3 to the left.
          float const push = -candidate - Sign(candidate);
          correction = alongX ? Vec2(push, 0) : Vec2(0, push);
          magnitude = std::fabs(candidate);
        }
      } else if (shape->m_eType == eCollisionLineSeg) {
        Vec2 normal, axis;
        float normalDepth = 0, axisDepth = 0;
        if (!tMath::tIntersectDetail2D(moved, tMath::tLineSeg2<float>(f[0], f[1], f[2], f[3]), &normal, &axis,
                                       &normalDepth, &axisDepth)) {
          continue;
        }
        // Takes the smaller of the two depths, the normal winning a tie. The axis result is
        // negated because the correction is subtracted later.
        if (!(std::fabs(normalDepth) > std::fabs(axisDepth))) {
          correction = Vec2(normal.x * normalDepth, normal.y * normalDepth);
        } else {
          correction = Vec2(-axis.x * axisDepth, -axis.y * axisDepth);
        }
        // Keeps the length of this correction, so that a box later in the list must be deeper to
        // replace it.
        magnitude = std::sqrt(correction.x * correction.x + correction.y * correction.y);
      }
    }
    if (magnitude != 0) target = Vec2(target.x - correction.x, target.y - correction.y);
  }
  float const placed[3] = {target.x, target.y, position[2]};
  XuiElementSetPosition(m_hObj, placed);
  // OnRender puts this copy back on each frame. Mouse up doesn't clear m_bDragged, so the
  // character stays where it was dropped.
  m_draggedPosition[0] = placed[0];
  m_draggedPosition[1] = placed[1];
  m_draggedPosition[2] = placed[2];
  m_bDragged = 1;
}

std::int32_t ISCharacter::DispatchMessage(ISCharacter* self, XUIMessage* message) {
  void* data = message->pvData;
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(data), handled);
    case XM_MOUSE_DOWN:
      return self->OnMouseDown(static_cast<XUIMessageMouse*>(data), handled);
    case XM_MOUSE_MOVE:
      return self->OnMouseMove(static_cast<XUIMessageMouse*>(data), handled);
    case XM_MOUSE_UP:
      return self->OnMouseUp();
    case XM_TIMER:
      return self->OnTimer(static_cast<XUIMessageTimer*>(data), handled);
    case XM_DESTROY:
      // Stops a press still waiting on the timer from arriving for a destroyed object. The message
      // stays unclaimed.
      XuiKillTimer(self->m_hObj, kPressTimer);
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
