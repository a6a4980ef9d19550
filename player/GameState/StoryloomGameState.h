#pragma once
#include "BaseFramework/IGameState.h"

// The book's game state: its entry loads the book's resources and layers
// into the engine and pushes the main scene; its exit ends the engine.
class StoryloomGameState : public IGameState {
 public:
  static const unsigned kStateId = 1;

  StoryloomGameState() : IGameState(kStateId) {}
  void OnEnterState() override;
  void OnExitState() override;
};
