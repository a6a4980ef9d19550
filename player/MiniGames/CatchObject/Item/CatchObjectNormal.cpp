/*
 * Moves an item by its speed on timer ticks and runs its actions as a small state machine. A tick
 * shifts the element and the hot point by the same step, then looks for a trigger box; the action
 * name this yields becomes a code for DoAction. DoAction sets state and speed and may start a
 * range of the visual, whose end comes back through OnTimelineEnd and finishes the action
 * according to the state. During a jump the visual's animation does the moving and mFixHotPoint
 * carries the hot point along.
 */
#include "MiniGames/CatchObject/Item/CatchObjectNormal.h"

#include <cstring>

#include "Base/sys.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectParamReader.h"
#include "Xui/XuiElementFunctions.h"

int CatchObjectNormal::OnCreate() {
  mSpeedExRate = 1.0f;
  mFirstRun = 1;
  mState = 0;
  mIsSpeedEx = 0;
  return 0;
}

int CatchObjectNormal::OnInit(XUIMessageInit*, std::int32_t&) {
  CatchObjectParamReader const& params = CatchObjectParamReader::Get();
  mAutoAction.SetActionChange(params.mNormalAutoActions);
  mSpeedExRate = params.mNormalSpeedEx;
  return 0;
}

int CatchObjectNormal::FirstRun() {
  _XUIOBJ* moving = nullptr;
  if (_XUIOBJ* visual = Visual()) XuiElementGetFirstChild(visual, &moving);
  mFixHotPoint.Initial(moving, mObject, &mHotPoint);
  mFirstRun = 0;
  return 0;
}

CatchObjectItemBase::Vec3 CatchObjectNormal::GetDeltaPosition() {
  if (mPause || mState == eAction_Jump) return Vec3();
  float t = sys::getElapsedTime();
  // The rate scales the time, not the stored speed: at speed 100, 0.02 s and rate 1.5 the step is
  // 3 instead of 2.
  if (mIsSpeedEx) t *= mSpeedExRate;
  return Vec3(mSpeed.x * t, mSpeed.y * t, mSpeed.z * t);
}

int CatchObjectNormal::OnTimer(XUIMessageTimer*, std::int32_t&) {
  if (mFirstRun) FirstRun();
  if (mState == eAction_Jump) mFixHotPoint.Update();
  // A jumping item is moved only by its animation.
  if (mPause || mState == eAction_Jump) return 0;
  Vec3 const d = GetDeltaPosition();
  ShiftElement(mObject, d);
  mHotPoint.x += d.x;
  mHotPoint.y += d.y;
  mHotPoint.z += d.z;
  AutoChangeCheck();
  return 0;
}

int CatchObjectNormal::ActionOfName(char const* name) {
  if (!name) return -1;
  static struct {
    char const* name;
    int code;
  } const kNames[] = {{"FadeOut", eAction_FadeOut},     {"Fall", eAction_Fall},     {"Jump", eAction_Jump},
                      {"TurnRight", eAction_TurnRight}, {"Normal", eAction_Normal}, {"Curve", eAction_Curve},
                      {"EffectEnd", eAction_EffectEnd}};
  for (auto const& entry : kNames)
    if (std::strcmp(entry.name, name) == 0) return entry.code;
  return -1;
}

int CatchObjectNormal::AutoChangeCheck() {
  Vec3 const d = GetDeltaPosition();
  Vec3 origin, size;
  GetJudgeAAWH(origin, size);
  // The hot point has already moved this tick, so the step is taken off again to get the starting
  // corner: at 105 after a step of 5 the check runs from 100.
  Vec3 const previous(origin.x - d.x, origin.y - d.y, origin.z);
  int const code = ActionOfName(mAutoAction.ChangeCheck(previous, Vec3(d.x, d.y, 0), size.x, size.y));
  // 0 is a real code (eAction_Normal), so a name without a match is told apart by -1.
  if (code >= 0) DoAction(code);
  return 0;
}

int CatchObjectNormal::GetJudgeAAWH(Vec3& origin, Vec3& size) {
  if (!Visual()) return 0;
  origin.x = mHotPoint.x;
  origin.y = mHotPoint.y;
  Vec3 const bounds = ScaledBounds(mObject);
  size.x = bounds.x;
  size.y = bounds.y;
  return 0;
}

int CatchObjectNormal::DoAction(int code) {
  switch (code) {
    case eAction_Caught:
      // A second catch is ignored, which keeps the range from starting again and putting off
      // MoveAway.
      if (mState == eAction_Caught) break;
      mCatched = 1;
      mState = eAction_Caught;
      mSpeed = Vec3();
      PlayRange("Caught", "EndCaught");
      break;
    case eAction_Jump:
      if (mState == eAction_Jump) break;
      mState = eAction_Jump;
      mFixHotPoint.Start();
      PlayRange("Jump", "EndJump");
      break;
    case eAction_Vanish:
      mState = eAction_Vanish;
      PlayRange("Caught", "EndCaught");
      break;
    case eAction_Fall:
      if (mState == eAction_Fall) break;
      mState = eAction_Fall;
      PlayRange("Normal", "EndNormal");
      mSpeed = mSpeedFall;
      break;
    case eAction_TurnRight:
      // A fall of (0, 80) becomes (80, 0): the vertical speed turns sideways and the state stays
      // as it was.
      mSpeed.x = mSpeed.y;
      mSpeed.y = 0;
      break;
    case eAction_TurnBack:
      if (mState == eAction_TurnBack) break;
      mState = eAction_TurnBack;
      mSpeed = Vec3(-mSpeedBase.x, -mSpeedBase.y, -mSpeedBase.z);
      PlayRange("TurnBack", "EndTurnBack");
      break;
    case eAction_Mirror:
      mSpeed.x = -mSpeed.x;
      break;
    case eAction_Stop:
      if (mState == eAction_Stop) break;
      mSpeed = mSpeedStop;
      mState = eAction_Stop;
      break;
    case eAction_SpeedUp:
      mIsSpeedEx = 1;
      break;
    case eAction_FadeOut:
      if (mState == eAction_Caught || mState == eAction_FadeOut) break;
      mState = eAction_FadeOut;
      mCatched = 1;
      mSpeed = Vec3();
      PlayRange("Disappear", "EndDisappear");
      break;
    default:
      break;
  }
  return 0;
}

int CatchObjectNormal::OnTimelineEnd(_XUIOBJ*, std::int32_t&) {
  switch (mState) {
    case eAction_Caught:
    case eAction_FadeOut:
      MoveAway();
      break;
    case eAction_Jump:
      mState = 0;
      // End reads the child's animated position, so it has to come before Fall plays another
      // range.
      mFixHotPoint.End();
      // The item falls on from where the jump left it.
      DoAction(eAction_Fall);
      break;
    case eAction_Vanish:
      mState = 0;
      SetShown(false);
      break;
    default:
      break;
  }
  return 0;
}
