/*
 * Closes the mini-game HUD layer and then asks the stage core to leave for the outro, reading the
 * world afresh on entry.
 */
#include "MiniGames/Base/MiniGameExitState.h"

#include "IStage/Core/ISCore.h"
#include "MiniGames/Base/IMiniGameBase.h"

MiniGameExitState::MiniGameExitState(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {
  m_pWorld = owner ? owner->getWorld() : nullptr;
}

void MiniGameExitState::enter() {
  m_pWorld = m_pOwner->getWorld();
  ISCore_NavigateBack(IStage::eLayer_MiniGameHUD);
  ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
}
