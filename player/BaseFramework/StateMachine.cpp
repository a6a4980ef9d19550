/*
 * Moves a (state, parameter) pair on request or by timer. The six set calls differ in whether they
 * turn away just the current pair or the whole current state, whether they ask the rules, and
 * whether a running timer blocks them. A request that passes goes through change(), which sends
 * the exit notice, stores the new pair, arms the follow-up timer and sends the enter notice.
 * updateMachine() counts that timer down and clears the changed flag, so the flag lasts from a
 * request to the next update.
 */
#include "BaseFramework/StateMachine.h"

int StateMachine::setState(unsigned int state, unsigned int param, float time, unsigned int nextState,
                           unsigned int nextParam, float nextTime) {
  if (state == mCurrentState && param == mCurrentParam) return 0;
  if (!canBeSet(state, param)) return refuse(state, param);
  return change(state, param, time, nextState, nextParam, nextTime);
}

int StateMachine::setStatePromptly(unsigned int state, unsigned int param, float time, unsigned int nextState,
                                   unsigned int nextParam, float nextTime) {
  if (state == mCurrentState && param == mCurrentParam) return 0;
  if (!canBeSetPromptly(state, param)) return refuse(state, param);
  return change(state, param, time, nextState, nextParam, nextTime);
}

int StateMachine::setStateForce(unsigned int state, unsigned int param, float time, unsigned int nextState,
                                unsigned int nextParam, float nextTime) {
  if (state == mCurrentState && param == mCurrentParam) return 0;
  return change(state, param, time, nextState, nextParam, nextTime);
}

int StateMachine::setState2(unsigned int state, unsigned int param, float time, unsigned int nextState,
                            unsigned int nextParam, float nextTime) {
  // In (3, 1), a request for (3, 2) ends here with the changed flag raised; one for (3, 1) leaves
  // the flag alone.
  if (state == mCurrentState) return refuse(state, param);
  // The state is known to differ here, so refuse() would have nothing to record.
  if (!canBeSet(state, param)) return 0;
  return change(state, param, time, nextState, nextParam, nextTime);
}

int StateMachine::setStatePromptly2(unsigned int state, unsigned int param, float time, unsigned int nextState,
                                    unsigned int nextParam, float nextTime) {
  if (state == mCurrentState) return refuse(state, param);
  if (!canBeSetPromptly2(state)) return 0;
  return change(state, param, time, nextState, nextParam, nextTime);
}

int StateMachine::setStateForce2(unsigned int state, unsigned int param, float time, unsigned int nextState,
                                 unsigned int nextParam, float nextTime) {
  if (state == mCurrentState) return refuse(state, param);
  return change(state, param, time, nextState, nextParam, nextTime);
}

bool StateMachine::canBeSet(unsigned int state, unsigned int param) {
  if ((state == mCurrentState && param == mCurrentParam) || mTimed) return false;
  return allows(state);
}

bool StateMachine::canBeSetPromptly(unsigned int state, unsigned int param) {
  if (state == mCurrentState && param == mCurrentParam) return false;
  return allows(state);
}

bool StateMachine::canBeSetPromptly2(unsigned int state) {
  if (state == mCurrentState) return false;
  return allows(state);
}

int StateMachine::updateMachine(float dt) {
  mChanged = 0;
  // Until the next change the previous state equals the current one, so a difference shows a move
  // since this point.
  mPreviousState = mCurrentState;
  if (!mTimed) return 0;
  mTimer -= dt;
  if (mTimer > 0.0f) return 0;
  // The follow-up needs no permission and does not count as a change.
  notifyExit();
  // Overshoot is not carried over: a timer of 1.0 after a dt of 1.2 is at -0.2, yet the follow-up
  // still gets its full time.
  mTimer = mNextTime;
  // A follow-up with its own time keeps the machine timed. The next pair is cleared below, so (5,
  // 0) for 2 s followed by (7, 0) for 3 s ends in (0, 0), unless a request comes first.
  mTimed = mNextTime != 0.0f;
  mPreviousState = mCurrentState;
  mCurrentState = mNextState;
  mCurrentParam = mNextParam;
  mNextTime = 0.0f;
  notifyEnter();
  mNextState = 0;
  mNextParam = 0;
  return 1;
}

void StateMachine::resetMachine() {
  // Saved first, because assigning a fresh machine also nulls the rule pointer.
  ITransationInfo* rules = mpTransitionInfo;
  *this = StateMachine();
  mpTransitionInfo = rules;
}

void StateMachine::clearLastState() {
  mPreviousState = mCurrentState;
  mPreviousParam = mCurrentParam;
}

int StateMachine::change(unsigned int state, unsigned int param, float time, unsigned int nextState,
                         unsigned int nextParam, float nextTime) {
  // A change without time cancels a pending follow-up.
  mTimer = 0.0f;
  mTimed = 0;
  mNextState = 0;
  mNextParam = 0;
  // Must come before the new pair is stored, since the notice reads the current fields to name the
  // state being left.
  notifyExit();
  mPreviousState = mCurrentState;
  mCurrentParam = param;
  mCurrentState = state;
  mChanged = 1;
  if (time != 0.0f) {
    mTimed = 1;
    mTimer = time;
    mNextState = nextState;
    mNextParam = nextParam;
    mNextTime = nextTime;
  }
  notifyEnter();
  return 1;
}

int StateMachine::refuse(unsigned int state, unsigned int param) {
  if (state == mCurrentState && param != mCurrentParam) mChanged = 1;
  return 0;
}

// A machine without rules allows everything instead of calling through null.
bool StateMachine::allows(unsigned int to) {
  return !mpTransitionInfo || mpTransitionInfo->getStateTransitionInfo(mCurrentState, to) != 0;
}

void StateMachine::notifyExit() {
  if (mpTransitionInfo) mpTransitionInfo->onStateExit(mCurrentState, mCurrentParam);
}

void StateMachine::notifyEnter() {
  if (mpTransitionInfo) mpTransitionInfo->onStateEnter(mCurrentState, mCurrentParam);
}
