/*
 * Leads into each round: enter silences what still sounds, reads the timed texts and runs the one
 * for entering, update brings up the HUD and handles the skipping tap, and checkTransitions waits
 * for the HUD's timeline to stop before it runs the start text and hands over to play. Whether the
 * machine has a previous state tells a retry, with the HUD already open, from the first round.
 * m_bHudRequested ties the steps together, as the countdown cannot end before it is set.
 */
#include "MiniGames/WhackAMole/WamMiniGame321State.h"

#include "BaseFramework/FSMMachine.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/WhackAMole/WamDefine.h"
#include "MiniGames/WhackAMole/WamMiniGameState.h"
#include "MiniGames/WhackAMole/WhackAMole.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"

namespace {}

WamMiniGame321State::WamMiniGame321State(WhackAMole* game) : MiniGame321State(game), m_pGame(game) {}

void WamMiniGame321State::playTutorial() {
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  m_nTutorialFrame = MiniGameHud_Frame("Tutorial");
  m_nEndTutorialFrame = MiniGameHud_Frame("EndTutorial");
  if (hud && m_nTutorialFrame >= 0) XuiElementPlayTimeline(hud, m_nTutorialFrame, m_nTutorialFrame, -1, 0, 1);
}

void WamMiniGame321State::enter() {
  m_bHudRequested = false;
  MiniGameRound::Begin();
  TimeEvents::stopMusic();
  ISSnd_StopSpeech();
  ISSnd_StopAmbient();
  // An id without a slot digit counts as never seen and writes nothing.
  m_bTutorialSeen = false;
  // The stored word is set at once, while the member keeps the value from before. This first
  // showing therefore cannot be skipped, but the one after a retry can.
  if (int* seen = MiniGameTutorialSeenWord()) {
    m_bTutorialSeen = *seen != 0;
    if (!m_bTutorialSeen) *seen = 1;
  }
  FSMMachine const* machine = m_pGame->getStateMachine();
  // On a retry the tutorial starts here; in the first round update starts it, once the HUD has
  // been opened.
  if (machine && machine->getPreviousState()) playTutorial();
  ConfigFile file;
  // Must come before the enter text is run, as config supplies both that text and the evaluator.
  if (m_pGame->loadGameFile(file)) m_pGame->getTimeEvents()->config(file);
  m_pGame->getTimeEvents()->evalCommandAtGameEnter();
}

void WamMiniGame321State::update(float) {
  if (!m_pGame->isTransEnd()) return;
  if (!m_bHudRequested && ISCore_GetAsyncLoadingCount() == 0) {
    m_bHudRequested = true;
    FSMMachine const* machine = m_pGame->getStateMachine();
    if (!machine || !machine->getPreviousState()) {
      MiniGameHud_Open(m_pGame->Params().hud);
      playTutorial();
    }
  }
  // A first-time player cannot skip the tutorial; the tap is used up anyway.
  if (!m_pGame->interruptTutorial() || !tapSkipsTutorial()) return;
  _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  // The rule skipped is not said on over the countdown's sounds.
  ISSnd_StopAllSequencer();
  std::int32_t const countdown = MiniGameHud_Frame("321Page");
  if (hud && countdown >= 0) XuiElementPlayTimeline(hud, countdown, countdown, -1, 0, 1);
  // The control's picture has a timeline of its own, which has to be started from frame 0 along
  // with the page.
  _XUIOBJ* const go = hud ? Xui::XuiFindChild(XuiGetOuter(hud), "2321GO", Xui::XuiControl::s_hClass) : nullptr;
  _XUIOBJ* visual = nullptr;
  if (go && XuiControlGetVisual(go, &visual) >= 0 && visual) XuiElementPlayTimeline(visual, 0, 0, -1, 0, 1);
}

bool WamMiniGame321State::tapSkipsTutorial() const {
  if (!m_bTutorialSeen) return false;
  int const frame = MiniGameHud_CurrentFrame(MiniGameHud_Timeline());
  // Both ends count: with a tutorial from 100 to 400, a tap at 400 skips it and one at 401 does
  // not.
  return frame >= m_nTutorialFrame && frame <= m_nEndTutorialFrame;
}

int WamMiniGame321State::checkTransitions(float) {
  // Until the HUD has been asked for, its missing timeline would be taken for a finished
  // countdown.
  if (!m_pGame->isTransEnd() || !m_bHudRequested) return kId;
  XUITimeline const* timeline = MiniGameHud_Timeline();
  // Without a HUD nothing would ever end the countdown.
  if (!timeline) WAM_TRACE("[WamMiniGame321State] No HUD scene: the countdown ends at once");
  if (timeline && !XUITimeline_IsStopped(timeline)) return kId;
  m_pGame->getTimeEvents()->evalCommandAtGameStart();
  return WamMiniGameState::kId;
}
