#pragma once
#include "BaseFramework/FSMState.h"

class MGStepByStep2;

// Leaves the game: stops its sounds, counts the achievement of a finished
// cake, closes the HUD and goes back to the book.
class SbsMiniGameExitState : public FSMState {
 public:
  static constexpr int kId = 8;
  explicit SbsMiniGameExitState(MGStepByStep2* game) : FSMState(kId), m_pGame(game) {}

  void enter() override;
  int checkTransitions(float) override { return kId; }

 private:
  MGStepByStep2* m_pGame;
};
