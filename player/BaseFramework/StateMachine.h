#pragma once
#include "BaseFramework/ITransationInfo.h"

// A machine of (state, parameter) pairs without state objects. The owner's
// rule object allows changes and hears of them. A change may carry one timed
// follow-up: after its time the machine moves on to the follow-up pair by
// itself.
//
// Every request takes the target pair, then the follow-up: time in seconds,
// follow-up state, follow-up parameter and follow-up time; a time of 0 means
// no follow-up. They return 1 when the machine changed.
class StateMachine {
 public:
  StateMachine() = default;
  explicit StateMachine(ITransationInfo* rules) : mpTransitionInfo(rules) {}
  virtual ~StateMachine() = default;

  // Nothing to bind; the owning classes' hooks call it.
  static void InitializeHook() {}

  // Asks the rules; refused while a timed state runs.
  int setState(unsigned int state, unsigned int param, float time, unsigned int nextState, unsigned int nextParam,
               float nextTime);
  // Asks the rules, also while a timed state runs.
  int setStatePromptly(unsigned int state, unsigned int param, float time, unsigned int nextState,
                       unsigned int nextParam, float nextTime);
  // Changes without asking.
  int setStateForce(unsigned int state, unsigned int param, float time, unsigned int nextState, unsigned int nextParam,
                    float nextTime);
  // The "2" forms never change the parameter of the current state: such a
  // request only sets the changed flag.
  int setState2(unsigned int state, unsigned int param, float time, unsigned int nextState, unsigned int nextParam,
                float nextTime);
  int setStatePromptly2(unsigned int state, unsigned int param, float time, unsigned int nextState,
                        unsigned int nextParam, float nextTime);
  int setStateForce2(unsigned int state, unsigned int param, float time, unsigned int nextState, unsigned int nextParam,
                     float nextTime);

  bool canBeSet(unsigned int state, unsigned int param);
  bool canBeSetPromptly(unsigned int state, unsigned int param);
  bool canBeSetPromptly2(unsigned int state);

  // 1 when the timed follow-up took place in this call.
  int updateMachine(float dt);
  // Back to (0, 0) without callbacks; the rule object stays.
  void resetMachine();
  void clearLastState();

  void setTransitionInfo(ITransationInfo* rules) { mpTransitionInfo = rules; }
  ITransationInfo* getTransitionInfo() const { return mpTransitionInfo; }

  unsigned int getPreviousState() const { return mPreviousState; }
  unsigned int getCurrentState() const { return mCurrentState; }
  unsigned int getPreviousParam() const { return mPreviousParam; }
  unsigned int getCurrentParam() const { return mCurrentParam; }
  float getTimer() const { return mTimer; }
  unsigned int getNextState() const { return mNextState; }
  unsigned int getNextParam() const { return mNextParam; }
  float getNextTime() const { return mNextTime; }
  bool isChanged() const { return mChanged != 0; }
  bool isTimed() const { return mTimed != 0; }

 private:
  int change(unsigned int state, unsigned int param, float time, unsigned int nextState, unsigned int nextParam,
             float nextTime);
  // A refused request for the current state with another parameter still
  // tells the owner that something was asked.
  int refuse(unsigned int state, unsigned int param);
  bool allows(unsigned int to);
  void notifyExit();
  void notifyEnter();

  unsigned int mPreviousState = 0;
  unsigned int mCurrentState = 0;
  unsigned int mPreviousParam = 0;
  unsigned int mCurrentParam = 0;
  float mTimer = 0.0f;
  float mNextTime = 0.0f;
  unsigned int mNextState = 0;
  unsigned int mNextParam = 0;
  int mChanged = 0;
  int mTimed = 0;
  ITransationInfo* mpTransitionInfo = nullptr;
};
