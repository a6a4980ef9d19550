/*
 * Runs one state at a time out of a map keyed by id. Each update asks the current state for the id
 * it wants, changes over if that id is another and known, then updates whichever state is current.
 * changeTo is the one place that calls exit, and it records the state left as the previous one.
 */
#include "BaseFramework/FSMMachine.h"

FSMMachine::~FSMMachine() {
  for (auto& entry : mStates) delete entry.second;
}

void FSMMachine::update(float dt) {
  if (mStates.empty()) return;
  if (!mpCurrentState) {
    mpCurrentState = mpDefaultState;
    if (!mpCurrentState) return;
    mpCurrentState->enter();
    // The first frame asks but does not act on the answer.
    mpCurrentState->checkTransitions(dt);
  } else {
    const int wanted = mpCurrentState->checkTransitions(dt);
    // An unknown id makes transitionState return 0, so the current state simply stays.
    if (wanted != mpCurrentState->getStateID() && transitionState(wanted)) changeTo(mpNextState);
  }
  mpCurrentState->update(dt);
}

void FSMMachine::addState(FSMState* state) {
  if (state) mStates.emplace(state->getStateID(), state);
}

void FSMMachine::reset() {
  mpCurrentState = nullptr;
  mpNextState = nullptr;
}

int FSMMachine::transitionState(int id) {
  FSMState* state = find(id);
  if (!state) return 0;
  mpNextState = state;
  return 1;
}

int FSMMachine::switchState(int id) {
  FSMState* state = find(id);
  if (!state) return 0;
  // Before the first update, or to the current state: no exit and no enter.
  if (!mpCurrentState || state == mpCurrentState) {
    mpCurrentState = state;
    return 1;
  }
  changeTo(state);
  return 1;
}

FSMState* FSMMachine::find(int id) const {
  auto found = mStates.find(id);
  return found == mStates.end() ? nullptr : found->second;
}

void FSMMachine::changeTo(FSMState* state) {
  // Needs a current state; both callers make sure of it before they come here.
  mpCurrentState->exit();
  mpPreviousState = mpCurrentState;
  mpCurrentState = state;
  mpCurrentState->enter();
}
