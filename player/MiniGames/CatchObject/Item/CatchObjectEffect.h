#pragma once
#include "MiniGames/CatchObject/Item/CatchObjectItemBase.h"

// A short animation shown where something was caught: it does not move and
// lives for one pass of its range.
class CatchObjectEffect : public CatchObjectItemBase {
 public:
  int OnCreate() override;
  int OnInit(XUIMessageInit*, std::int32_t&) override;
  int OnTimelineEnd(_XUIOBJ*, std::int32_t&) override;
  int GetJudgeAAWH(Vec3& origin, Vec3& size) override;
  int DoAction(int code) override;

  // Where the scenes place the effect relative to a hot point.
  Vec3 mHotPointDelta;
  int mEffectState = 0;
};
