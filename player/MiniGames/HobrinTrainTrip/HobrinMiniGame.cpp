#include "MiniGames/HobrinTrainTrip/HobrinMiniGame.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Base/InputMessage.h"
#include "Base/Math/float/FloatHack.h"
#include "BaseFramework/FSMMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "GE2D/XEntityInitParams.h"
#include "IStage/ISSnd.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGame321State.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameOutroState.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameRestartState.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameRunningState.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameTrain.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "MiniGames/Base/MiniGameCutSceneState.h"
#include "MiniGames/Base/MiniGameExitState.h"
#include "MiniGames/HobrinTrainTrip/HobrinTrainTripDescription.h"
#include "TitleFile.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTrace.h"

namespace {

constexpr int kOutroState = 5;
constexpr int kExitState = 8;
constexpr int kEngineButton = 9;

int Truncated(float v) { return FloatHack::FloatToInt(std::trunc(v)); }

}  // namespace

HobrinMiniGame::HobrinMiniGame(MiniGameParams const& params, void* host) : IMiniGameBase(params, host) {
  auto const node = nodeCurrent();
  XBaseGameWorld::initPath();
  m_pWorld = new HobrinMiniGameWorld(static_cast<_XUIOBJ*>(host));
}

HobrinMiniGame::~HobrinMiniGame() { delete m_pWorld; }

XBaseGameWorld* HobrinMiniGame::getWorld() { return m_pWorld; }

XBaseGameWorld* HobrinMiniGame::createNewWorld() {
  delete m_pWorld;
  m_pWorld = nullptr;
  m_pWorld = new HobrinMiniGameWorld(static_cast<_XUIOBJ*>(m_pOwner));
  return m_pWorld;
}

int HobrinMiniGame::enter() {
  auto const node = nodeCurrent();
  FSMMachine* machine = new FSMMachine(0);
  m_pStateMachine = machine;
  HobrinMiniGame321State* countdown = new HobrinMiniGame321State(this);
  machine->addState(countdown);
  machine->addState(new HobrinMiniGameOutroState(this));
  machine->addState(new MiniGameExitState(this));
  machine->addState(new HobrinMiniGameRestartState(this));
  machine->addState(new HobrinMiniGameRunningState(this));
  machine->addState(new MiniGameCutSceneState(this));
  machine->setDefaultState(countdown);
  return 0;
}

int HobrinMiniGame::exit() {
  if (m_pStateMachine) m_pStateMachine->exit();
  releaseWorld(m_pWorld);
  delete m_pStateMachine;
  m_pStateMachine = nullptr;
  return 0;
}

int HobrinMiniGame::isMiniGameOver() { return stateId() == kOutroState && m_pWorld && m_pWorld->isExitGame() ? 1 : 0; }

void HobrinMiniGame::refuse(std::string const& why) {
  if (m_bRefused) return;
  m_bRefused = true;
  Xui::XuiTrace("[HobrinTrainTrip] the game cannot run: %s\n", why.c_str());
  // The author reads why without a trace; the child goes on with the book.
  TitleFile::Report(gConfigFile.fileName(), why);
  if (sceneIsCurrent()) leave();
}

void HobrinMiniGame::leave() {
  m_bLeft = true;
  // A machine not yet started has opened no HUD to close.
  if (m_pStateMachine && m_pStateMachine->getCurrentState() && m_pStateMachine->switchState(kExitState)) return;
  ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
}

void HobrinMiniGame::checkStart() {
  m_bStartChecked = true;
  // The rules "game check" and "train info" refuse a start by, on the
  // settings read and the level's player as the world made it.
  HobrinMiniGameConfig const* config = HobrinMiniGameWorld::mpHobrinMiniGameConfig;
  XEntityInitParams player;
  player.isPlayer = 1;
  if (m_pWorld && m_pWorld->getPlayerID().getTypedObj2<HobrinMiniGameTrain>())
    std::snprintf(player.typeName, sizeof player.typeName, "%s", "HobrinMiniGameTrain");
  const std::vector<std::string> refusals = TrainRefusals(config ? *config : HobrinMiniGameConfig(), &player);
  if (!refusals.empty()) refuse(refusals.front());
}

bool HobrinMiniGame::sceneIsCurrent() const {
  if (!m_pOwner) return true;
  _XUIOBJ* current = ISCore_CurrentScene(IStage::eLayer_MiniGame);
  return current && XuiGetOuter(current) == static_cast<_XUIOBJ*>(m_pOwner);
}

int HobrinMiniGame::update(float seconds) {
  if (!m_pStateMachine) return 0;
  // Checked before the machine's first update, which opens the HUD on its
  // card: a refused ride shows none, and leaves once its scene is current.
  if (!m_bStartChecked) checkStart();
  if (m_bRefused) {
    if (!m_bLeft && sceneIsCurrent()) leave();
    return 0;
  }
  m_pStateMachine->update(seconds);
  return 0;
}

int HobrinMiniGame::swichState(int id) {
  if (id == kEngineButton) {
    // Under the result card the engine no longer answers: the ride is over.
    if (m_pWorld && stateId() != kOutroState) m_pWorld->playerSpeedUp();
    return 1;
  }
  return m_pStateMachine ? m_pStateMachine->switchState(id) : 0;
}

int HobrinMiniGame::render(XUIMessageRender*) {
  renderWorld(m_pWorld, true);
  return 0;
}

int HobrinMiniGame::mouseDown(MouseEventArgs& args) {
  // A tutorial heard before may be skipped; its stop starts the countdown,
  // and the tap that skips it has done its part.
  if (ISSnd_IsSequencePlaying(HobrinMiniGameSequencer::eCaller_Tutorial) &&
      GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_MiniGameTutorial3] != 0) {
    ISSnd_StopSequence(1, HobrinMiniGameSequencer::eCaller_Tutorial, HobrinMiniGameSequencer::kPackage);
    return 0;
  }
  toPlay(InputMessage::Touch(InputMessage::eTouchHit, 0, InputMessage::Point{Truncated(args.x), Truncated(args.y)}));
  return 0;
}
