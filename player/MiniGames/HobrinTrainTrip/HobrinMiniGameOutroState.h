#pragma once
#include "MiniGames/Base/MiniGameOutroState.h"

// The finish: every sound stopped, the achievement counted, and the new
// record page with its cues or the win page with its cues.
class HobrinMiniGameOutroState : public MiniGameOutroState {
 public:
  explicit HobrinMiniGameOutroState(IMiniGameBase* owner) : MiniGameOutroState(owner) {}

  void enter() override;
};
