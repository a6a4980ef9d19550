/*
 * Starts the HUD page and music on entry and stops the music on exit, unless a cutscene follows;
 * it never requests another state itself.
 */
#include "MiniGames/MiniGameState.h"

#include "AudioSystem/WembSoundInterface.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/IMiniGameBase.h"
#include "MiniGames/MiniGameHud.h"

MiniGameState::MiniGameState(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {
  // The configuration path current at construction decides this value.
  gConfigFile.getProperty_String("BGM", m_sBgm);
}

void MiniGameState::enter() {
  m_pWorld = m_pOwner->getWorld();
  MiniGameHud_PlayPage("HudPage", "EndHudPage");
  if (!m_bToCutScene && !m_sBgm.empty()) WembSound::sndPlayMusic(m_sBgm.c_str());
}

void MiniGameState::exit() {
  if (!m_bToCutScene) WembSound::sndStopMusic();
}

void MiniGameState::update(float) {}

int MiniGameState::checkTransitions(float) { return kId; }
