#pragma once
#include "MiniGames/Base/MiniGameState.h"

// The ride: the HUD's play page, the world updated every frame, the outro
// on arrival. The background music is the world's own.
class HobrinMiniGameRunningState : public MiniGameState {
 public:
  explicit HobrinMiniGameRunningState(IMiniGameBase* owner) : MiniGameState(owner) {}

  void enter() override;
  int checkTransitions(float dt) override;
};
