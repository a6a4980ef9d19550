#pragma once

// One state of an FSMMachine, known by the id its derived class gives it.
// Each frame the machine asks the current state which state it wants to be in
// (its own id to stay).
class FSMState {
 public:
  explicit FSMState(int id) : mStateID(id) {}
  virtual ~FSMState() = default;

  virtual void enter() {}
  virtual void exit() {}
  virtual void update(float /*dt*/) {}
  // Left to the owner: the machine never calls it.
  virtual void init() {}
  virtual int checkTransitions(float /*dt*/) { return 0; }

  int getStateID() const { return mStateID; }

 private:
  int mStateID;
};
