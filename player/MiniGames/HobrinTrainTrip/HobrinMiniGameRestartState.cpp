#include "MiniGames/HobrinTrainTrip/HobrinMiniGameRestartState.h"

#include "IStage/Core/ISCore.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "MiniGames/Base/MiniGame321State.h"
#include "Xui/XuiElementTimeline.h"

namespace {}  // namespace

void HobrinMiniGameRestartState::enter() {
  MiniGameRestartState::enter();
  // The ride starts again as it first started: the HUD's opening frame, the
  // tutorial card, while the rule is said; its end starts the one countdown.
  if (_XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)) XuiElementPlayTimeline(hud, 0, 0, 0, 0, 1);
  HobrinMiniGameSequencer::PlayTutorial(dynamic_cast<HobrinMiniGameWorld*>(m_pWorld));
}

int HobrinMiniGameRestartState::checkTransitions(float) { return m_pWorld ? MiniGame321State::kId : kId; }
