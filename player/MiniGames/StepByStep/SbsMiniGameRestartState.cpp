/*
 * Holds just the constructor, which hands the game to the base.
 */
#include "MiniGames/StepByStep/SbsMiniGameRestartState.h"

#include "MiniGames/StepByStep/MGStepByStep2.h"

SbsMiniGameRestartState::SbsMiniGameRestartState(MGStepByStep2* game) : MiniGameRestartState(game) {}
