/*
 * Steers an on-screen catcher from the messages it is sent. Key and touch handlers set the two
 * steering flags and the drag reference mTouchPos; each unpaused timer tick turns the flags into a
 * speed and moves the hot point and the element by the same step. UpdateByInput picks an action of
 * the base class from the flags and the facing, and the end of an action comes back through
 * ActionFinished, so a finished turn goes on as a move. OnInitResources has to run before the
 * first tick, because it records the start and has the base fill its action table.
 */
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"

#include <algorithm>

#include "Base/sys.h"
#include "BaseFramework/InputManager.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace {
// Constructed for its effect during static initialisation; nothing else here refers to it.
IStage::ISClassRegistration const kClass(CatchObjectVehicle::BuiltInClass("ISCatchObjectVehicle", "XuiControl"));
constexpr int kKeyRight = 1;
constexpr int kKeyLeft = 2;
// A finger this close to the drag reference stops the catcher.
constexpr float kDragDeadZone = 10.0f;

// Strictly inside the element's rectangle (its position and its size).
bool Inside(_XUIOBJ* element, float x, float y) {
  float p[3] = {0, 0, 0};
  // A null element counts as a miss, so TouchDown can pass the pad on without checking that it was
  // found.
  if (!element || XuiElementGetPosition(element, p) < 0) return false;
  XUIMessage ask;
  XUIMessageGetBounds bounds{0, 0};
  XuiMessage(&ask, XM_GET_BOUNDS);
  _XuiMessageExtra(&ask, &bounds, sizeof(bounds));
  if (XuiSendMessage(element, &ask) < 0 || !ask.bHandled) return false;
  return p[0] < x && x < p[0] + bounds.cx && p[1] < y && y < p[1] + bounds.cy;
}
}  // namespace

std::int32_t CatchObjectVehicle::OnCreate() {
  // Dragging() is true while neither coordinate equals kNoTouch, so this starts the catcher with
  // no drag.
  mTouchPos = Vec3(kNoTouch, kNoTouch, 0);
  OnBaseCreate(&m_hObj);
  return 0;
}

std::int32_t CatchObjectVehicle::OnInitResources() {
  mMoveLeft = mMoveRight = 0;
  CatchObjectParamGame const& game = CatchObjectParamReader::Get().mGame;
  mHotPoint.x = static_cast<float>(game.mStartPosX);
  mHotPoint.y = static_cast<float>(game.mStartPosY);
  // Makes the first tick start the right-facing stand. ChangeAction does nothing until the base
  // call below has filled the action table.
  mFirstFrame = 1;
  mStartHotPoint = mHotPoint;
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(m_hObj, p);
  mStartPosition = Vec3(p[0], p[1], p[2]);
  OnBaseInitResources();
  return 0;
}

int CatchObjectVehicle::ChangeStateAction(int n) {
  if (CheckStateValid(n)) ChangeAction(n);
  return 0;
}

int CatchObjectVehicle::ActionFinished() {
  UpdateByInput();
  return 0;
}

void CatchObjectVehicle::StandFacing() {
  ChangeAction(GetDirectionIsLeft() ? eAction_NormalLeft : eAction_NormalRight);
}

void CatchObjectVehicle::Reset() {
  // Cleared before the action is ended, because ending it can reach UpdateByInput through
  // ActionFinished, and a flag still set would start a move.
  mMoveLeft = mMoveRight = 0;
  EndCurrentAction();
  StandFacing();
}

// The hot point and the element go back together, since OnTimer shifts both by the same step and
// relies on their distance staying the same.
void CatchObjectVehicle::RestoreStart() {
  mHotPoint = mStartHotPoint;
  float const p[3] = {mStartPosition.x, mStartPosition.y, mStartPosition.z};
  XuiElementSetPosition(m_hObj, p);
}

void CatchObjectVehicle::StartPlay() {
  InputMessage kept{};
  if (Dragging() || !mKeptInput.AtPlayStart(kept) || kept.type != InputMessage::eTouchHit) return;
  InputMessage::Point const at = kept.TouchPoint();
  TouchDown(static_cast<float>(at.x), static_cast<float>(at.y));
  // TouchDown leaves no drag when the point is on neither the catcher nor the pad, and then there
  // is no finger to follow.
  if (Dragging()) mHeldFinger = 1;
}

// Sets just the reference; the steering comes with the next move or followed tick. With the hot
// point at 200, a pad touch at 300 then steers right at once, while a touch on the catcher is its
// own reference and has to be dragged first.
void CatchObjectVehicle::TouchDown(float x, float y) {
  if (Inside(m_hObj, x, y)) {
    mTouchPos = Vec3(x, y, 0);
    return;
  }
  _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_MiniGame);
  _XUIOBJ* pad = scene ? Xui::XuiFindChildAll(scene, "Blocker_Control_Style2", nullptr) : nullptr;
  if (Inside(pad, x, y)) mTouchPos = mHotPoint;
}

// Clearing both flags first means a drag never leaves the two set together. With the reference at
// 200, x 210 is still in the dead zone and stops the catcher, while 211 steers right.
void CatchObjectVehicle::SteerTowards(float x) {
  mMoveLeft = mMoveRight = 0;
  if (x - mTouchPos.x > kDragDeadZone)
    mMoveRight = 1;
  else if (mTouchPos.x - x > kDragDeadZone)
    mMoveLeft = 1;
  UpdateByInput();
}

void CatchObjectVehicle::FollowHeldFinger() {
  if (!mHeldFinger) return;
  TPData const& touch = InputManager::instance().getTouchScreen().current();
  // Ends the drag as OnMouseUp does, and clearing mHeldFinger makes later ticks return at once.
  if (!touch.pressed || !Dragging()) {
    mHeldFinger = 0;
    mTouchPos = Vec3(kNoTouch, kNoTouch, 0);
    mMoveLeft = mMoveRight = 0;
    UpdateByInput();
    return;
  }
  SteerTowards(static_cast<float>(touch.x));
}

void CatchObjectVehicle::Stun_Set(float seconds) {
  mStunTimer.Set(seconds);
  // Key releases are refused while the stun runs, so a flag left set here would keep steering
  // after it.
  mMoveLeft = mMoveRight = 0;
}

// Two flags set together cancel out to a stand. A turn already counts as facing its new side:
// asking for left again during eAction_TurnR2L requests eAction_MoveLeft, which the base queues
// behind the turn.
void CatchObjectVehicle::UpdateByInput() {
  bool const left = mMoveLeft != 0, right = mMoveRight != 0;
  bool const facingLeft = GetDirectionIsLeft() != 0;
  if (left && !right) {
    ChangeAction(facingLeft ? eAction_MoveLeft : eAction_TurnR2L);
  } else if (right && !left) {
    ChangeAction(facingLeft ? eAction_TurnL2R : eAction_MoveRight);
  } else {
    StandFacing();
  }
}

std::int32_t CatchObjectVehicle::OnTimer() {
  if (mFirstFrame) {
    ChangeAction(eAction_NormalRight);
    mFirstFrame = 0;
  }
  // Returning here also holds both timers, so a stun or a speed-up does not run out during a
  // pause.
  if (mPause) {
    mPausedBefore = 1;
    return 0;
  }
  // The steering taken while paused plays its move on the first free tick.
  if (mPausedBefore && IsMoving()) UpdateByInput();
  FollowHeldFinger();
  mPausedBefore = 0;
  CatchObjectParamGame const& game = CatchObjectParamReader::Get().mGame;
  float const speed = mSpeedUpTimer.IsRunning() ? game.mVehicleSpeedEx : game.mVehicleSpeed;
  float v = 0;
  if (mMoveLeft) v = -speed;
  if (mMoveRight) v += speed;
  if (mStunTimer.IsRunning()) v = 0;
  float const t = sys::getElapsedTime();
  float dx = v * t;
  // Equal borders mean no limit. Otherwise the step is cut to what is left: a hot point at 95 with
  // a border at 100 turns a step of 10 into 5. The min and max accept the borders in either order,
  // as std::clamp needs lo not above hi.
  if (game.mBorderLeft != game.mBorderRight) {
    float const lo = static_cast<float>(std::min(game.mBorderLeft, game.mBorderRight));
    float const hi = static_cast<float>(std::max(game.mBorderLeft, game.mBorderRight));
    dx = std::clamp(mHotPoint.x + dx, lo, hi) - mHotPoint.x;
  }
  mHotPoint.x += dx;
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(m_hObj, p);
  p[0] += dx;
  XuiElementSetPosition(m_hObj, p);
  // The reference travels with the catcher, which so stops under the finger.
  if (Dragging()) mTouchPos.x += dx;
  // Counted down after the move, so the catcher still stands on the tick that ends the stun.
  if (mStunTimer.Update(t)) {
    EndCurrentAction();
    StandFacing();
  }
  mSpeedUpTimer.Update(t);
  return 0;
}

std::int32_t CatchObjectVehicle::OnKeyDown(XUIMessageInput* input, std::int32_t& handled) {
  handled = 1;
  if (mStunTimer.IsRunning()) return XUI_E_FAIL;
  // Taken while paused too: a key held down from the countdown steers the
  // catcher from the moment the round runs, as a held finger does.
  std::uint32_t const key = input ? input->dwKeyCode : 0;
  if (key == kKeyLeft) mMoveLeft = 1;
  if (key == kKeyRight) mMoveRight = 1;
  if (!mPause) UpdateByInput();
  return 0;
}

std::int32_t CatchObjectVehicle::OnKeyUp(XUIMessageInput* input, std::int32_t& handled) {
  handled = 1;
  if (mStunTimer.IsRunning()) return XUI_E_FAIL;
  std::uint32_t const key = input ? input->dwKeyCode : 0;
  if (key == kKeyLeft) mMoveLeft = 0;
  if (key == kKeyRight) mMoveRight = 0;
  if (!mPause) UpdateByInput();
  return 0;
}

std::int32_t CatchObjectVehicle::OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled) {
  handled = 1;
  // A new touch replaces the finger held from before the round, which is then no longer polled.
  mHeldFinger = 0;
  if (!mouse) return 0;
  InputMessage const touch = InputMessage::Touch(
      InputMessage::eTouchHit, 0, InputMessage::Point{static_cast<int>(mouse->x), static_cast<int>(mouse->y)});
  // Take decides by the phase whether the touch acts now; StartPlay asks the same object for one
  // it kept. The touch offered to it is cut to whole numbers, 12.7 to 12, while TouchDown gets the
  // fraction.
  if (mKeptInput.Take(touch, mInputPhase)) TouchDown(mouse->x, mouse->y);
  return 0;
}

std::int32_t CatchObjectVehicle::OnMouseMove(XUIMessageMouse* mouse, std::int32_t& handled) {
  handled = 1;
  if (mPause || !Dragging() || !mouse) return 0;
  SteerTowards(mouse->x);
  return 0;
}

// Unlike a move, letting go is taken while paused too, so no drag is left over when play goes on.
std::int32_t CatchObjectVehicle::OnMouseUp(XUIMessageMouse*, std::int32_t& handled) {
  handled = 1;
  mHeldFinger = 0;
  mTouchPos = Vec3(kNoTouch, kNoTouch, 0);
  mMoveLeft = mMoveRight = 0;
  UpdateByInput();
  return 0;
}

std::int32_t CatchObjectVehicle::DispatchMessage(CatchObjectVehicle* self, XUIMessage* message) {
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_DESTROY:
      self->OnBaseDestroy();
      return 0;
    case XM_TIMER:
      return self->OnTimer();
    case XM_INIT_RESOURCES:
      return self->OnInitResources();
    case XM_KEY_DOWN:
      return self->OnKeyDown(static_cast<XUIMessageInput*>(message->pvData), handled);
    case XM_KEY_UP:
      return self->OnKeyUp(static_cast<XUIMessageInput*>(message->pvData), handled);
    case XM_MOUSE_DOWN:
      return self->OnMouseDown(static_cast<XUIMessageMouse*>(message->pvData), handled);
    case XM_MOUSE_UP:
      return self->OnMouseUp(static_cast<XUIMessageMouse*>(message->pvData), handled);
    case XM_MOUSE_MOVE:
      return self->OnMouseMove(static_cast<XUIMessageMouse*>(message->pvData), handled);
    // The end of a visual range drives the action queue: the base starts the waiting action or
    // calls ActionFinished.
    case XM_TIMELINE_END:
      self->OnBaseTimelineEnd();
      return 0;
    case XM_PLAY_VISUAL:
      handled = 1;
      return 0;
    default:
      return 0;
  }
}
