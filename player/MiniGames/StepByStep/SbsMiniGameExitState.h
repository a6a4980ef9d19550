#pragma once
#include "MiniGames/Base/MiniGameExitState.h"

class MGStepByStep2;

// Leaves the game: stops its sounds, counts the achievement of a finished
// cake, closes the HUD and goes back to the book.
class SbsMiniGameExitState : public MiniGameExitState {
 public:
  explicit SbsMiniGameExitState(MGStepByStep2* game);

  void enter() override;
  int checkTransitions(float) override { return kId; }

 private:
  MGStepByStep2* m_pGame;
};
