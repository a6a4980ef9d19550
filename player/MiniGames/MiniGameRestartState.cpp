/*
 * Gives the game a fresh world, built while the configuration path from the owner's parameters is
 * current, and moves on to the tutorial state once that world exists.
 */
#include "MiniGames/MiniGameRestartState.h"

#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/IMiniGameBase.h"
#include "MiniGames/MiniGameTutorialState.h"

MiniGameRestartState::MiniGameRestartState(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {}

void MiniGameRestartState::enter() {
  m_pWorld = m_pOwner->getWorld();
  NameValuePairList const& params = m_pOwner->Params();
  auto const it = params.find("MiniGameConfigPath");
  std::string const node = it == params.end() ? std::string() : it->second;
  // Saved before the switch below, because exit puts this path back.
  m_sSavedPath = gConfigFile.getCurrentPath();
  gConfigFile.setCurrentPath(node.c_str());
  m_pWorld = m_pOwner->createNewWorld();
}

void MiniGameRestartState::exit() { gConfigFile.setCurrentPath(m_sSavedPath.c_str()); }

int MiniGameRestartState::checkTransitions(float) { return m_pWorld ? MiniGameTutorialState::kId : kId; }
