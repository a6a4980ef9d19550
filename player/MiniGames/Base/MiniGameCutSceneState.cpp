/*
 * Plays the HUD page of a cut scene, updates the world meanwhile and then goes back to the play
 * state. enter picks the page by the world's cut-scene number, and checkTransitions waits for the
 * timeline to stop.
 */
#include "MiniGames/Base/MiniGameCutSceneState.h"

#include <cstdio>

#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameState.h"
#include "Xui/Core/XUITimeline.h"

MiniGameCutSceneState::MiniGameCutSceneState(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {
  m_pWorld = owner ? owner->getWorld() : nullptr;
}

void MiniGameCutSceneState::enter() {
  m_pWorld = m_pOwner->getWorld();
  int n = 0;
  if (m_pWorld) {
    // Read before TriggerCutScene is given 0; a number of 3 plays from "Page3" to "EndPage3".
    n = m_pWorld->getCurrentCutScene();
    m_pWorld->TriggerCutScene(0);
  }
  char start[256], end[256];
  std::snprintf(start, sizeof start, "Page%d", n);
  std::snprintf(end, sizeof end, "EndPage%d", n);
  m_bPageMissing = !MiniGameHud_PlayPage(start, end);
  m_bPageStarted = true;
}

void MiniGameCutSceneState::update(float dt) {
  if (m_pWorld) m_pWorld->update(dt);
}

int MiniGameCutSceneState::checkTransitions(float) {
  if (!m_pWorld || !m_bPageStarted) return kId;
  XUITimeline const* timeline = MiniGameHud_Timeline();
  // A missing page ends the state at the first check, as there is no page to wait for.
  return m_bPageMissing || (timeline && XUITimeline_IsStopped(timeline)) ? MiniGameState::kId : kId;
}
