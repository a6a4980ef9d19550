#pragma once
#include "MiniGames/Base/MiniGameRestartState.h"

// Retry: the standard restart's new world and level, then the HUD's
// tutorial card and the spoken tutorial again, whose end starts the one
// countdown; back to the countdown state at once.
class HobrinMiniGameRestartState : public MiniGameRestartState {
 public:
  explicit HobrinMiniGameRestartState(IMiniGameBase* owner) : MiniGameRestartState(owner) {}

  void enter() override;
  int checkTransitions(float dt) override;
};
