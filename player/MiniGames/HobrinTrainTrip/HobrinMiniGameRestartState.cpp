#include "MiniGames/HobrinTrainTrip/HobrinMiniGameRestartState.h"

#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "MiniGames/MiniGame321State.h"
#include "MiniGames/MiniGameHud.h"

void HobrinMiniGameRestartState::enter() {
  MiniGameRestartState::enter();
  MiniGameHud_PlayPage("321GO", "End321GO");
  HobrinMiniGameSequencer::PlayTutorial(dynamic_cast<HobrinMiniGameWorld*>(m_pWorld));
}

int HobrinMiniGameRestartState::checkTransitions(float) { return m_pWorld ? MiniGame321State::kId : kId; }
