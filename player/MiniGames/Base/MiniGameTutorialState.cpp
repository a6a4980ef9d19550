#include "MiniGames/Base/MiniGameTutorialState.h"

#include "BaseFramework/FSMMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XBaseGameWorld.h"
#include "IStage/Core/ISMGSceneInitData.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/IMiniGameBase.h"
#include "MiniGames/Base/MiniGame321State.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "Xui/Core/XUITimeline.h"

namespace {

// The launcher decodes a world game's map pictures while its intro shows,
// not in the launch's frame, which loads the level.
[[maybe_unused]] bool const kWorldPicturesTold = (IStage::GWorldPictures = &XBaseGameWorld::mapPictures, true);

}  // namespace

MiniGameTutorialState::MiniGameTutorialState(IMiniGameBase* owner) : FSMState(kId), m_pOwner(owner) {
  gConfigFile.getProperty_Real("LoadingTime", m_fLoadingTime);
  m_pWorld = owner ? owner->getWorld() : nullptr;
  if (m_pWorld) LoadLevel(*m_pWorld);
}

void MiniGameTutorialState::LoadLevel(XBaseGameWorld& world) {
  std::string map, entities;
  gConfigFile.getProperty_String("MapFile", map);
  gConfigFile.getProperty_String("EntityFile", entities);
  world.loadMap(map.c_str());
  world.loadTerrainFromXML(entities.c_str());
  world.loadEntityFromXML(entities.c_str());
}

void MiniGameTutorialState::enter() {
  ISSnd_StopAllSequencer();
  m_fTimer = m_fLoadingTime;
  m_pWorld = m_pOwner->getWorld();
  if (m_pWorld) m_pWorld->buildLevel();
  // The card covers the field from the game's first frame and its rule is
  // said at once; the loading time only bounds how soon the countdown may
  // follow. A restart finds the HUD open.
  FSMMachine const* machine = m_pOwner->getStateMachine();
  if (!machine || !machine->getPreviousState()) MiniGameHud_Open(m_pOwner->Params().hud);
  MiniGameHud_PlayPage("TutorialPage", "EndTutorialPage");
  m_bPageStarted = true;
}

void MiniGameTutorialState::update(float dt) {
  if (m_fTimer >= 0.0f) m_fTimer -= dt;
}

int MiniGameTutorialState::checkTransitions(float) {
  if (!m_pWorld || !m_bPageStarted || m_fTimer >= 0.0f) return kId;
  // A HUD without its tutorial page has nothing to wait for.
  XUITimeline const* timeline = MiniGameHud_Timeline();
  bool const played = !timeline || MiniGameHud_Frame("EndTutorialPage") < 0 || XUITimeline_IsStopped(timeline);
  return played ? MiniGame321State::kId : kId;
}
