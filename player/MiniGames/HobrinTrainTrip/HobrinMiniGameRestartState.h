#pragma once
#include "MiniGames/MiniGameRestartState.h"

// Retry: the standard restart's new world and level, then the "321GO"
// frames and the spoken tutorial again; back to the countdown at once.
class HobrinMiniGameRestartState : public MiniGameRestartState {
 public:
  explicit HobrinMiniGameRestartState(IMiniGameBase* owner) : MiniGameRestartState(owner) {}

  void enter() override;
  int checkTransitions(float dt) override;
};
