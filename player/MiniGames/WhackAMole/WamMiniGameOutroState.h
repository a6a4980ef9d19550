#pragma once
#include "MiniGames/Base/MiniGameOutroState.h"

class WhackAMole;

// The result: the Win or Lose text and page; left only by the HUD.
class WamMiniGameOutroState : public MiniGameOutroState {
 public:
  explicit WamMiniGameOutroState(WhackAMole* game);

  void enter() override;

 private:
  WhackAMole* m_pGame;
};
