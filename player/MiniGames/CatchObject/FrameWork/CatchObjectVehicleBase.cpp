/*
 * Runs the catcher's actions as a small state machine over named ranges of its visual.
 * ChangeAction looks up the pair of current and requested action in mActionRule and starts,
 * refuses or queues the request; Action_End, called when a range ends, then takes the next one
 * from the queue or reports that none waits. OnBaseCreate has to come before OnBaseInitResources,
 * which arms the timer through the stored handle.
 */
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicleBase.h"

#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiTimer.h"

namespace {
constexpr std::uint32_t kFrameTimer = 0;

// Rows are indexed by eAction value, so their order has to match the enum.
CatchObjectVehicleBase::ActionData const kActions[CatchObjectVehicleBase::eAction_Count] = {
    {1, "NormalLeft", "EndNormalLeft"},
    {1, "NormalRight", "EndNormalRight"},
    {1, "MoveLeft", "EndMoveLeft"},
    {1, "MoveRight", "EndMoveRight"},
    {0, "CatchObjectLeft", "EndCatchObjectLeft"},
    {0, "CatchObjectRight", "EndCatchObjectRight"},
    {0, "TurnR2L", "EndTurnR2L"},
    {0, "TurnL2R", "EndTurnL2R"},
    {1, "State1", "EndState1"},
    {1, "State2", "EndState2"},
    {1, "State3", "EndState3"},
    {1, "State4", "EndState4"},
    {1, "State5", "EndState5"},
    {0, "LightLeft", "EndLightRight"},
};
}  // namespace

// Keeps the address of the handle, not its value, so that variable has to outlive its use here.
void CatchObjectVehicleBase::OnBaseCreate(_XUIOBJ** handle) { mHandle = handle; }

void CatchObjectVehicleBase::OnBaseInitResources() {
  // 10 lies in the table and its row holds just eRule_Start, so the first request starts at once.
  mCurAction = 10;
  mPause = 0;
  if (mHandle) XuiSetTimer(*mHandle, kFrameTimer, 0);
  for (auto& row : mActionRule)
    for (int& rule : row) rule = eRule_Start;
  // A looping stand or move is not restarted by asking for it again.
  for (int same :
       {eAction_NormalLeft, eAction_NormalRight, eAction_MoveLeft, eAction_MoveRight, eAction_State1, eAction_State5})
    mActionRule[same][same] = eRule_Refuse;
  // A catch or turn ends before the catcher stands or moves on that way.
  for (int left : {eAction_CatchObjectLeft, eAction_TurnR2L}) {
    // During eAction_TurnR2L a request for eAction_MoveLeft waits, while eAction_MoveRight keeps
    // eRule_Start and cuts the turn short.
    mActionRule[left][eAction_NormalLeft] = eRule_Queue;
    mActionRule[left][eAction_MoveLeft] = eRule_Queue;
  }
  for (int right : {eAction_CatchObjectRight, eAction_TurnL2R}) {
    mActionRule[right][eAction_NormalRight] = eRule_Queue;
    mActionRule[right][eAction_MoveRight] = eRule_Queue;
  }
  mActions.assign(kActions, kActions + eAction_Count);
}

void CatchObjectVehicleBase::OnBaseDestroy() {
  if (mHandle) XuiKillTimer(*mHandle, kFrameTimer);
}

int CatchObjectVehicleBase::ChangeStateAction(int n) {
  if (CheckStateValid(n)) ChangeAction(n);
  return 0;
}

void CatchObjectVehicleBase::ChangeAction(int n) {
  // A number outside the table has no action to play.
  if (n < 0 || n >= eAction_Count || mActions.size() != eAction_Count) return;
  // The idle values 15 and 16 lie outside the rule table, so they skip it and the request starts
  // at once.
  if (mCurAction != eAction_IdleRight && mCurAction != eAction_IdleLeft && mCurAction >= 0 &&
      mCurAction < eAction_Count) {
    int const rule = mActionRule[mCurAction][n];
    if (rule == eRule_Queue) {
      // The newest request replaces whatever was waiting.
      mActionQueue.clear();
      mActionQueue.push_back(n);
      return;
    }
    if (rule != eRule_Start) return;
  }
  mCurAction = n;
  if (mHandle) XuiControlPlayVisualRange(*mHandle, mActions[n].mStart.c_str(), nullptr, mActions[n].mEnd.c_str());
}

void CatchObjectVehicleBase::Action_End() {
  // Parity carries the facing: 6 becomes 16, still left, and 7 becomes 15, still right. State
  // actions keep their number, so GetState goes on reporting them.
  if (!CheckStateValid(mCurAction)) mCurAction = mCurAction % 2 == 0 ? eAction_IdleLeft : eAction_IdleRight;
  if (!mActionQueue.empty()) {
    int const next = mActionQueue.front();
    mActionQueue.pop_front();
    ChangeAction(next);
    return;
  }
  ActionFinished();
}
