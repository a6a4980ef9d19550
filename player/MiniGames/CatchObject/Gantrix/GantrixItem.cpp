/*
 * Adds to the normal item a turn back and a stop at a gate, each with its own range of the visual.
 * DoAction starts them and records them in mState, which OnTimelineEnd reads to tell which range
 * has ended.
 */
#include "MiniGames/CatchObject/Gantrix/GantrixItem.h"

#include <cstring>

#include "Xui/Class/XuiControl.h"

// The match is exact and case-sensitive; null counts as eType_Other.
int GantrixItem::TypeOfText(char const* text) {
  if (!text) return eType_Other;
  if (std::strcmp(text, "Star") == 0) return eType_Star;
  if (std::strcmp(text, "Target") == 0) return eType_Target;
  if (std::strcmp(text, "Obstacle") == 0) return eType_Obstacle;
  return eType_Other;
}

bool GantrixItem::Play(char const* start, char const* end) const {
  return XuiControlPlayVisualRange(mObject, start, nullptr, end) >= 0;
}

int GantrixItem::GetJudgeAAWH(Vec3& origin, Vec3& size) {
  // No box: far off-screen for the shared trigger boxes and box tests.
  origin = Vec3(-100, -100, 0);
  size = Vec3();
  return 0;
}

int GantrixItem::GetJudgeHotPointRadio(Vec3& point, float& radius) {
  point = mHotPoint;
  radius = mRadio;
  return 0;
}

int GantrixItem::DoAction(int code) {
  if (code == eAction_TurnBack && mType == eType_Target && mState != eAction_TurnBack && mState != eState_TurningBack) {
    // A target stops and plays its turn first; OnTimelineEnd then hands the action to the base
    // class. Without such a range no end would follow, so the base gets it at once.
    mState = eState_TurningBack;
    mSpeed = Vec3();
    if (Play("TurningBack", "EndTurningBack")) return 0;
    mState = 0;
    return CatchObjectNormal::DoAction(eAction_TurnBack);
  }
  if (code == eAction_AtGate) {
    mSpeed = Vec3();
    mState = eAction_AtGate;
    mCatched = 1;
    if (!Play("Pause", "EndPause")) CatchObjectNormal::DoAction(eAction_Caught);
    return 0;
  }
  return CatchObjectNormal::DoAction(code);
}

int GantrixItem::OnTimelineEnd(_XUIOBJ* owner, std::int32_t& handled) {
  if (mState == eState_TurningBack) {
    // Cleared first, so the base class does not see the private state 100.
    mState = 0;
    return CatchObjectNormal::DoAction(eAction_TurnBack);
  }
  // A stopped obstacle waits at its gate: no end action.
  if (mState == eAction_AtGate) return 0;
  return CatchObjectNormal::OnTimelineEnd(owner, handled);
}
