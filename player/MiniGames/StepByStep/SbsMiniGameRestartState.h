#pragma once
#include "BaseFramework/FSMState.h"

class MGStepByStep2;

// A restart from the HUD replays the countdown over the same cake.
class SbsMiniGameRestartState : public FSMState {
 public:
  static constexpr int kId = 7;
  explicit SbsMiniGameRestartState(MGStepByStep2*) : FSMState(kId) {}

  int checkTransitions(float) override { return 3; }
};
