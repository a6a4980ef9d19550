/*
 * Carries input from the host to the round and ties it to the state machine. toPlay turns the
 * current state into a phase and lets the kept input decide whether the message acts now;
 * startPlay later fetches what was kept, and both end in playInput, which a game may override.
 * stateId asks the virtual getStateMachine, whereas mouseDown and swichState work on
 * m_pStateMachine directly.
 */
#include "MiniGames/Base/IMiniGameBase.h"

#include <GLES/gl.h>

#include "BaseFramework/FSMMachine.h"
#include "GE2D/XBaseGameWorld.h"
#include "IStage/Core/ISCore.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "RenderSystem/RH.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Core/XuiStatus.h"

namespace {
// These ids are compared with what stateId returns, so they must stay equal to the kId of the
// state classes, such as 3 in MiniGame321State and 9 in MiniGameCutSceneState.
constexpr int kTutorialState = 2;
constexpr int kCountdownState = 3;
constexpr int kPlayState = 4;
constexpr int kCutSceneState = 9;
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;
}  // namespace

int* MiniGameTutorialSeenWord() {
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  return mess ? mess->MiniGameTutorialWord(ISCore_GetCurrentMiniGameId()) : nullptr;
}

IMiniGameBase::IMiniGameBase(MiniGameParams const& params, void* owner) : m_Params(params), m_pOwner(owner) {
  MiniGameRound::Begin();
}

int IMiniGameBase::mouseDown(MouseEventArgs&) {
  if (!m_pStateMachine) return XUI_E_FAIL;
  if (stateId() != kTutorialState) return 0;
  int const* seen = MiniGameTutorialSeenWord();
  // A null word counts as not seen, so without a save slot the touch skips nothing.
  if (seen && *seen != 0) swichState(kCountdownState);
  return 0;
}

void IMiniGameBase::toPlay(InputMessage const& message) {
  int const state = stateId();
  // States 4 and 9 play, 2 and 3 wait; any other id is not playing, and so is the -1 of a machine
  // without a current state.
  MiniGameKeptInput::Phase const phase = state == kPlayState || state == kCutSceneState ? MiniGameKeptInput::ePlaying
                                         : state == kTutorialState || state == kCountdownState
                                             ? MiniGameKeptInput::eWaiting
                                             : MiniGameKeptInput::eNotPlaying;
  if (m_KeptInput.Take(message, phase)) playInput(message);
}

void IMiniGameBase::startPlay() {
  InputMessage message{};
  if (m_KeptInput.AtPlayStart(message)) playInput(message);
}

void IMiniGameBase::playInput(InputMessage const& message) {
  if (XBaseGameWorld* world = getWorld()) world->InputMsgHandler(message);
}

int IMiniGameBase::swichState(int id) { return m_pStateMachine ? m_pStateMachine->switchState(id) : 0; }

int IMiniGameBase::stateId() const {
  // The accessor only reads; a game with a machine of its own answers it.
  FSMMachine const* machine = const_cast<IMiniGameBase*>(this)->getStateMachine();
  FSMState const* state = machine ? machine->getCurrentState() : nullptr;
  return state ? state->getStateID() : -1;
}

void IMiniGameBase::renderWorld(XBaseGameWorld* world, bool yUp) {
  // yUp swaps the 0 and 272 edges, which turns the direction of y. The pops below run for a null
  // world too, because they undo this push; they leave GL_PROJECTION as the current matrix mode.
  RH_Push2DMode(0, yUp ? kScreenHeight : 0, kScreenWidth, yUp ? 0 : kScreenHeight);
  if (world) world->render();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
}
