/*
 * Opens the play page, tells the owner that play has begun, then watches the world until the
 * player arrives.
 */
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameRunningState.h"

#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameOutroState.h"

void HobrinMiniGameRunningState::enter() {
  m_pWorld = m_pOwner->getWorld();
  MiniGameHud_PlayPage("HudPage", "EndHudPage");
  m_pOwner->startPlay();
}

int HobrinMiniGameRunningState::checkTransitions(float) {
  // Without a world the state keeps returning its own id and stays.
  return m_pWorld && m_pWorld->isPlayerArrive() ? MiniGameOutroState::kId : kId;
}
