/*
 * Adds acceleration, a second way to measure the judge box and three more actions to the moving
 * item, and leaves the rest to CatchObjectNormal.
 */
#include "MiniGames/CatchObject/Item/CatchObjectPhysicalItem.h"

#include "Base/sys.h"

int CatchObjectPhysicalItem::OnCreate() {
  mMovable = 0;
  return CatchObjectNormal::OnCreate();
}

int CatchObjectPhysicalItem::OnTimer(XUIMessageTimer* timer, std::int32_t& handled) {
  if (mPause || mState == eAction_Jump) return 0;
  if (mState == eAction_Curve) {
    float const t = sys::getElapsedTime();
    // The speed grows before the base class moves the item, so this step already uses it: 10 with
    // acceleration 50 over 0.02 s moves at 11.
    mSpeed.x += mAccelerate.x * t;
    mSpeed.y += mAccelerate.y * t;
  }
  return CatchObjectNormal::OnTimer(timer, handled);
}

int CatchObjectPhysicalItem::GetJudgeAAWH(Vec3& origin, Vec3& size) {
  if (mMovable) return CatchObjectNormal::GetJudgeAAWH(origin, size);
  _XUIOBJ* visual = Visual();
  if (!visual) return 0;
  origin.x = mHotPoint.x;
  origin.y = mHotPoint.y;
  Vec3 const bounds = ScaledBounds(visual);
  size.x = bounds.x;
  size.y = bounds.y;
  return 0;
}

int CatchObjectPhysicalItem::DoAction(int code) {
  switch (code) {
    case eAction_Curve:
      if (mState != eAction_Curve) mState = eAction_Curve;
      return 0;
    case eAction_EffectEnd:
      // The nested FadeOut replaces this state at once, so the item ends up in eAction_FadeOut.
      if (mState != eAction_FadeOut && mState != eAction_EffectEnd && mMovable == 1) {
        mState = eAction_EffectEnd;
        DoAction(eAction_FadeOut);
      }
      return 0;
    case eAction_Normal:
      // Leaving Curve ends the acceleration but keeps the speed reached.
      mState = eAction_Normal;
      return 0;
    default:
      return CatchObjectNormal::DoAction(code);
  }
}
