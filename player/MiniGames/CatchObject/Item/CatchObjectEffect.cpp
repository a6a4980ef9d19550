/*
 * Plays one animation range and takes the effect out of play when its timeline ends, by hiding it
 * and moving its hot point away. Action 3 does the same at once.
 */
#include "MiniGames/CatchObject/Item/CatchObjectEffect.h"

#include "IStage/Core/ISUIMessages.h"
#include "Xui/XuiElementFunctions.h"

int CatchObjectEffect::OnCreate() {
  mPause = 0;
  mEffectState = 0;
  return 0;
}

int CatchObjectEffect::OnInit(XUIMessageInit*, std::int32_t&) {
  IStage::ISSendShowState(mObject, 1);
  return 0;
}

int CatchObjectEffect::OnTimelineEnd(_XUIOBJ*, std::int32_t&) {
  MoveAway();
  return 0;
}

int CatchObjectEffect::GetJudgeAAWH(Vec3& origin, Vec3& size) {
  _XUIOBJ* visual = Visual();
  if (!visual) return 0;
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(mObject, p);
  origin = Vec3(p[0], p[1], p[2]);
  Vec3 const bounds = ScaledBounds(visual);
  size.x = bounds.x;
  size.y = bounds.y;
  return 0;
}

int CatchObjectEffect::DoAction(int code) {
  static char const* const kRanges[3][2] = {{"Normal", "EndNormal"}, {"Left", "EndLeft"}, {"Right", "EndRight"}};
  // OnCreate sets the state to 0, so asking a new effect for action 0 does nothing. Code 3 has no
  // row in kRanges and must branch off before the lookup.
  if (code < 0 || code > 3 || code == mEffectState) return 0;
  mEffectState = code;
  if (code == 3) {
    MoveAway();
  } else {
    PlayRange(kRanges[code][0], kRanges[code][1]);
  }
  return 0;
}
