#pragma once
#include <cstdint>

#include "MiniGames/Base/MiniGameKeptInput.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicleBase.h"
#include "MiniGames/CatchObject/FrameWork/SimpleTimer.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageInput;
struct XUIMessageMouse;

// The catcher the child steers along the bottom of a catch game
// ("ISCatchObjectVehicle"): by dragging and by the left and right keys, at
// "CatchObject.Vehicle.Speed" (or "SpeedEx" while sped up), between the
// game's borders, standing still while stunned.
class CatchObjectVehicle : public CatchObjectVehicleBase, public XuiObjectImplBase<CatchObjectVehicle> {
 public:
  static constexpr float kNoTouch = -100.0f;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(CatchObjectVehicle* self, XUIMessage* message);

  std::int32_t OnTimer();
  std::int32_t OnInitResources();
  std::int32_t OnKeyDown(XUIMessageInput* input, std::int32_t& handled);
  std::int32_t OnKeyUp(XUIMessageInput* input, std::int32_t& handled);
  std::int32_t OnMouseDown(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnMouseMove(XUIMessageMouse* mouse, std::int32_t& handled);
  std::int32_t OnMouseUp(XUIMessageMouse* mouse, std::int32_t& handled);

  void DoAction(int n) { ChangeAction(n); }
  int ChangeStateAction(int n) override;
  int ActionFinished() override;
  void Reset();
  // Back to the hot point and the element position it had when its
  // resources were initialised.
  void RestoreStart();
  // The round's phase for the child's touches, as its scene tells it: by
  // the one rule of MiniGameKeptInput a touch acts at once in play, the
  // last one under the tutorial card or in the countdown is kept for the
  // round's start, and on the cards it goes unheard.
  void SetInputPhase(MiniGameKeptInput::Phase phase) { mInputPhase = phase; }
  // The round runs: the touch kept for it, or else a finger still held
  // (put down on the tutorial card, whose page takes the touch and its
  // moves), acts as put down where it is; still held, the drag follows it
  // on the device's touch screen until it lets go.
  void StartPlay();
  void Stun_Set(float seconds);
  void Move2Pos(int x) { mTouchPos = Vec3(static_cast<float>(x), 0, 0); }
  // The stand, move or turn the steering flags and the facing ask for.
  void UpdateByInput();
  int IsMoving() const { return (mMoveLeft != 0) != (mMoveRight != 0) ? 1 : 0; }

  SimpleTimer mStunTimer;
  SimpleTimer mSpeedUpTimer;
  Vec3 mTouchPos;
  int mMoveLeft = 0;
  int mMoveRight = 0;
  int mFirstFrame = 0;
  // Paused on the previous tick.
  int mPausedBefore = 0;
  Vec3 mStartHotPoint;
  Vec3 mStartPosition;
  int mHeldFinger = 0;  // the drag is a finger held from before the round

 private:
  // A touch put down at (x, y): on the catcher it drags from there, on the
  // pad from the catcher's hot point.
  void TouchDown(float x, float y);
  void SteerTowards(float x);
  void FollowHeldFinger();
  bool Dragging() const { return mTouchPos.x != kNoTouch && mTouchPos.y != kNoTouch; }
  void StandFacing();

  MiniGameKeptInput mKeptInput;
  MiniGameKeptInput::Phase mInputPhase = MiniGameKeptInput::ePlaying;
};
