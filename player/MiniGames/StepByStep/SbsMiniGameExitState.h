#pragma once
#include "MiniGames/Base/MiniGameExitState.h"

class MGStepByStep2;

// Leaves the game: stops its sounds, closes the HUD and goes back to the
// book (a baked cake's badge was counted when "OK" took it).
class SbsMiniGameExitState : public MiniGameExitState {
 public:
  explicit SbsMiniGameExitState(MGStepByStep2* game);

  void enter() override;
  int checkTransitions(float) override { return kId; }
};
