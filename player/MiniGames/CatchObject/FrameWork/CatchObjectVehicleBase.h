#pragma once
#include <list>
#include <string>
#include <vector>

#include "Base/Math/float/tVector.h"

struct _XUIOBJ;

// What every catcher shares: its 14 animated actions (named ranges of its
// visual), the rules that say whether a requested action starts at once, is
// refused or waits for the current one, the queue of waiting actions, the
// facing and the hot point the scenes judge items against.
class CatchObjectVehicleBase {
 public:
  typedef tMath::tVector<float, 3> Vec3;

  enum eAction {
    eAction_NormalLeft = 0,
    eAction_NormalRight = 1,
    eAction_MoveLeft = 2,
    eAction_MoveRight = 3,
    eAction_CatchObjectLeft = 4,
    eAction_CatchObjectRight = 5,
    eAction_TurnR2L = 6,
    eAction_TurnL2R = 7,
    eAction_State1 = 8,
    eAction_State5 = 12,
    eAction_LightLeft = 13,
    eAction_Count = 14,
    // After a non-state action ended: standing, facing right or left.
    eAction_IdleRight = 15,
    eAction_IdleLeft = 16,
  };
  enum eRule { eRule_Start = 0, eRule_Refuse = 1, eRule_Queue = 2 };

  struct ActionData {
    int mLoop;
    std::string mStart;
    std::string mEnd;
  };

  virtual ~CatchObjectVehicleBase() = default;
  // Only a state action (8 to 12) is taken.
  virtual int ChangeStateAction(int n);
  // The action queue ran empty at the end of an action.
  virtual int ActionFinished() = 0;

  void OnBaseCreate(_XUIOBJ** handle);
  void OnBaseInitResources();
  void OnBaseTimer() {}
  void OnBaseTimelineEnd() { Action_End(); }
  void OnBaseDestroy();

  // Starts, refuses or queues action n by the rules.
  void ChangeAction(int n);
  void Action_End();
  void EndCurrentAction() { Action_End(); }
  void AddAction(int n) { mActionQueue.push_back(n); }
  static bool CheckStateValid(int n) { return n >= eAction_State1 && n <= eAction_State5; }
  int GetState() const { return CheckStateValid(mCurAction) ? mCurAction : -1; }
  int GetDirectionIsLeft() const { return mCurAction % 2 == 0 ? 1 : 0; }
  Vec3 const& GetHotPoint() const { return mHotPoint; }

  int mPause = 0;
  Vec3 mHotPoint;
  _XUIOBJ** mHandle = nullptr;
  int mCurAction = 10;
  std::list<int> mActionQueue;
  std::vector<ActionData> mActions;
  int mActionRule[eAction_Count][eAction_Count] = {};
};
