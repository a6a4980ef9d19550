#include "MiniGames/Base/MiniGameOutroState.h"

#include "AudioSystem/WembSoundInterface.h"
#include "GE2D/XBaseGameWorld.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiProgress.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/XuiFocus.h"

MiniGameOutroState::MiniGameOutroState(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {
  m_pWorld = owner ? owner->getWorld() : nullptr;
}

void MiniGameOutroState::enter() {
  m_pWorld = m_pOwner->getWorld();
  WembSound::sndStopAll(true, nullptr);
  // Without a world nothing was won. An arrival counts even when it did not
  // win.
  if (m_pWorld && m_pWorld->isWinTheGame()) {
    MiniGameRound::CountBadge();
    MiniGameHud_PlayPage("WinPage", "EndWinPage");
  } else if (m_pWorld && m_pWorld->isBestEqualled() && MiniGameHud_Frame("TiePage") >= 0) {
    // As fast as the best: no loss, and said so on a card of its own.
    MiniGameRound::CountBadge();
    MiniGameHud_PlayPage("TiePage", "EndTiePage");
  } else {
    if (m_pWorld && m_pWorld->isPlayerArrive()) MiniGameRound::CountBadge();
    MiniGameHud_PlayPage("LosePage", "EndLosePage");
  }
  if (_XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)) XuiElementSetUserFocus(hud, XuiGetMouseUser());
}
