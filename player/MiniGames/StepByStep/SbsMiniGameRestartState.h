#pragma once
#include "MiniGames/Base/MiniGameRestartState.h"

class MGStepByStep2;

// A restart from the HUD replays the countdown over the same cake, under
// the configuration path as it stands.
class SbsMiniGameRestartState : public MiniGameRestartState {
 public:
  explicit SbsMiniGameRestartState(MGStepByStep2* game);

  void enter() override {}
  void exit() override {}
  int checkTransitions(float) override { return 3; }
};
