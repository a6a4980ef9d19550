/*
 * Decides when play is over and runs the game-over text on leaving, ahead of the base state's own
 * exit.
 */
#include "MiniGames/WhackAMole/WamMiniGameState.h"

#include "MiniGames/WhackAMole/WamMiniGameOutroState.h"
#include "MiniGames/WhackAMole/WhackAMole.h"

WamMiniGameState::WamMiniGameState(WhackAMole* game) : MiniGameState(game), m_pGame(game) {}

void WamMiniGameState::exit() {
  m_pGame->getTimeEvents()->evalCommandAtGameOver();
  MiniGameState::exit();
}

int WamMiniGameState::checkTransitions(float) {
  // A strike under way plays to its end first.
  if (m_pGame->getMoleWhacker()->busy) return kId;
  bool const timeUp = m_pGame->timeLeft() <= 0;
  // In an as-many-as-possible game a reached goal is ignored here, and the clock alone ends play.
  bool const goal = !m_pGame->asManyAsPossible() && m_pGame->win();
  return timeUp || goal ? WamMiniGameOutroState::kId : kId;
}
