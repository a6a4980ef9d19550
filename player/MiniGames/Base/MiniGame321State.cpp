#include "MiniGames/Base/MiniGame321State.h"

#include "IStage/Core/ISCore.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/Base/MiniGameState.h"
#include "Xui/Core/XUITimeline.h"

MiniGame321State::MiniGame321State(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {}

void MiniGame321State::enter() {
  ISSnd_StopAllSequencer();
  MiniGameRound::Begin();
  m_pWorld = m_pOwner->getWorld();
  // A tutorial skipped before its delay ran out opened no HUD.
  if (!MiniGameHud_Timeline()) MiniGameHud_Open(m_pOwner->Params().hud);
  m_bPageMissing = !MiniGameHud_PlayPage("321Page", "End321Page");
  m_bPageStarted = true;
  if (int* seen = MiniGameTutorialSeenWord())
    if (*seen == 0) *seen = 1;
}

int MiniGame321State::checkTransitions(float) {
  if (!m_pWorld || !m_bPageStarted) return kId;
  if (m_bPageMissing) return MiniGameState::kId;
  // At or past the end frame: a timeline that stopped a frame beyond it
  // would otherwise hold the game in the countdown for ever.
  XUITimeline const* timeline = MiniGameHud_Timeline();
  if (!timeline || !XUITimeline_IsStopped(timeline)) return kId;
  return MiniGameHud_CurrentFrame(timeline) >= MiniGameHud_Frame("End321Page") ? MiniGameState::kId : kId;
}
