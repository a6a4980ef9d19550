#pragma once
#include <cstdint>
#include <set>

#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicleBase.h"
#include "MiniGames/CatchObject/FrameWork/SimpleTimer.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct CatchObjectParamGame;
struct XUIMessageInput;
struct XUIMessageMouse;

// The turnstile of the turnstile game ("ISGantrixVehicle"): five positions
// (its state actions 8 to 12), one facing each track; a finger turns it
// toward the track it points at, and two keys turn it a step. It cannot turn
// while stunned or while items ride through it.
class GantrixVehicle : public CatchObjectVehicleBase, public XuiObjectImplBase<GantrixVehicle> {
 public:
  static constexpr float kDegrees = 57.29578f;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(GantrixVehicle* self, XUIMessage* message);
  std::int32_t OnInitResources();
  std::int32_t OnTimer();
  std::int32_t OnKeyDown(XUIMessageInput* input, std::int32_t& handled);
  std::int32_t OnMouseMove(XUIMessageMouse* mouse, std::int32_t& handled);

  int ChangeStateAction(int n) override;
  int ActionFinished() override { return 0; }
  void ChangeDirection(float x, float y);
  void DoAction(int n) { ChangeAction(n); }
  // The middle position, no riders.
  void Reset();
  void Stun_Set(float seconds) { mStunTimer.Set(seconds); }
  bool Stun_GetIsRunning() const { return mStunTimer.IsRunning(); }
  bool Locked() const { return mStunTimer.IsRunning() || !mRiders.empty(); }

  // The direction angle of a point seen from the pivot, in degrees (0 left,
  // 90 up, 180 right); false for a point level with or below the pivot.
  static bool AngleOf(float x, float y, float& degrees);
  static bool AngleOf(CatchObjectParamGame const& game, float x, float y, float& degrees);
  // The sector (0 ...) between two radio lines the point's angle lies in;
  // -1 for none (no angle, on a line, outside the lines).
  static int SectorOf(float x, float y);
  static int SectorOf(CatchObjectParamGame const& game, float x, float y);

  SimpleTimer mStunTimer;
  std::set<_XUIOBJ*> mRiders;
  int mFirstTick = 0;
};
