/*
 * Runs the world each frame while the play page shows, and picks the next state from the world's
 * own flags. The transition check records whether play is leaving for a cut scene; the exit that
 * follows and the next entry read that flag to decide on the music and the start of play.
 */
#include "MiniGames/Base/MiniGameState.h"

#include "AudioSystem/WembSoundInterface.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameCutSceneState.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameOutroState.h"

MiniGameState::MiniGameState(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {
  gConfigFile.getProperty_String("BGM", m_sBgm);
}

void MiniGameState::enter() {
  m_pWorld = m_pOwner->getWorld();
  MiniGameHud_PlayPage("HudPage", "EndHudPage");
  // Back from a cut scene, the world has had every input already.
  if (!m_bToCutScene) m_pOwner->startPlay();
  if (!m_bToCutScene && !m_sBgm.empty()) WembSound::sndPlayMusic(m_sBgm.c_str());
}

void MiniGameState::exit() {
  if (!m_bToCutScene) WembSound::sndStopMusic();
}

void MiniGameState::update(float dt) {
  if (m_pWorld) m_pWorld->update(dt);
}

int MiniGameState::checkTransitions(float) {
  if (!m_pWorld) return kId;
  // The end is tested before a cut scene, so a round that is over goes to its result even if a
  // scene is wanted too.
  if (m_pWorld->isPlayerArrive() || m_pWorld->isTimeUp()) {
    m_bToCutScene = false;
    return MiniGameOutroState::kId;
  }
  if (m_pWorld->isNeedCutScene()) {
    m_bToCutScene = true;
    return MiniGameCutSceneState::kId;
  }
  return kId;
}
