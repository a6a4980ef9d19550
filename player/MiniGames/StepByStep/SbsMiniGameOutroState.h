#pragma once
#include "MiniGames/Base/MiniGameOutroState.h"

class MGStepByStep2;

// After OK: the music fades and the game scene plays its outro; the scene's
// timeline end takes the game to its exit.
class SbsMiniGameOutroState : public MiniGameOutroState {
 public:
  explicit SbsMiniGameOutroState(MGStepByStep2* game);

  void enter() override;
  int checkTransitions(float) override;

 private:
  MGStepByStep2* m_pGame;
  // A scene without its outro would never end it: the game leaves at once.
  bool m_bNoOutro = false;
};
