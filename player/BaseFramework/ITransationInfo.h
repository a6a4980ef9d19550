#pragma once

// The owner's rules for a StateMachine and the notices of its changes.
class ITransationInfo {
 public:
  virtual ~ITransationInfo() = default;
  // Non-zero when the change from `from` (the current state) to `to` is allowed.
  virtual int getStateTransitionInfo(unsigned int from, unsigned int to) = 0;
  virtual void onStateExit(unsigned int state, unsigned int parameter) = 0;
  virtual void onStateEnter(unsigned int state, unsigned int parameter) = 0;
};
