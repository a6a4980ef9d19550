#pragma once
#include "MiniGames/CatchObject/Item/CatchObjectNormal.h"

// An item of the turnstile game (kind 3): a star, target or obstacle that
// travels straight towards the turnstile's entry point along its track. It
// has no judge box; the scene tests its hot point within its radius against
// the gates and the entry.
class GantrixItem : public CatchObjectNormal {
 public:
  enum eType { eType_Other = -1, eType_Star = 0, eType_Target = 1, eType_Obstacle = 2 };
  enum { eAction_AtGate = 12, eState_TurningBack = 100 };

  int OnTimelineEnd(_XUIOBJ* owner, std::int32_t& handled) override;
  int GetJudgeAAWH(Vec3& origin, Vec3& size) override;
  int DoAction(int code) override;
  virtual int GetJudgeHotPointRadio(Vec3& point, float& radius);

  // The type of an ".ItemType" text; eType_Other for any other.
  static int TypeOfText(char const* text);

  float mRadio = 0;
  int mGatePassed = 0;
  int mType = eType_Other;
  // 1 + the sector its hot point started in; 0 for none.
  int mTrack = 0;

 private:
  // Plays a range of the visual; false when the visual has no such range.
  bool Play(char const* start, char const* end) const;
};
