/*
 * Resets the round on entry and names the countdown at the first check, so a retry waits for
 * nothing.
 */
#include "MiniGames/WhackAMole/WamMiniGameRestartState.h"

#include "MiniGames/WhackAMole/WamMiniGame321State.h"
#include "MiniGames/WhackAMole/WhackAMole.h"

WamMiniGameRestartState::WamMiniGameRestartState(WhackAMole* game) : MiniGameRestartState(game), m_pGame(game) {}

void WamMiniGameRestartState::enter() { m_pGame->restart(); }

int WamMiniGameRestartState::checkTransitions(float) { return WamMiniGame321State::kId; }
