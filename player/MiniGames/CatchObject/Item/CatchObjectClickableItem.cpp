/*
 * Adds hiding, falling, effect and reset actions to the normal item and passes other codes to the
 * base. FirstRun notes the start position that eAction_Reset later restores, so it must run before
 * a reset.
 */
#include "MiniGames/CatchObject/Item/CatchObjectClickableItem.h"

#include "Xui/XuiElementFunctions.h"

int CatchObjectClickableItem::FirstRun() {
  float p[3] = {0, 0, 0};
  XuiElementGetPosition(mObject, p);
  mStartPos = Vec3(p[0], p[1], p[2]);
  return CatchObjectNormal::FirstRun();
}

int CatchObjectClickableItem::DoAction(int code) {
  switch (code) {
    case eAction_Vanish:
      // The element keeps its place and is just hidden, so a reset can show it again.
      mState = eAction_Vanish;
      SetShown(false);
      return 0;
    case eAction_Fall:
      CatchObjectNormal::DoAction(eAction_Fall);
      PlayRange("Fall", "EndFall");
      return 0;
    // Swallowed here, so the base never sees this code.
    case 13:
      return 0;
    case eAction_Reset: {
      mState = eAction_Reset;
      float const start[3] = {mStartPos.x, mStartPos.y, mStartPos.z};
      XuiElementSetPosition(mObject, start);
      // The hot point is kept apart from the element's position and has to be put back with it.
      mHotPoint = Vec3(mStartPos.x + mHotPointDelta.x, mStartPos.y + mHotPointDelta.y, mStartPos.z + mHotPointDelta.z);
      SetShown(true);
      mCatched = 0;
      mSpeed = Vec3();
      mPause = 0;
      PlayRange("Reset", "EndReset");
      return 0;
    }
    case eAction_Effect:
      mState = eAction_Effect;
      // An obstacle's effect repeats from its middle.
      if (mScore < 0) {
        PlayRange("EffectMid", "EndEffect", "Effect");
      } else {
        PlayRange("Effect", "EndEffect");
      }
      return 0;
    default:
      return CatchObjectNormal::DoAction(code);
  }
}

int CatchObjectClickableItem::OnTimelineEnd(_XUIOBJ* owner, std::int32_t& handled) {
  // Hidden in place, ready to be reset.
  if (mState == eAction_Caught || mState == eAction_FadeOut) return DoAction(eAction_Vanish);
  return CatchObjectNormal::OnTimelineEnd(owner, handled);
}
