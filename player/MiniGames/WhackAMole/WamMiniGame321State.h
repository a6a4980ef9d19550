#pragma once
#include <cstdint>

#include "MiniGames/Base/MiniGame321State.h"

class WhackAMole;

// The whack-a-mole countdown: opens the HUD once the scene is in place,
// plays the tutorial, lets a returning player skip it with a tap, and reads
// the game's timed texts afresh for each round.
class WamMiniGame321State : public MiniGame321State {
 public:
  explicit WamMiniGame321State(WhackAMole* game);

  void enter() override;
  void exit() override { m_bHudRequested = false; }
  void update(float dt) override;
  int checkTransitions(float dt) override;

  bool tutorialSeen() const { return m_bTutorialSeen; }
  // A tap now skips the tutorial: it was heard before and is being said.
  bool tapSkipsTutorial() const;

 private:
  void playTutorial();

  WhackAMole* m_pGame;
  bool m_bTutorialSeen = false;
  std::int32_t m_nTutorialFrame = -1;
  std::int32_t m_nEndTutorialFrame = -1;
  bool m_bHudRequested = false;
};
