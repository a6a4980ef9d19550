#include "MiniGames/Base/MiniGameRestartState.h"

#include <GLES/gl.h>

#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XBaseGameWorld.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGameTutorialState.h"
#include "RenderSystem/GLTextureManager.h"

MiniGameRestartState::MiniGameRestartState(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {}

void MiniGameRestartState::enter() {
  m_pWorld = m_pOwner->getWorld();
  m_sSavedPath = gConfigFile.getCurrentPath();
  gConfigFile.setCurrentPath(m_pOwner->Params().node.c_str());
  m_pWorld = m_pOwner->createNewWorld();
  if (!m_pWorld) return;
  std::string map, entities;
  gConfigFile.getProperty_String("MapFile", map);
  gConfigFile.getProperty_String("EntityFile", entities);
  // The level's map and sprites are drawn pixel for pixel, as when the game
  // was launched: a map filtered linearly shows its tiles' seams wherever
  // the camera stands between two pixels.
  GLTextureManager& textures = gxGetTextureManager();
  GLTexture::TextureParam const kept = textures.GetDefaultParam();
  textures.SetDefaultParam({GL_NEAREST, GL_CLAMP_TO_EDGE});
  m_pWorld->loadMap(map.c_str());
  m_pWorld->loadTerrainFromXML(entities.c_str());
  m_pWorld->loadEntityFromXML(entities.c_str());
  textures.SetDefaultParam(kept);
}

void MiniGameRestartState::exit() { gConfigFile.setCurrentPath(m_sSavedPath.c_str()); }

int MiniGameRestartState::checkTransitions(float) { return m_pWorld ? MiniGameTutorialState::kId : kId; }
