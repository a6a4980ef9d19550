/*
 * Starts the game's cues and reacts when an owned one stops. Play records the frame in which an
 * owned cue started; the stop message later reaches OnSequencerStateChanged, which uses the caller
 * id to restart a loop, begin the countdown or play a prompt. The static functions reach the
 * element and the settings through the world's static pointers, so they also work while either is
 * null.
 */
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSequencer.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/ISSequencerMessages.h"
#include "IStage/ISSnd.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameWorld.h"
#include "MiniGames/Base/MiniGameHud.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"

namespace {

IStage::ISClassRegistration const kClass(HobrinMiniGameSequencer::BuiltInClass("HobrinMiniGameSequencer",
                                                                               "XuiElement"));

// Neither value should match a frame time, and the two differ so that Restart refuses only after a
// failed start.
constexpr int kNeverStarted = -2;
constexpr int kStartFailed = -1;

}  // namespace

std::int32_t HobrinMiniGameSequencer::OnCreate() {
  mpWorld = nullptr;
  for (int& frame : mStartedAt) frame = kNeverStarted;
  return XUI_S_OK;
}

std::int32_t HobrinMiniGameSequencer::DispatchMessage(HobrinMiniGameSequencer* self, XUIMessage* message) {
  if (message->dwMessage != IStage::XM_SEQUENCER_STATE_CHANGED) return XUI_S_OK;
  std::int32_t handled = 0;
  return self->OnSequencerStateChanged(static_cast<IStage::ISSequencerStateChanged const*>(message->pvData), handled);
}

HobrinMiniGameSequencer::PlayFunction HobrinMiniGameSequencer::sPlay = &ISSnd_PlaySequence;

bool HobrinMiniGameSequencer::Play(std::string const& name, unsigned long caller, bool owned) {
  HobrinMiniGameSequencer* element = HobrinMiniGameWorld::mpSequencer;
  // With no element to receive the stop message, an owned request falls back to an unowned one:
  // the cue is still tried, but nothing follows its end.
  owned = owned && element;
  bool const started =
      sPlay(name.c_str(), caller, 0, kPackage, 0, owned ? element->m_hObj : nullptr, owned ? 1 : 0) == 0;
  // The bound protects mStartedAt, whose last index is 10. The time is stored even for cues that
  // are never restarted.
  if (owned && caller < kCallers) element->mStartedAt[caller] = started ? ISCore_GetFrameTotalTime() : kStartFailed;
  return started;
}

// Compares the current frame with the one Play stored: a loop started at 5000 and stopped at 5000
// stays silent, one stopped at 5016 starts again. The caller must be below kCallers, as it is not
// checked here.
bool HobrinMiniGameSequencer::Restart(std::string const& name, unsigned long caller) {
  // A loop that could not start, or ended in the frame it started (an empty
  // or missing cue), would start and end again without end.
  if (mStartedAt[caller] == kStartFailed || mStartedAt[caller] == ISCore_GetFrameTotalTime()) {
    Xui::XuiTrace("[HobrinTrainTrip] the loop \"%s\" ended as it started: not restarted\n", name.c_str());
    return false;
  }
  return Play(name, caller, true);
}

void HobrinMiniGameSequencer::PlayTutorial(HobrinMiniGameWorld* world) {
  HobrinMiniGameConfig const* config = HobrinMiniGameWorld::mpHobrinMiniGameConfig;
  // On success the countdown is left to the stop message of eCaller_Tutorial; starting it here too
  // would run it twice.
  if (config && Play(config->TutorialSound, eCaller_Tutorial, true)) return;
  Xui::XuiTrace("[HobrinTrainTrip] the tutorial \"%s\" does not play: the countdown starts\n",
                config ? config->TutorialSound.c_str() : "");
  StartCountdown(world);
}

void HobrinMiniGameSequencer::StartCountdown(HobrinMiniGameWorld* world) {
  // The world is told first and the rest does not depend on the HUD, so a missing HUD or "321GO"
  // element costs only the visual.
  if (world) world->setCountdownStarted();
  MiniGameHud_PlayPage("321GO", "End321GO");
  _XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_MiniGameHUD);
  _XUIOBJ* countdown = hud ? Xui::XuiFindChildAll(hud, "321GO", nullptr) : nullptr;
  if (countdown) XuiControlPlayOptionalVisual(countdown, "321Go", "End321Go", nullptr, nullptr);
  // The train game keeps the flag of slot 3 whatever its own slot.
  GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_MiniGameTutorial3] = 1;
}

std::int32_t HobrinMiniGameSequencer::OnSequencerStateChanged(IStage::ISSequencerStateChanged const* change,
                                                              std::int32_t&) {
  HobrinMiniGameConfig const* config = HobrinMiniGameWorld::mpHobrinMiniGameConfig;
  // A restart's old element, or one whose world has gone, plays nothing.
  if (!change || change->newState != 0 || !mpWorld || !config) return XUI_S_OK;
  switch (change->callerId) {
    case eCaller_Music:
      Restart(config->BackgroundMusic, eCaller_Music);
      break;
    case eCaller_Tutorial:
      StartCountdown(mpWorld);
      break;
    case eCaller_Slowly:
      Restart(config->HobrinSlowly, eCaller_Slowly);
      break;
    case eCaller_Normal:
      Restart(config->HobrinNormal, eCaller_Normal);
      break;
    case eCaller_Quickly:
      Restart(config->HobrinQuickly, eCaller_Quickly);
      break;
    case eCaller_GetStar:
      Restart(config->HobrinGetStar, eCaller_GetStar);
      break;
    // Both finish cues lead to the same prompt. It is played unowned, so its own end sends no
    // message back and the chain stops there.
    case eCaller_NormalWin:
    case eCaller_BreakRecord:
      Play(config->PlayAgain, eCaller_Once, false);
      break;
    default:
      break;
  }
  return XUI_S_OK;
}
