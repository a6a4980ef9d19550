#pragma once
#include "MiniGames/Base/MiniGameState.h"

class FSMMachine;
class MGStepByStep2;

// The cake game's play: the music, the intro speech and the two phases
// (put a tier, then creams and decorations).
class SbsMiniGameState : public MiniGameState {
 public:
  explicit SbsMiniGameState(MGStepByStep2* game);
  ~SbsMiniGameState() override;
  SbsMiniGameState(SbsMiniGameState const&) = delete;
  SbsMiniGameState& operator=(SbsMiniGameState const&) = delete;

  void enter() override;
  void exit() override;
  void update(float dt) override;
  int checkTransitions(float) override { return kId; }

  FSMMachine* phases() const { return m_pPhases; }

 private:
  MGStepByStep2* m_pGame;
  FSMMachine* m_pPhases = nullptr;
};
