/*
 * Drives one chase game: the constructor checks the configuration and makes the world, enter
 * builds the state machine, update runs it, and exit deletes it and releases the world. Input is
 * repacked as InputMessages for toPlay. A non-empty m_sRefusal takes another path: enter builds no
 * machine and the first update asks to leave. m_pMakeWorld decides the world's class, both at the
 * start and in createNewWorld.
 */
#include "MiniGames/Chase/MiniGameVozozerAderi.h"

#include <string>

#include "Base/InputMessage.h"
#include "BaseFramework/FSMMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/XBaseGameWorld.h"
#include "IStage/Core/ISCore.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Chase/ChaseDescriptions.h"
#include "MiniGames/Chase/ChaseHud.h"
#include "MiniGames/Chase/VozOzerAderiWorldSaveRecord.h"
#include "MiniGames/Base/MiniGame321State.h"
#include "MiniGames/Base/MiniGameCutSceneState.h"
#include "MiniGames/Base/MiniGameExitState.h"
#include "MiniGames/Base/MiniGameOutroState.h"
#include "MiniGames/Base/MiniGameRestartState.h"
#include "MiniGames/Base/MiniGameState.h"
#include "MiniGames/Base/MiniGameTutorialState.h"
#include "TitleFile.h"
#include "Xui/Core/XuiTrace.h"

namespace {

constexpr int kSoundPackage = 2;
constexpr int kOutroState = 5;

}  // namespace

MiniGameVozozerAderi::MiniGameVozozerAderi(MiniGameParams const& params)
    : MiniGameVozozerAderi(params, &MiniGameVozozerAderi::makeChaseWorld) {}

// The maker is passed in as a function pointer; a virtual call made from this constructor would
// not reach a derived driver's override.
MiniGameVozozerAderi::MiniGameVozozerAderi(MiniGameParams const& params, WorldMaker maker)
    : IMiniGameBase(params), m_pMakeWorld(maker) {
  auto const node = nodeCurrent();
  m_sRefusal = GameParameters::Refusal(gConfigFile, ChaseValues());
  if (!m_sRefusal.empty())
    TitleFile::Report(gConfigFile.fileName(),
                      gConfigFile.getCurrentPath() + ": " + m_sRefusal + "; the game does not start");
  XBaseGameWorld::initPath();
  // A refused game gets its world and sound package too, so the destructor can undo both without a
  // check.
  m_pWorld = m_pMakeWorld(m_Params);
  ISSnd_LoadSequencerPackage(kSoundPackage);
}

MiniGameVozozerAderi::~MiniGameVozozerAderi() {
  delete m_pWorld;
  ISSnd_UnloadSequencerPackage(kSoundPackage);
}

XBaseGameWorld* MiniGameVozozerAderi::makeChaseWorld(MiniGameParams const& params) {
  if (params.saveRecord) return new VozOzerAderiWorldSaveRecord;
  return new VozOzerAderiWorld;
}

XBaseGameWorld* MiniGameVozozerAderi::createNewWorld() {
  delete m_pWorld;
  // Cleared before the maker runs, so that m_pWorld does not point at the deleted world meanwhile.
  // Pointers to the old world held elsewhere end with this call.
  m_pWorld = nullptr;
  m_pWorld = m_pMakeWorld(m_Params);
  return m_pWorld;
}

int MiniGameVozozerAderi::enter() {
  if (!m_sRefusal.empty()) return 0;
  auto const node = nodeCurrent();
  buildMachine(true);
  return 0;
}

void MiniGameVozozerAderi::buildMachine(bool withCutScene) {
  FSMMachine* machine = new FSMMachine(0);
  // The previous pointer is overwritten, so exit must come before a second build.
  m_pStateMachine = machine;
  MiniGameTutorialState* tutorial = new MiniGameTutorialState(this);
  machine->addState(tutorial);
  machine->addState(new MiniGame321State(this));
  machine->addState(new MiniGameOutroState(this));
  machine->addState(new MiniGameExitState(this));
  machine->addState(new MiniGameRestartState(this));
  machine->addState(new MiniGameState(this));
  if (withCutScene) machine->addState(new MiniGameCutSceneState(this));
  machine->setDefaultState(tutorial);
}

int MiniGameVozozerAderi::exit() {
  // The machine goes before the world, so this driver updates no state after the world's release;
  // the null pointer turns later updates into nothing.
  delete m_pStateMachine;
  m_pStateMachine = nullptr;
  releaseWorld(m_pWorld);
  return 0;
}

int MiniGameVozozerAderi::isMiniGameOver() {
  // Both are needed: a world that wants to exit while the state is not 5 gives 0.
  return stateId() == kOutroState && m_pWorld && m_pWorld->isExitGame() ? 1 : 0;
}

int MiniGameVozozerAderi::pause() {
  if (m_pWorld) m_pWorld->pause();
  return 0;
}

int MiniGameVozozerAderi::resume() {
  if (m_pWorld) m_pWorld->resume();
  return 0;
}

int MiniGameVozozerAderi::ispause() { return m_pWorld && m_pWorld->isPaused() ? 1 : 0; }

int MiniGameVozozerAderi::update(float seconds) {
  if (!m_sRefusal.empty()) {
    // m_bLeft limits the request to the first of the refused updates.
    if (!m_bLeft) ISCore_ExitMiniGame(IStage::eMiniGameExit_ToOutro);
    m_bLeft = true;
    return 0;
  }
  if (m_pStateMachine) m_pStateMachine->update(seconds);
  return 0;
}

int MiniGameVozozerAderi::render(XUIMessageRender*) {
  renderWorld(m_pWorld, false);
  return 0;
}

InputMessage::Point MiniGameVozozerAderi::touchPoint(float x, float y) {
  return InputMessage::Point{ChaseHud::truncated(x), ChaseHud::truncated(y)};
}

void MiniGameVozozerAderi::forward(std::uint32_t type, std::uint32_t a, std::uint32_t b) {
  // The empty braces give the fields not set below a defined value.
  InputMessage message{};
  message.type = type;
  message.a = a;
  message.b = b;
  toPlay(message);
}

int MiniGameVozozerAderi::keyDown(KeyEventArgs& args) {
  forward(InputMessage::eKeyDown, args.mKeyCode, 0);
  return 0;
}

int MiniGameVozozerAderi::mouseDown(MouseEventArgs& args) {
  // A touch that skips the tutorial has done its part.
  int const state = stateId();
  IMiniGameBase::mouseDown(args);
  if (stateId() != state) return 0;
  toPlay(InputMessage::Touch(InputMessage::eTouchHit, 0, touchPoint(args.x, args.y)));
  return 0;
}

int MiniGameVozozerAderi::mouseUp(MouseEventArgs& args) {
  // No state check here: a release can be passed on though its touch was not.
  toPlay(InputMessage::Touch(InputMessage::eTouchReleased, 0, touchPoint(args.x, args.y)));
  return 0;
}

int MiniGameVozozerAderi::mouseMove(MouseEventArgs& args) {
  toPlay(InputMessage::Touch(InputMessage::eTouchDragged, 0, touchPoint(args.x, args.y)));
  return 0;
}
