/*
 * Ends the ride by clearing all sound, then choosing between the record page and the win page.
 * Each page starts a looping-style owned cue and a one-shot effect; when the owned cue stops, the
 * sequencer answers with the play-again prompt.
 */
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameOutroState.h"

#include "AudioSystem/WembSoundInterface.h"
#include "GE2D/XBaseGameWorld.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiProgress.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/XuiFocus.h"

void HobrinMiniGameOutroState::enter() {
  typedef HobrinMiniGameSequencer S;
  m_pWorld = m_pOwner->getWorld();
  // Has to come before the cues below, or it would cut them off as well.
  WembSound::sndStopAll(true, nullptr);
  if (m_pWorld && m_pWorld->isWinTheGame()) MiniGameRound::CountBadge();
  HobrinMiniGameConfig const* config = HobrinMiniGameWorld::mpHobrinMiniGameConfig;
  // Without a world there is no record to claim, so the win page is the fallback.
  if (m_pWorld && m_pWorld->isNewRecord()) {
    MiniGameHud_PlayPage("NewRecordPage", "EndNewRecordPage");
    if (config) {
      S::Play(config->BreakRecord, S::eCaller_BreakRecord, true);
      S::Play(config->BreakRecordSFX, S::eCaller_Once, false);
    }
  } else {
    MiniGameHud_PlayPage("WinPage", "EndWinPage");
    if (config) {
      S::Play(config->NormalWin, S::eCaller_NormalWin, true);
      S::Play(config->NormalWinSFX, S::eCaller_Once, false);
    }
  }
  if (_XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)) XuiElementSetUserFocus(hud, XuiGetMouseUser());
}
