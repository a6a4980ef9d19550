#pragma once
#include <cstdint>

#include "MiniGames/Base/MiniGame321State.h"

class MGStepByStep2;

// The cake game's countdown: it opens the HUD on layer 7 once, plays its
// tutorial and countdown, lets a returning player skip the tutorial with a
// touch, and blinks the game's items once per game as hints.
class SbsMiniGame321State : public MiniGame321State {
 public:
  explicit SbsMiniGame321State(MGStepByStep2* game);

  void enter() override;
  void exit() override { m_bHudStarted = false; }
  void update(float dt) override;
  int checkTransitions(float dt) override;

  bool tutorialSeen() const { return m_bTutorialSeen; }
  int hintStep() const { return m_nHintStep; }

 private:
  void playTutorial(struct _XUIOBJ* hud);

  MGStepByStep2* m_pGame;
  std::int32_t m_nTutorialFrame = -1;
  std::int32_t m_nEndTutorialFrame = -1;
  float m_fHintClock = -1000.0f;
  std::int32_t m_nHintStep = -1;
  bool m_bTutorialSeen = false;
  bool m_bHudStarted = false;
};
