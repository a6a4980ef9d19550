#pragma once
#include "MiniGames/Base/MiniGameRestartState.h"

class WhackAMole;

// Retry: a fresh round under the same configuration, back to the countdown.
class WamMiniGameRestartState : public MiniGameRestartState {
 public:
  explicit WamMiniGameRestartState(WhackAMole* game);

  void enter() override;
  void exit() override {}
  int checkTransitions(float) override;

 private:
  WhackAMole* m_pGame;
};
