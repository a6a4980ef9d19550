#pragma once
#include "MiniGames/Base/MiniGameExitState.h"

class WhackAMole;

// Leaving: stops the game's music, closes the HUD and ends the mini-game.
class WamMiniGameExitState : public MiniGameExitState {
 public:
  explicit WamMiniGameExitState(WhackAMole* game);

  void enter() override;

 private:
  [[maybe_unused]] WhackAMole* m_pGame;
};
