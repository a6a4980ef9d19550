#pragma once
#include "BaseFramework/IGameState.h"

// The book's game state: its entry pushes the book's main scene.
class StoryloomGameState : public IGameState {
 public:
  static const unsigned kStateId = 1;

  StoryloomGameState() : IGameState(kStateId) {}
  void OnEnterState() override;
};
