#pragma once
#include "Base/Math/float/tVector.h"
#include "MiniGames/CatchObject/Item/CatchObjectNormal.h"

// A moving item that can accelerate along a curve ("Curve") and, when it is
// a movable effect, fades out at "EffectEnd".
class CatchObjectPhysicalItem : public CatchObjectNormal {
 public:
  int OnCreate() override;
  int OnTimer(XUIMessageTimer*, std::int32_t&) override;
  int GetJudgeAAWH(Vec3& origin, Vec3& size) override;
  int DoAction(int code) override;

  // Pixels per second squared, taken while accelerating.
  tMath::tVector<float, 2> mAccelerate;
  tMath::tVector<float, 2> mHotPointDelta;
  int mMovable = 0;
  // Set by the penguin game: the item came in through the vehicle's
  // opening, or it can no longer be caught.
  int mGotIn = 0;
  int mMissed = 0;
};
