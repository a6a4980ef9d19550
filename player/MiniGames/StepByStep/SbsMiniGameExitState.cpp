/*
 * Shuts the game down on entry: the music goes first and its shared id is reset to -1, then the
 * sequencer, the HUD and the mini-game itself.
 */
#include "MiniGames/StepByStep/SbsMiniGameExitState.h"

#include "AudioSystem/WembSoundInterface.h"
#include "IStage/Core/ISCore.h"
#include "IStage/ISSnd.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"

SbsMiniGameExitState::SbsMiniGameExitState(MGStepByStep2* game) : MiniGameExitState(game) {}

void SbsMiniGameExitState::enter() {
  WembSound::sndStopSound(MGStepByStep2::musicId);
  MGStepByStep2::musicId = -1;
  ISSnd_StopAllSequencer();
  ISCore_NavigateBack(IStage::eLayer_MiniGameHUD);
  ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
}
