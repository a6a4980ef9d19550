#pragma once
#include <map>

#include "BaseFramework/FSMState.h"

// A machine of state objects keyed by id; it owns them. It is itself a state
// (its checkTransitions gives 0, its own id), so machines nest.
class FSMMachine : public FSMState {
 public:
  explicit FSMMachine(int id = 0) : FSMState(id) {}
  ~FSMMachine() override;
  FSMMachine(const FSMMachine&) = delete;
  FSMMachine& operator=(const FSMMachine&) = delete;

  // One frame: enter the default state at first, else follow what the current
  // state asks for; then update the current state.
  void update(float dt) override;
  // Null and a second state of a taken id are ignored (and not owned).
  virtual void addState(FSMState* state);
  virtual void setDefaultState(FSMState* state) { mpDefaultState = state; }
  // Forgets the current and next state without exiting; the next update
  // enters the default state again.
  virtual void reset();
  // 1 and the state of that id remembered as the next one; 0 for an unknown id.
  virtual int transitionState(int id);
  // 1 after switching at once to the state of that id; 0 for an unknown id.
  int switchState(int id);

  FSMState* getPreviousState() const { return mpPreviousState; }
  FSMState* getCurrentState() const { return mpCurrentState; }
  FSMState* getDefaultState() const { return mpDefaultState; }
  FSMState* getNextState() const { return mpNextState; }

 private:
  FSMState* find(int id) const;
  void changeTo(FSMState* state);

  std::map<int, FSMState*> mStates;
  FSMState* mpPreviousState = nullptr;
  FSMState* mpCurrentState = nullptr;
  FSMState* mpDefaultState = nullptr;
  FSMState* mpNextState = nullptr;
};
