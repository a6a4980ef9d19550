/*
 * Drives the overlay of page arrows, menu arrow, repeat and activity buttons on the HUD layer.
 * Presses and keys are turned into HUD commands, while messages about the spread, page, read mode
 * and level decide which buttons show. Shows can be delayed: they are posted to the object's own
 * message queue, which OnTimer ticks and MessageHandle carries out. Actions that must wait for a
 * voice cue or a transition sit in actionInfo, freed by the sound system's stop event and run from
 * the same timer. OnCreate binds that event and OnDestroy must clear it.
 */
#include "HUD/StoryloomHUD_Mini.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>

#include "Base/sys.h"
#include "BaseFramework/AppGameManager.h"
#include "HUD/HUDActionInfo.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiActivity.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageApiText.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISMediaText.h"
#include "IStage/ISSnd.h"
#include "MessageService/RDataStreamShell.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace {

// A story text that has settled asks the overlay to show its buttons.
std::int32_t RefreshFromStoryText() {
  StoryloomHUD_Mini* hud = StoryloomHUD_MiniOnHUDLayer();
  return hud ? hud->UpdateUIEx() : 0;
}

// Runs during static initialization, as the argument of kClass below, so the story text's hook is
// in place as a side effect of registering the class.
Xui::XuiBuiltInClass InstallGlue() {
  IStage::ISMediaText::SetHudRefreshHook(&RefreshFromStoryText);
  return StoryloomHUD_Mini::BuiltInClass("StoryloomHUD_Mini", "XuiScene");
}

IStage::ISClassRegistration const kClass(InstallGlue());
// Cue packages: 0 the book's, 1 the HUD's.
constexpr int kBookPackage = 0;
constexpr int kHUDPackage = 1;
// Key codes of the overlay.
constexpr std::uint32_t kKeyForward = 1;
constexpr std::uint32_t kKeyBack = 2;
constexpr std::uint32_t kKeyMenu = 3;
// Transition kinds.
constexpr std::uint32_t kNavigatedTo = 1;
constexpr std::uint32_t kNavigatedAway = 2;
constexpr std::uint32_t kNavigatedBackTo = 3;
constexpr std::uint32_t kBackedAway = 4;

// Ids of the buttons in the overlay's scene. OnInit finds the controls by them and SourceIs
// compares them with strcmp, so the spelling must match the scene exactly, odd forms included.
constexpr char kLeftArrow[] = "left_arrowhead";
constexpr char kRightArrow[] = "right_arrowhead";
constexpr char kMenuArrow[] = "Up_Arrowhead";
constexpr char kRepeat[] = "button_Repeate";
constexpr char kActivity[] = "button_Activate";
constexpr char kReadTheStory[] = "button_Read_the_stor";

constexpr char kCueArrowLeft[] = "UI_HUD_Icon_TurnPageArrowLeft_TurnPageArrowLeft";
constexpr char kCueArrowRight[] = "UI_HUD_Icon_TurnPageArrowRight_TurnPageArrowRight";
constexpr char kCueReadToMe[] = "UI_HUD_Icon_ReadToMe_ReadToMe";
constexpr char kCueActivityInstruction[] = "UI_HUD_Icon_Game_Instr_Game_Instr";

// The timer's time stamp is the process's, as the queue it drives.
bool gTimerStarted = false;
float gLastTimer = 0.0f;

// Plays with caller id 0, which OnSeqStop ignores, so the end of such a cue frees no waiting
// action.
void PlayCue(const char* cue, int package) { ISSnd_PlaySequence(cue, 0, -1, package, 0, nullptr, 0); }

// A null control is accepted, so callers need not check whether the scene has the button. The
// message goes to the outer object, which lets a class built on the control see it too.
void SetShow(_XUIOBJ* control, int show) {
  if (!control) return;
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_SET_SHOW_STATE, show ? 1 : 0);
  XuiSendMessage(XuiGetOuter(control), &message);
}

void SetEnable(_XUIOBJ* control, int enable) {
  if (!control) return;
  XUIMessage message;
  XUIMessageEnableState state{enable ? 1 : 0};
  XuiMessage(&message, XM_SET_ENABLE_STATE);
  message.pvData = &state;
  message.cbData = 4;
  XuiSendMessage(XuiGetOuter(control), &message);
}

// Reads the state by message. A missing control or a failed send counts as hidden.
int IsShown(_XUIOBJ* control) {
  if (!control) return 0;
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_GET_SHOW_STATE, 0);
  if (XuiSendMessage(XuiGetOuter(control), &message) < 0) return 0;
  return state.bShow ? 1 : 0;
}

int IsEnabled(_XUIOBJ* control) {
  if (!control) return 0;
  XUIMessage message;
  // Starts at 0, so a control that leaves the message unanswered reads as disabled.
  XUIMessageEnableState state{0};
  XuiMessage(&message, XM_GET_ENABLE_STATE);
  message.pvData = &state;
  message.cbData = 4;
  if (XuiSendMessage(XuiGetOuter(control), &message) < 0) return 0;
  return state.bEnabled ? 1 : 0;
}

int EnabledAndShown(_XUIOBJ* control) { return IsEnabled(control) && IsShown(control) ? 1 : 0; }

// Compares by id and not by handle. A missing source, a failed lookup or a null id is no match.
bool SourceIs(_XUIOBJ* source, const char* id) {
  const char* name = nullptr;
  if (!source || XuiElementGetId(source, &name) < 0 || !name) return false;
  return std::strcmp(name, id) == 0;
}

// The spread counts as idle outside a scene transition with its timeline stopped.
bool SpreadIdle() {
  // Without a spread scene the transition test is skipped and the answer rests on the timeline
  // call alone.
  _XUIOBJ* spread = ISCore_CurrentScene(IStage::eLayer_Spread);
  if (spread && XuiSceneIsInTransition(spread)) return false;
  return ISSpread_TimelineIsStopped(spread) != 0;
}

IStage::ISSpreadMonitor* Monitor() { return static_cast<IStage::ISSpreadMonitor*>(ISCore_GetSpreadMonitor(nullptr)); }

ArchiveMess* StateRecord() { return GetTitleArchiver()->data_of<ArchiveMess>(); }

// Both hints end together: using either the right arrow or the menu arrow shows that the reader
// has found the controls. The arrows stop blinking at the next UpdateArrowButtonEnableState, which
// reads these words.
void SetArrowHintsDone() {
  ArchiveMess* record = StateRecord();
  record->mWord[ArchiveMess::eWord_NextArrowHintDone] = 1;
  record->mWord[ArchiveMess::eWord_MenuArrowHintDone] = 1;
}

bool GlossaryOrReward() { return ISCore_IsGlossarySpread() || ISCore_IsRewardSpread(); }

// The framework's programmatic press: the press with its look, then the
// release that runs the control's authored navigation.
void PressControl(_XUIOBJ* control) {
  _XUIOBJ* outer = XuiGetOuter(control);
  Xui::XuiSendPress(outer, XM_PRESS);
  Xui::XuiSendPress(outer, XM_PRESS_RELEASE);
}

void Notify(IStage::HUD_COMMAND command) { ISCore_HUDEventNotify(command); }

}  // namespace

// Looked up anew on each call, and null while the HUD layer has no scene, so callers must test the
// result.
StoryloomHUD_Mini* StoryloomHUD_MiniOnHUDLayer() {
  _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_HUD);
  return scene ? StoryloomHUD_Mini::FromHandle(scene) : nullptr;
}

StoryloomHUD_Mini::StoryloomHUD_Mini() : XMessageDaemon<HUDMsg>(kMessagePool, 1) {
  registerCallback(this, &StoryloomHUD_Mini::MessageHandle);
  actionInfo.clear();
}

StoryloomHUD_Mini::~StoryloomHUD_Mini() = default;

std::int32_t StoryloomHUD_Mini::OnCreate() {
  // The lambda holds this, so the binding must not outlive the object; OnDestroy clears it.
  ISSnd_BindSequenceStopEvent([this](unsigned long id) { return OnSeqStop(id); });
  return XUI_S_OK;
}

// The daemon's own flush delivers; the overlay's drops.
void StoryloomHUD_Mini::flush() { dropPending(); }

// Each case must read the fields in the order and types in which the posting method wrote them:
// control then 32-bit flag for a show, one int for an arrow update.
BOOL StoryloomHUD_Mini::MessageHandle(const HUDMsg& msg) {
  RDataStreamShell in(msg.mData.getBuffer(), FXDataStream<16>::getSize());
  switch (msg.mType) {
    case HUDMsg::eShow:
    case HUDMsg::eEnable: {
      _XUIOBJ* control = nullptr;
      std::uint32_t flag = 0;
      in >> control >> flag;
      if (!control) break;
      if (msg.mType == HUDMsg::eShow)
        SetShow(control, static_cast<int>(flag));
      else
        SetEnable(control, static_cast<int>(flag));
      break;
    }
    case HUDMsg::eArrowUpdate: {
      int value = 0;
      in >> value;
      UpdateArrowButtonEnableState(value);
      break;
    }
    case HUDMsg::eRepeat:
      Notify(IStage::eHUD_ReplayPage);
      break;
    default:
      break;
  }
  return 1;
}

// Shows the control after kShowDelay. postMessage hands back the queued slot and the content is
// filled in afterwards; delivery comes later, from tickMsg in OnTimer. When no slot is to be had
// the control is shown at once, so that it is not lost.
void StoryloomHUD_Mini::DelayedShow(_XUIOBJ* control) {
  if (!control) return;
  HUDMsg* msg = nullptr;
  if (!postMessage(&msg, kShowDelay)) {
    SetShow(control, 1);
    return;
  }
  msg->mType = HUDMsg::eShow;
  msg->mData << control << static_cast<std::uint32_t>(1);
}

// Returns false when nothing could be queued; UpdateUI then makes the update directly.
bool StoryloomHUD_Mini::PostArrowUpdate(int value) {
  HUDMsg* msg = nullptr;
  if (!postMessage(&msg, kShowDelay)) return false;
  msg->mType = HUDMsg::eArrowUpdate;
  msg->mData << value;
  return true;
}

int StoryloomHUD_Mini::OnSeqStop(unsigned long callerId) {
  // The id indexes the action arrays, so it is checked against HAT_COUNT first. Id 0 belongs to
  // the cues of PlayCue, which no action waits for.
  if (callerId >= 1 && callerId < HUDActionInfo::HAT_COUNT) actionInfo.seqStop(static_cast<unsigned>(callerId));
  return 0;
}

std::int32_t StoryloomHUD_Mini::OnInit() {
  _XUICLASS* button = Xui::XuiButton::s_hClass;
  m_hLeftArrow = Xui::XuiFindChild(m_hObj, kLeftArrow, button);
  m_hRightArrow = Xui::XuiFindChild(m_hObj, kRightArrow, button);
  m_hMenuArrow = Xui::XuiFindChild(m_hObj, kMenuArrow, button);
  m_hRepeat = Xui::XuiFindChild(m_hObj, kRepeat, button);
  m_hActivity = Xui::XuiFindChild(m_hObj, kActivity, button);
  m_hReadTheStory = Xui::XuiFindChild(m_hObj, kReadTheStory, button);
  // These four start hidden. The right arrow and the menu arrow keep the scene's own state until
  // the first update, which comes at the latest when the arriving transition ends.
  SetShow(m_hReadTheStory, 0);
  SetShow(m_hActivity, 0);
  SetShow(m_hRepeat, 0);
  SetShow(m_hLeftArrow, 0);
  XuiSetTimer(m_hObj, kTimerId, kTimerPeriodMs);
  return XUI_S_OK;
}

std::int32_t StoryloomHUD_Mini::OnDestroy() {
  // Unbound first, so that no sound ending during the teardown calls into this object.
  ISSnd_ClearSequenceStopEvent();
  XuiKillTimer(m_hObj, kTimerId);
  // With the overlay gone no stop event would ever free a waiting action.
  actionInfo.release();
  return XUI_S_OK;
}

std::int32_t StoryloomHUD_Mini::OnTimer(std::int32_t& handled) {
  handled = 1;
  // Nothing advances during loading. The time stamp is not moved either, so the first tick
  // afterwards passes the whole wait on to the delays and the queue.
  if (ISCore_GetAsyncLoadingCount()) return XUI_S_OK;
  const float now = sys::getTime();
  // The first tick has no earlier stamp to subtract, so it counts as 0 seconds.
  const float seconds = gTimerStarted ? now - gLastTimer : 0.0f;
  gTimerStarted = true;
  gLastTimer = now;
  for (unsigned id = 0; id < HUDActionInfo::HAT_COUNT; ++id) {
    // A delay of 0 means nothing is scheduled. The countdown runs only once both the cue and the
    // transition have ended. With a delay of 0.25 and ticks of 0.1 seconds it goes 0.15, 0.05,
    // -0.05, and the action runs on the third tick.
    if (actionInfo.mDelay[id] <= 0.0f || !actionInfo.mCueStopped[id] || !actionInfo.mTransEnded[id]) continue;
    actionInfo.mDelay[id] -= seconds;
    if (actionInfo.mDelay[id] <= 0.0f) {
      // Cleared before the action runs, so the next tick does not repeat it and a delay set by the
      // action itself is not overwritten.
      actionInfo.mDelay[id] = 0.0f;
      actionInfo.tryAction(id);
    }
  }
  // Ticked before the check below, so a repeat button shown by a message in this tick is already
  // checked in it.
  tickMsg(seconds);
  // Takes the repeat button away once the story text is gone, hidden, fully transparent or no
  // longer valid. This check only hides; showing is left to the update methods. While an activity
  // runs the button is left as it is.
  if (m_hRepeat && IsShown(m_hRepeat) && !ISActivity_IsRunning()) {
    _XUIOBJ* story = ISText_GetCurrentStory(-1, ISCore_GetSpread());
    float opacity = 0.0f;
    const bool keep = story && IsShown(story) && XuiElementGetOpacity(story, &opacity) >= 0 &&
                      std::fabs(opacity) >= FLT_EPSILON && ISText_IsCurrentStoryValid();
    if (!keep) SetShow(m_hRepeat, 0);
  }
  return XUI_S_OK;
}

// Only hides. The buttons come back through UpdateUI, for example when the spread's animation
// state changes.
void StoryloomHUD_Mini::OnStagePageChanged() {
  if (Monitor()) SetShow(m_hActivity, 0);
  SetShow(m_hRepeat, 0);
}

// Uses the mode carried by the message. In mode 0 the repeat button is hidden, and the arrows are
// too unless the spread is a glossary or reward one. Hiding is immediate, showing is delayed.
void StoryloomHUD_Mini::OnStageReadModeChanged(int mode) {
  flush();
  const bool idle = SpreadIdle();
  if (mode != 0 && idle && ISText_IsCurrentStoryValid())
    DelayedShow(m_hRepeat);
  else
    SetShow(m_hRepeat, 0);
  if (ISActivity_IsEnabled() && idle)
    DelayedShow(m_hActivity);
  else
    SetShow(m_hActivity, 0);
  // The arrows are handled as a pair: if the scene lacks one, the other is left alone.
  if (!m_hLeftArrow || !m_hRightArrow) return;
  const bool allowed = mode != 0 || GlossaryOrReward();
  if (allowed && ISCore_IsPrevValid() && idle)
    DelayedShow(m_hLeftArrow);
  else
    SetShow(m_hLeftArrow, 0);
  if (allowed && ISCore_IsNextValid() && idle)
    DelayedShow(m_hRightArrow);
  else
    SetShow(m_hRightArrow, 0);
}

void StoryloomHUD_Mini::OnStageLevelChanged() {
  // Hidden here because UpdateUI may only queue its update, which would leave the button pressable
  // for the length of the delay.
  if (!ISActivity_IsEnabled()) SetShow(m_hActivity, 0);
  UpdateUI();
}

std::int32_t StoryloomHUD_Mini::OnSetShowState(std::int32_t show, std::int32_t& handled) {
  handled = 1;
  _XUIOBJ* base = nullptr;
  // The message is marked handled, so the base object gets its own copy here; without it the
  // scene's own show state would not change.
  if (XuiGetBaseObject(m_hObj, &base) >= 0 && base) {
    XUIMessage message;
    XUIMessageShowState state;
    XuiMessageShowState(&message, &state, XM_SET_SHOW_STATE, show);
    XuiSendMessage(base, &message);
  }
  if (!show) {
    SetShow(m_hLeftArrow, 0);
    SetShow(m_hRightArrow, 0);
    SetShow(m_hMenuArrow, 0);
    SetShow(m_hRepeat, 0);
    SetShow(m_hActivity, 0);
  } else {
    // The buttons are not simply shown again: their state is worked out from the current spread,
    // mode and page.
    UpdateUI();
  }
  return XUI_S_OK;
}

std::int32_t StoryloomHUD_Mini::OnTransitionStart(XUIMessageTransition const* transition) {
  if (!transition) return XUI_S_OK;
  // Leaving in either direction ends ReadToMe; other modes stay as they are.
  if (transition->dwTransType == kNavigatedAway || transition->dwTransType == kBackedAway) {
    Notify(IStage::eHUD_OverlayClosed);
    if (ISCore_GetReadMode() == IStage::eReadMode_ReadToMe)
      ISCore_SetReadMode(IStage::eReadMode_ReadOnMyOwn, IStage::eReadToMeWish_Keep);
  }
  return XUI_S_OK;
}

// Pausing and resuming form a pair: navigating on from the overlay pauses the book and coming back
// resumes it. Being backed out of pauses nothing.
std::int32_t StoryloomHUD_Mini::OnTransitionEnd(XUIMessageTransition const* transition) {
  if (!transition) return XUI_S_OK;
  switch (transition->dwTransType) {
    case kNavigatedAway:
      ISCore_PauseNavBook();
      break;
    case kNavigatedBackTo:
      ISCore_ResumeNavBook();
      break;
    case kNavigatedTo:
      UpdateUI();
      break;
    default:
      break;
  }
  return XUI_S_OK;
}

// On an idle spread the update is queued, and a further call within the delay drops it and starts
// anew, so a burst of messages ends in one update. On a busy spread the buttons are hidden at
// once.
void StoryloomHUD_Mini::UpdateUI() {
  flush();
  if (SpreadIdle()) {
    if (!PostArrowUpdate(1)) UpdateArrowButtonEnableState(1);
  } else {
    UpdateArrowButtonEnableState(0);
  }
}

// The undelayed form, used by the story text's hook. Returns 1 when the buttons were updated, 0
// when the spread is busy or a popup page is open.
int StoryloomHUD_Mini::UpdateUIEx() {
  if (!SpreadIdle() || ISCore_IsPopupPageVisible()) return 0;
  UpdateArrowButtonEnableState(1);
  return 1;
}

// Decides every button from the present state; ready is nonzero when the spread is idle. For
// example, with ready 0 on a reward spread that has a next page, active is still true: the right
// arrow shows, while the menu, activity and repeat buttons are hidden.
void StoryloomHUD_Mini::UpdateArrowButtonEnableState(int ready) {
  IStage::ISSpreadMonitor* monitor = Monitor();
  // Without a monitor the spread counts as 0, which also keeps the repeat button hidden below.
  const int spread = monitor ? monitor->GetSpreadId() : 0;
  const bool active = ready || GlossaryOrReward();
  // Plain visibility first; the final decision below may delay the shows.
  if (!active)
    SetShow(m_hLeftArrow, 0);
  else
    SetShow(m_hLeftArrow, ISCore_IsPrevValid());
  SetShow(m_hRightArrow, active && ISCore_IsNextValid());
  if (monitor && active) {
    // The hints blink on spread 0 only: elsewhere the arrows are steady, so
    // that a blink begun on spread 0 stops on the spread the reader goes to.
    // Where the next turn opens the page's game, the right arrow shows the
    // skin's play button (its standard look when the skin draws none).
    ArchiveMess* record = StateRecord();
    if (m_hRightArrow) {
      if (monitor->nextPageEntersMiniGame()) {
        if (XuiControlPlayVisualRange(m_hRightArrow, "Play", nullptr, "EndPlay") < 0)
          XuiControlPlayStandardVisual(m_hRightArrow);
      } else if (spread == 0 && record->mWord[ArchiveMess::eWord_NextArrowHintDone] == 0)
        XuiControlPlayVisualRange(m_hRightArrow, "Blink", nullptr, nullptr);
      else
        XuiControlPlayStandardVisual(m_hRightArrow);
    }
    if (ready && m_hMenuArrow) {
      if (spread == 0 && record->mWord[ArchiveMess::eWord_MenuArrowHintDone] == 0)
        XuiControlPlayVisualRange(m_hMenuArrow, "Blink", nullptr, nullptr);
      else
        XuiControlPlayStandardVisual(m_hMenuArrow);
    }
  }
  SetShow(m_hMenuArrow, ready);
  SetShow(m_hActivity, ready && ISActivity_IsEnabled());
  const int mode = ISCore_GetReadMode();
  SetShow(m_hRepeat, spread != 0 && ready && mode != 0 && ISText_IsCurrentStoryValid());
  bool leftAvailable = false;
  bool rightAvailable = false;
  // In mode 0 the arrows are offered only on glossary and reward spreads. On an ordinary spread an
  // arrow shown by the first pass above is therefore hidden again here.
  if (mode == 0) {
    leftAvailable = rightAvailable = GlossaryOrReward();
  } else {
    leftAvailable = ISCore_IsPrevValid() != 0;
    rightAvailable = ISCore_IsNextValid() != 0;
  }
  if (leftAvailable && active)
    DelayedShow(m_hLeftArrow);
  else
    SetShow(m_hLeftArrow, 0);
  if (rightAvailable && active)
    DelayedShow(m_hRightArrow);
  else
    SetShow(m_hRightArrow, 0);
}

int StoryloomHUD_Mini::IsLeftArrrowEnableAndShow() { return EnabledAndShown(m_hLeftArrow); }

int StoryloomHUD_Mini::IsRightArrrowEnableAndShow() { return EnabledAndShown(m_hRightArrow); }

std::int32_t StoryloomHUD_Mini::OnNotifyPress(_XUIOBJ* source, std::int32_t& handled) {
  handled = 1;
  // A new press drops whatever action was still waiting, so an earlier choice cannot run after it.
  actionInfo.clear();
  if (SourceIs(source, kLeftArrow) || SourceIs(source, kRightArrow)) {
    // Sounds are stopped on the press; the arrow's own cue starts on the release and so is not cut
    // off.
    ISSnd_StopAllSequencer();
  } else if (SourceIs(source, kRepeat)) {
    PlayCue(kCueReadToMe, kBookPackage);
    ISCore_Interrupt();
  } else if (SourceIs(source, kActivity)) {
    ISCore_Interrupt();
    ISInput_SkipOneFrame();
  } else if (SourceIs(source, kMenuArrow)) {
    SetArrowHintsDone();
  }
  return XUI_S_OK;
}

// Sets handled only for the story button and the two page arrows. The menu arrow has no branch,
// which leaves its release to the control's authored navigation.
std::int32_t StoryloomHUD_Mini::OnNotifyPressRelease(_XUIOBJ* source, std::int32_t& handled) {
  if (SourceIs(source, kReadTheStory)) {
    handled = 1;
    // The mode is set before the command, so it is already in force when the page turn is asked
    // for.
    ISCore_SetReadMode(IStage::eReadMode_ReadToMe, IStage::eReadToMeWish_Record);
    Notify(IStage::eHUD_NextPage);
  } else if (SourceIs(source, kLeftArrow)) {
    handled = 1;
    // The first page of a reward spread is left without the arrow's cue.
    if (!(ISCore_IsRewardSpread() && ISCore_GetPageId() == 1)) PlayCue(kCueArrowLeft, kHUDPackage);
    ISInput_NotePageTurnTap();
    Notify(IStage::eHUD_PrevPage);
  } else if (SourceIs(source, kRightArrow)) {
    handled = 1;
    PlayCue(kCueArrowRight, kHUDPackage);
    ISInput_NotePageTurnTap();
    Notify(IStage::eHUD_NextPage);
    SetArrowHintsDone();
  } else if (SourceIs(source, kRepeat)) {
    Notify(IStage::eHUD_ReplayPage);
    ISCore_ResumeAmbientAudio();
  } else if (SourceIs(source, kActivity)) {
    ISCore_Interrupt();
    OnHudEnterActivity();
    ISInput_SkipOneFrame();
  }
  if (handled) ISInput_SkipOneFrame();
  return XUI_S_OK;
}

// The first entry plays the spoken instruction with input halted and enters once it ends. After
// that the record's word is set and the activity is entered directly.
void StoryloomHUD_Mini::OnHudEnterActivity() {
  ArchiveMess* record = StateRecord();
  if (record->mWord[ArchiveMess::eWord_ActivityInstructionHeard] != 0) {
    Notify(IStage::eHUD_Activity);
    return;
  }
  ISCore_Interrupt();
  // No transition takes place here, so that half of the wait is marked as met and only the cue is
  // left. This and the input halt come before the playback, because a failed start reports its
  // stop straight away.
  actionInfo.transEnd(HUDActionInfo::HAT_ENTER_ACTIVITY);
  appGet()->SetInputHalted(1, HUDActionInfo::HAT_ENTER_ACTIVITY);
  actionInfo.mInputHalted = true;
  if (ISSnd_PlaySequence(kCueActivityInstruction, HUDActionInfo::HAT_ENTER_ACTIVITY, -1, kHUDPackage, 0, nullptr, 0) <
      0) {
    // A cue that failed to start will send no stop event, and input would stay halted. The stop is
    // therefore reported by hand, through the bound event or, if none is bound, directly to
    // actionInfo.
    IStage::ISSequenceStopEvent stop;
    ISSnd_GetSequenceStopEvent(stop);
    if (stop)
      stop(HUDActionInfo::HAT_ENTER_ACTIVITY);
    else
      actionInfo.seqStop(HUDActionInfo::HAT_ENTER_ACTIVITY);
  }
  record->mWord[ArchiveMess::eWord_ActivityInstructionHeard] = 1;
}

std::int32_t StoryloomHUD_Mini::OnKeyDown(XUIMessageInput const* input, std::int32_t& handled) {
  if (!input) return XUI_S_OK;
  // Keys are left unhandled while a mini-game, the activity menu, another book mode or a popup
  // page is in charge.
  if (ISCore_IsMiniGameRunning() || ISCore_IsActivityMenuShown() || ISCore_GetBookMode() != 0 ||
      ISCore_IsPopupPageVisible())
    return XUI_S_OK;
  switch (input->dwKeyCode) {
    case kKeyBack:
      // Back silences the sounds even when the left arrow cannot be used; forward does so only
      // when its arrow is enabled and shown.
      ISSnd_StopAllSequencer();
      if (!EnabledAndShown(m_hLeftArrow)) break;
      handled = 1;
      PlayCue(kCueArrowLeft, kHUDPackage);
      Notify(IStage::eHUD_PrevPage);
      XuiElementSetFocus(m_hLeftArrow);
      break;
    case kKeyForward:
      if (!EnabledAndShown(m_hRightArrow)) break;
      handled = 1;
      ISSnd_StopAllSequencer();
      PlayCue(kCueArrowRight, kHUDPackage);
      Notify(IStage::eHUD_NextPage);
      XuiElementSetFocus(m_hRightArrow);
      break;
    case kKeyMenu:
      if (!EnabledAndShown(m_hMenuArrow)) break;
      ISCore_Interrupt();
      handled = 1;
      // Goes through the control's press and release rather than a HUD command, so the arrow's
      // authored navigation opens the menu.
      PressControl(m_hMenuArrow);
      XuiElementSetFocus(m_hMenuArrow);
      break;
    default:
      break;
  }
  if (handled) ISInput_SkipOneFrame();
  return XUI_S_OK;
}

std::int32_t StoryloomHUD_Mini::DispatchMessage(StoryloomHUD_Mini* self, XUIMessage* message) {
  void* data = message->pvData;
  // A reference into the message, so a handler that sets it tells the sender directly.
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_INIT:
      return self->OnInit();
    case XM_WANT_FOCUS:
      // Answers that the overlay does not want focus.
      if (data) static_cast<XUIMessageEnableState*>(data)->bEnabled = 0;
      handled = 1;
      return XUI_S_OK;
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_TRANSITION_START:
      return self->OnTransitionStart(static_cast<XUIMessageTransition const*>(data));
    case XM_TRANSITION_END:
      return self->OnTransitionEnd(static_cast<XUIMessageTransition const*>(data));
    case XM_KEY_DOWN:
      return self->OnKeyDown(static_cast<XUIMessageInput const*>(data), handled);
    case XM_TIMER:
      return self->OnTimer(handled);
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      if (!notify) return XUI_S_OK;
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnNotifyPress(notify->hObjSource, handled);
      if (notify->dwNotify == XUI_NOTIFY_PRESS_RELEASE) return self->OnNotifyPressRelease(notify->hObjSource, handled);
      return XUI_S_OK;
    }
    case XM_SET_SHOW_STATE: {
      XUIMessageShowState const* state = static_cast<XUIMessageShowState const*>(data);
      // A message without data counts as a request to hide.
      return self->OnSetShowState(state ? state->bShow : 0, handled);
    }
    // Both may mean that the spread has come to rest or started moving, so the buttons are decided
    // again from SpreadIdle.
    case XM_NAVIGATE_END:
    case IStage::XM_SPREAD_ANIM_STATE_CHANGED:
      handled = 1;
      self->UpdateUI();
      return XUI_S_OK;
    case IStage::XM_STAGE_PAGE_CHANGED:
    case IStage::XM_SPREAD_CHANGED:
      handled = 1;
      self->OnStagePageChanged();
      return XUI_S_OK;
    case IStage::XM_STAGE_READ_MODE_CHANGED: {
      handled = 1;
      auto const* mode = static_cast<IStage::ISStageReadModeChanged const*>(data);
      // Without data the mode is taken as 0, the one that offers the fewest buttons.
      self->OnStageReadModeChanged(mode ? mode->mReadMode : 0);
      return XUI_S_OK;
    }
    case IStage::XM_STAGE_LEVEL_CHANGED:
      handled = 1;
      self->OnStageLevelChanged();
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}
