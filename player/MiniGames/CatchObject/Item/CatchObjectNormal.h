#pragma once
#include <string>

#include "MiniGames/CatchObject/Item/AutoActionChange.h"
#include "MiniGames/CatchObject/Item/CatchObjectItemBase.h"
#include "MiniGames/CatchObject/Item/FixHotPoint.h"

// A moving catch item: it travels at its speed every frame, plays a range of
// its visual for each action and changes its action when its judge box
// enters one of the configured trigger boxes.
class CatchObjectNormal : public CatchObjectItemBase {
 public:
  enum eAction {
    eAction_Normal = 0,
    eAction_Caught = 1,
    eAction_Jump = 2,
    eAction_Vanish = 3,
    eAction_Fall = 4,
    eAction_TurnRight = 5,
    eAction_TurnBack = 6,
    eAction_Mirror = 7,
    eAction_Stop = 8,
    eAction_SpeedUp = 9,
    eAction_FadeOut = 10,
    eAction_Curve = 11,
    eAction_EffectEnd = 15,
  };

  int OnCreate() override;
  int OnTimer(XUIMessageTimer*, std::int32_t&) override;
  int OnInit(XUIMessageInit*, std::int32_t&) override;
  int OnTimelineEnd(_XUIOBJ*, std::int32_t&) override;
  int GetJudgeAAWH(Vec3& origin, Vec3& size) override;
  int DoAction(int code) override;
  virtual int FirstRun();
  virtual int AutoChangeCheck();
  // This frame's move: zero while paused or jumping.
  virtual Vec3 GetDeltaPosition();

  int getItemState() const { return mState; }
  // The action code of an auto action name, -1 for none.
  static int ActionOfName(char const* name);

  Vec3 mSpeed;
  Vec3 mSpeedBase;
  Vec3 mSpeedStop;
  Vec3 mSpeedFall;
  float mSpeedExRate = 1.0f;
  int mIsSpeedEx = 0;
  int mScore = 0;
  int mTimeBonus = 0;
  std::string mSound;
  int mState = 0;
  int mFirstRun = 1;
  AutoActionChange mAutoAction;
  FixHotPoint mFixHotPoint;
};
