/*
 * Does all its work on entry, in order: the music stops, the HUD layer goes back, and the stage
 * leaves for its outro.
 */
#include "MiniGames/WhackAMole/WamMiniGameExitState.h"

#include "IStage/Core/ISCore.h"
#include "MiniGames/WhackAMole/TimeEvents.h"
#include "MiniGames/WhackAMole/WhackAMole.h"

WamMiniGameExitState::WamMiniGameExitState(WhackAMole* game) : MiniGameExitState(game), m_pGame(game) {}

void WamMiniGameExitState::enter() {
  TimeEvents::stopMusic();
  ISCore_NavigateBack(IStage::eLayer_MiniGameHUD);
  ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
}
