/*
 * Runs the countdown before play. On the first run update() waits for loading to end before it
 * opens the HUD and starts the tutorial; when the machine has a previous state, enter() starts the
 * tutorial at once. From then on checkTransitions() advances the hint clock, blinks the items in
 * turn, and moves to play when the HUD's timeline has stopped.
 */
#include "MiniGames/StepByStep/SbsMiniGame321State.h"

#include "MiniGames/StepByStep/StepByStepDescriptions.h"
#include <string>

#include "Base/Math/float/FloatHack.h"
#include "BaseFramework/FSMMachine.h"
#include "IStage/Core/ISCore.h"
#include "IStage/ISSnd.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "MiniGames/Base/MiniGameRound.h"
#include "MiniGames/StepByStep/MGStepByStep2.h"
#include "MiniGames/StepByStep/SbsMiniGameState.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// A timeline's frame: 60 frames a second.
constexpr float kFramesPerMs = 0.06f;

struct Hint {
  float at;  // seconds on the hint clock
};
constexpr Hint kHints[] = {{0.6f}, {1.5f}, {4.0f}, {6.5f}, {8.218f}};

XUITimeline* TimelineOf(_XUIOBJ* h) {
  XUITimeline* timeline = nullptr;
  if (!h || XuiElementGetTimeline(h, &timeline) < 0) return nullptr;
  return timeline;
}

std::int32_t FrameOf(_XUIOBJ* h, char const* name) {
  std::int32_t frame = -1;
  XuiElementFindNamedFrame(h, name, &frame);
  return frame;
}

}  // namespace

SbsMiniGame321State::SbsMiniGame321State(MGStepByStep2* game) : MiniGame321State(game), m_pGame(game) {}

void SbsMiniGame321State::playTutorial(_XUIOBJ* hud) {
  m_nTutorialFrame = FrameOf(hud, "Tutorial");
  m_nEndTutorialFrame = FrameOf(hud, "EndTutorial");
  // Without a "Tutorial" frame neither the card nor the speech starts, and the stored -1 bounds
  // match no frame of a running timeline.
  if (m_nTutorialFrame < 0) return;
  XuiElementPlayTimeline(hud, m_nTutorialFrame, m_nTutorialFrame, -1, 0, 1);
  // The rule is said while its card shows, before any play.
  ISSnd_PlaySequence(CakeCues::kRule, 0, WembSound::eSoundType_Speech, MGStepByStep2::kSoundPackage, 0, nullptr, 0);
}

void SbsMiniGame321State::enter() {
  m_bHudStarted = false;
  MiniGameRound::Begin();
  ISSnd_StopAllSequencer();
  // An id that names no tutorial word counts as never seen.
  m_bTutorialSeen = false;
  if (int* word = GetTitleArchiver()->data_of<ArchiveMess>()->MiniGameTutorialWord(ISCore_GetCurrentMiniGameId())) {
    // The word is read before it is set, so this first showing stays unskippable while the next
    // entry finds 1 and allows the skip.
    m_bTutorialSeen = *word != 0;
    if (!m_bTutorialSeen) *word = 1;
  }
  FSMMachine const* machine = m_pGame->getStateMachine();
  if (machine && machine->getPreviousState()) playTutorial(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD));
}

void SbsMiniGame321State::update(float) {
  if (ISCore_GetAsyncLoadingCount() == 0 && !m_bHudStarted) {
    m_bHudStarted = true;
    FSMMachine const* machine = m_pGame->getStateMachine();
    if (!machine || !machine->getPreviousState()) {
      MiniGameHud_Open(m_pGame->Params().hud);
      playTutorial(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD));
      m_fHintClock = 0.0f;
    }
  }
  // A first-time player cannot skip the tutorial.
  if (m_pGame->interruptTutorial() && m_bTutorialSeen) {
    _XUIOBJ* const hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
    if (XUITimeline const* timeline = TimelineOf(hud)) {
      // The time in milliseconds becomes a frame to compare with the named ones: 2500 ms is about
      // frame 150. Outside the tutorial's frames a touch must not jump, or it would replay the
      // countdown.
      int const frame = FloatHack::FloatToInt(static_cast<float>(timeline->mTime) * kFramesPerMs);
      if (frame >= m_nTutorialFrame && frame <= m_nEndTutorialFrame) {
        std::int32_t const skip = FrameOf(hud, "End321Page");
        if (skip >= 0) {
          XuiElementPlayTimeline(hud, skip, skip, -1, 0, 1);
          ISSnd_StopSequence(0, 0, MGStepByStep2::kSoundPackage);
          m_pGame->tutorialSkipped();
        }
      }
    }
  }
}

int SbsMiniGame321State::checkTransitions(float dt) {
  m_fHintClock += dt;
  MGStepByStep2::UIElements const& ui = m_pGame->elements();
  // At most one hint is taken per call, in table order, so a long frame delays hints but drops
  // none. With step 0 and the clock at 1.6, step 1 is due (1.6 > 1.5) and the decorations blink.
  // The clock starts at -1000, which holds every hint back until the HUD opens and zeroes it.
  int const next = m_nHintStep + 1;
  if (next < static_cast<int>(sizeof kHints / sizeof kHints[0]) && m_fHintClock > kHints[next].at) {
    m_nHintStep = next;
    switch (next) {
      case 0:
        for (_XUIOBJ* cup : ui.cups) XuiControlPlayVisualRangeEx(cup, "Blink", "Blink", "EndBlink", 0);
        break;
      case 1:
        for (_XUIOBJ* item : ui.decorates) XuiControlPlayVisualRangeEx(item, "Blink", "Blink", "EndBlink", 0);
        break;
      case 2:
        XuiControlPlayVisualRangeEx(ui.cakeItem, "BlinkLoop", "BlinkLoop", "EndBlink", 0);
        break;
      case 3:
        XuiControlPlayVisualRangeEx(ui.ok, "Blink", "Blink", "EndBlink", 0);
        break;
      // The last entry, at 8.218 seconds, blinks nothing and only advances the step; after it the
      // bound check ends the hints.
      default:
        break;
    }
  }
  // Until the HUD has started there is no countdown to judge, so a stopped timeline found earlier
  // cannot begin play.
  XUITimeline const* timeline = m_bHudStarted ? TimelineOf(ISCore_CurrentScene(IStage::eLayer_MiniGameHUD)) : nullptr;
  return timeline && XUITimeline_IsStopped(timeline) ? SbsMiniGameState::kId : kId;
}
