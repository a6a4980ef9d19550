#pragma once
#include "MiniGames/Base/MiniGameState.h"

class WhackAMole;

// Whack-a-mole play: ends when the time is up or, unless the game asks for
// as many as possible, when the goal is reached, once the hammer is still.
class WamMiniGameState : public MiniGameState {
 public:
  explicit WamMiniGameState(WhackAMole* game);

  void exit() override;
  int checkTransitions(float dt) override;

 private:
  WhackAMole* m_pGame;
};
