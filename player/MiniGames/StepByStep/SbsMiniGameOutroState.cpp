/*
 * Fades the music to 0 over 3000 ms and starts the scene's outro. A negative result from the play
 * call is kept, so the next transition check goes on to the exit state instead of waiting here.
 */
#include "MiniGames/StepByStep/SbsMiniGameOutroState.h"

#include "AudioSystem/WembSoundInterface.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "MiniGames/StepByStep/SbsMiniGameExitState.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementTimeline.h"

SbsMiniGameOutroState::SbsMiniGameOutroState(MGStepByStep2* game) : MiniGameOutroState(game), m_pGame(game) {}

void SbsMiniGameOutroState::enter() {
  WembSound::fadeGlobalSoundVolume(WembSound::eSoundType_Music, 0, 3000, true);
  m_bNoOutro = Xui::XuiElementPlayTimelineB(m_pGame->scene(), "Outro", "EndOutro", 0, 1) < 0;
  if (m_bNoOutro) Xui::XuiTrace("[MGStepByStep2] the scene has no \"Outro\"");
}

int SbsMiniGameOutroState::checkTransitions(float) { return m_bNoOutro ? SbsMiniGameExitState::kId : kId; }
