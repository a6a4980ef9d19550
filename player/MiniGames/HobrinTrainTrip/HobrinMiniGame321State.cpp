#include "MiniGames/HobrinTrainTrip/HobrinMiniGame321State.h"

#include <string>

#include "BaseFramework/FSMMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/Base/MiniGameState.h"
#include "MiniGames/Base/MiniGameTutorialState.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGame.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// The timeline of the "321GO" element's visual, null when it has none.
XUITimeline* CountdownTimeline() {
  _XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  _XUIOBJ* countdown = hud ? Xui::XuiFindChildAll(hud, "321GO", nullptr) : nullptr;
  _XUIOBJ* visual = nullptr;
  XUITimeline* timeline = nullptr;
  if (!countdown || XuiControlGetVisual(countdown, &visual) < 0 || !visual) return nullptr;
  if (XuiElementGetTimeline(visual, &timeline) < 0) return nullptr;
  return timeline;
}

}  // namespace

HobrinMiniGame321State::HobrinMiniGame321State(IMiniGameBase* owner) : MiniGame321State(owner) {
  gConfigFile.getProperty_Real("LoadingTime", m_fLoadingTime);
  m_pWorld = owner ? owner->getWorld() : nullptr;
  if (m_pWorld) MiniGameTutorialState::LoadLevel(*m_pWorld);
}

void HobrinMiniGame321State::enter() {
  m_fTimer = m_fLoadingTime;
  MiniGameRound::Begin();
  m_pWorld = m_pOwner->getWorld();
  if (m_pWorld) m_pWorld->buildLevel();
  // A restart's HUD is open and its tutorial already playing.
  FSMMachine const* machine = m_pOwner->getStateMachine();
  m_bHudDue = !machine || !machine->getPreviousState();
  openHud();
}

void HobrinMiniGame321State::openHud() {
  // The first start opens the HUD, whose opening frame is the tutorial's
  // card, and says the rule at once, as a restart does; the loading time
  // only bounds how soon the ride may start. A refused ride shows no card.
  HobrinMiniGame const* game = dynamic_cast<HobrinMiniGame const*>(m_pOwner);
  if (!m_bHudDue || (game && game->isRefused())) return;
  m_bHudDue = false;
  MiniGameHud_Open(m_pOwner->Params().hud);
  if (hudCanCount()) HobrinMiniGameSequencer::PlayTutorial(dynamic_cast<HobrinMiniGameWorld*>(m_pWorld));
}

bool HobrinMiniGame321State::hudCanCount() {
  HobrinMiniGame* game = dynamic_cast<HobrinMiniGame*>(m_pOwner);
  const char* missing = nullptr;
  if (!MiniGameHud_Timeline())
    missing = "the HUD did not open";
  else if (MiniGameHud_Frame("321GO") < 0 || MiniGameHud_Frame("End321GO") < 0)
    missing = "the HUD lacks \"321GO\"";
  else if (!CountdownTimeline())
    missing = "the HUD's \"321GO\" has no visual";
  if (!missing) return true;
  if (game) game->refuse(missing);
  return false;
}

void HobrinMiniGame321State::update(float dt) {
  if (!(m_fTimer < 0)) m_fTimer -= dt;
}

int HobrinMiniGame321State::checkTransitions(float) {
  HobrinMiniGameWorld const* world = dynamic_cast<HobrinMiniGameWorld const*>(m_pWorld);
  m_pTimeline = MiniGameHud_Timeline();
  if (!world || !m_pTimeline || !world->isCountdownStarted()) return kId;
  XUITimeline const* countdown = CountdownTimeline();
  bool const played =
      XUITimeline_IsStopped(m_pTimeline) && m_fTimer < 0 && (!countdown || XUITimeline_IsStopped(countdown));
  return played ? MiniGameState::kId : kId;
}
