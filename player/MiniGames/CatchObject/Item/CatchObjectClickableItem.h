#pragma once
#include "MiniGames/CatchObject/Item/CatchObjectNormal.h"

// A moving item that stays in place until it is shaken down, hides where it
// is caught and can be put back where it started.
class CatchObjectClickableItem : public CatchObjectNormal {
 public:
  enum { eAction_Reset = 14, eAction_Effect = 16 };

  int OnTimelineEnd(_XUIOBJ*, std::int32_t&) override;
  int OnMouseDown(XUIMessageMouse*, std::int32_t&) override { return 0; }
  int DoAction(int code) override;
  int FirstRun() override;

  // The element's position at the first tick.
  Vec3 mStartPos;
  // The hot point's offset from the start position after a reset.
  Vec3 mHotPointDelta;
  // How long it shakes before it falls, and which tree kind it is (0 berry,
  // 1 worm) when it hangs on the berry game's tree.
  float mFlashTime = 0;
  int mTreeKind = 0;
};
