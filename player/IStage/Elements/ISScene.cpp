/*
 * Runs a story page: messages enter through DispatchMessage, and presses, finished animations and
 * ended sounds leave as notifications to the spread monitor with a control id and type. Arrival
 * goes in steps: the transition's start binds the page to its monitor record and may ask about a
 * saved place, then a countdown makes the next render trigger the enter-scene controls. While the
 * question is open that countdown is not started, and the answer handler in namespace Xui decides
 * how to go on. On a mini-game's intro and outro pages the scene also adds a skip button.
 */
#include "IStage/Elements/ISScene.h"

#include <cstdint>
#include <cstring>

#include "AudioSystem/WembSoundInterface.h"
#include "Base/StillScene.h"
#include "Base/tStringID.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/ISSpreadMonitorCallees.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/ISSnd.h"
#include "IStage/Elements/CollisionData.h"
#include "IStage/Elements/ISActiveText.h"
#include "IStage/Elements/ISAutoButton.h"
#include "IStage/Elements/ISButton.h"
#include "IStage/Elements/ISCollisionData.h"
#include "IStage/Elements/ISElementSupport.h"
#include "IStage/Elements/ISMonitorBinding.h"
#include "IStage/Elements/ISSceneBase.h"
#include "IStage/Elements/ISTimelineStateChanged.h"
#include "IStage/Elements/ISTouchAnimation.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Class/XuiSceneMessages.h"
#include "Xui/Class/XuiSkin.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUITimeline.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiRenderDelegate.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTrace.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiElementTimeline.h"
#include "Xui/XuiFocus.h"

namespace Xui {
// Becomes 1 at the first arrival of a scene; while it is 1, later arrivals skip the saved-place
// question.
std::int32_t GIsNotFirstVisit = 0;
// 1 while the saved-place box waits for an answer. An arrival then starts no entry countdown;
// AskForFirstVisitHandle sets it back to 0.
std::int32_t GWaitForAnswerForFirstVisit = 0;
}  // namespace Xui

namespace IStage {

namespace {

// The monitor sets the control the page's timeline plays for through the
// helper families' row.
void SetControlId(_XUIOBJ* obj, int id, int kind) {
  if (ISScene* scene = ISScene::FromHandle(obj)) {
    scene->m_nControlId = id;
    scene->m_nControlType = kind;
  }
}

// Puts the id setter into the shared row as a side effect of building the class description, so
// both are done when kClass is initialised.
Xui::XuiBuiltInClass Glue() {
  GApiElementOps.scene.SetControlId = &SetControlId;
  return ISScene::BuiltInClass("ISScene", "ISBaseScene");
}
ISClassRegistration const kClass(Glue());

constexpr int kControlTypeAnimation = 0;
constexpr int kControlTypeAudio = 1;
constexpr int kIntroPage = 1;
constexpr int kOutroPage = 2;
constexpr std::uint32_t kKeyStart = 1;
constexpr float kSkipMargin = 4.0f;

ISSMonitorInterface* Monitor() { return ISCore_GetSpreadMonitor(nullptr); }

// Sends one notification, or nothing without a monitor. isPress is 1 for a press and 0 for
// something that has ended. The record lives on this stack frame, so it is good only during the
// call.
void Report(_XUIOBJ* source, int controlId, int controlType, int isPress) {
  ISSMonitorInterface* monitor = Monitor();
  if (!monitor) return;
  ISMonitorNotify notify{source, 0, controlId, controlType, isPress};
  monitor->OnNotify(&notify);
}

void PlayCue(char const* name, int package = 0) { ISSnd_PlaySequence(name, 0, 0, package, 0, nullptr, 0); }

// The enable state h answers; false when the query fails.
bool Enabled(_XUIOBJ* h) {
  XUIMessage message;
  XUIMessageEnableState state;
  XuiMessageEnableState(&message, &state, XM_GET_ENABLE_STATE, 0);
  return XuiSendMessage(h, &message) >= 0 && state.bEnabled;
}

void TellHUDAnimState() {
  _XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_HUD);
  if (!hud) return;
  XUIMessage message;
  ISSpreadAnimStateChanged state;
  ISMessage(&message, XM_SPREAD_ANIM_STATE_CHANGED, &state, kISSpreadAnimStateChangedSize);
  XuiSendMessage(XuiGetOuter(hud), &message);
}

char const* IdOf(_XUIOBJ* h) {
  char const* id = Xui::XuiObjectId(h);
  return id ? id : "";
}

// Two nulls do not match, so a page without a skip button does not mistake a null source for it.
bool SameObject(_XUIOBJ* a, _XUIOBJ* b) { return a && b && XuiGetOuter(a) == XuiGetOuter(b); }

// Sounds paused for the first frame come back even when the render throws.
struct SoundsHeld {
  bool mHeld;
  ~SoundsHeld() {
    if (mHeld) WembSound::sndUnPauseAll();
  }
};

}  // namespace

ISScene::~ISScene() { DestroyShapes(); }

std::int32_t ISScene::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISScene, &ISScene::OnRender>(this).Tracked();
  // Ties drawing to this object's OnRender, the same method that XM_RENDER reaches through
  // DispatchMessage, so the entry countdown works on either path.
  XuiSetRenderDelegate(m_hObj, &d);
  m_nEntryCountdown = 0;
  m_hSkipButton = nullptr;
  return XUI_S_OK;
}

// The scene owns these shapes. Clearing the list after freeing them lets OnInitResources,
// OnDestroy and the destructor all call this without freeing a shape twice.
void ISScene::DestroyShapes() {
  for (CollisionData* shape : m_CollisionData) ISCollisionData::DestroyInstanceData(shape);
  m_CollisionData.clear();
}

// Without init data no skins are loaded and the result is still success. A null file name leaves
// its member unchanged, and both members go to the loader together.
std::int32_t ISScene::OnInit(void const* initData, std::int32_t& handled) {
  handled = 1;
  auto const* init = static_cast<XUIMessageInit const*>(initData);
  auto const* data = init ? static_cast<ISSceneInitData const*>(init->pvInitData) : nullptr;
  if (!data) return XUI_S_OK;
  if (data->m_szVisualFile) m_sSkin = data->m_szVisualFile;
  if (data->m_szSkinFile) m_sSkin2 = data->m_szSkinFile;
  return ISLoadSceneSkins(m_hObj, m_sSkin, m_sSkin2);
}

std::int32_t ISScene::OnInitResources(XUIMessage* message, std::int32_t& handled) {
  handled = 1;
  std::int32_t const status = ISForwardToBaseLevel(m_hObj, message);
  // The old shapes go before the finder gets the list, so a second resource pass does not leave
  // them mixed with new ones. The status returned is the base level's, whatever the finder
  // collects.
  DestroyShapes();
  Xui::XuiElement_ForEach(m_hObj, _ISCollisionData_Finder{&m_CollisionData}, 1);
  return status;
}

std::int32_t ISScene::OnGetCollisionData(ISMGetCollisionData* answer, std::int32_t& handled) {
  handled = 1;
  if (!answer) return XUI_S_OK;
  // Lends the scene's own array: the pointer is good only until the list is rebuilt or cleared. An
  // empty list answers null with a count of 0.
  answer->mData = m_CollisionData.empty() ? nullptr : m_CollisionData.data();
  answer->mCount = static_cast<int>(m_CollisionData.size());
  return XUI_S_OK;
}

std::int32_t ISScene::OnGetSpreadMonitor(ISMGetSpreadMonitor* answer, std::int32_t& handled) {
  handled = 1;
  if (answer) answer->mMonitor = Monitor();
  return XUI_S_OK;
}

// Jumps the page's timeline to a named frame and plays from there. handled is set only once play
// has been asked for, so a missing name, timeline or frame leaves the message unclaimed.
std::int32_t ISScene::OnSceneGoto(ISMSceneGoto const* go, std::int32_t& handled) {
  XUITimeline* timeline = nullptr;
  if (!go || !go->mFrameName || XuiElementGetTimeline(m_hObj, &timeline) < 0 || !timeline) return XUI_S_OK;
  XUINamedFrame const* frame = XUITimeline_FindNamedFrame(timeline, go->mFrameName);
  if (!frame) return XUI_S_OK;
  std::int32_t const time = static_cast<std::int32_t>(frame->mTime);
  XUITimeline_Play(timeline, time, -1, time, 0, 1);
  handled = 1;
  return XUI_S_OK;
}

// Turns a press on the page into a press notification with the page itself as source. It comes
// back through DispatchMessage to OnNotifyPress, which recognises the page and reports nothing.
// Without press data the user index is 0.
std::int32_t ISScene::OnPress(XUIMessagePress const* press, std::int32_t& handled) {
  handled = 1;
  std::uint8_t user = press ? press->UserIndex : 0;
  XUIMessage message;
  XuiMessage(&message, XM_NOTIFY);
  XUINotify notify{XUI_NOTIFY_PRESS, m_hObj, 1, &user};
  message.pvData = &notify;
  message.cbData = 16;
  // Sent, not bubbled: the page's own press stops at the page.
  return XuiSendMessage(XuiGetOuter(m_hObj), &message);
}

// Rewrites the coordinates inside the message, so whoever reads it afterwards sees the transformed
// position. handled is left alone.
std::int32_t ISScene::OnMouse(XUIMessage* message) {
  auto* mouse = static_cast<XUIMessageMouse*>(message->pvData);
  if (!mouse) return XUI_S_OK;
  tMath::tVector<float, 2> const in(mouse->x, mouse->y);
  tMath::tVector<float, 2> out = in;
  Xui::XuiTransformMousePosition_ISSceneBase(m_hObj, in, out);
  mouse->x = out.x;
  mouse->y = out.y;
  if (message->dwMessage != XM_MOUSE_DOWN) return XUI_S_OK;
  // Only a button-down becomes a press, and only when the page answers that it is enabled; moves
  // and releases stop at the coordinate change.
  if (Enabled(XuiGetOuter(m_hObj))) Xui::XuiSendPress(XuiGetOuter(m_hObj), XM_PRESS);
  return XUI_S_OK;
}

std::int32_t ISScene::OnKeyDown(XUIMessage* message, std::int32_t& handled) {
  handled = 1;
  auto* input = static_cast<XUIMessageInput*>(message->pvData);
  // Every key is handed out first. Only the start key, during a mini-game and with no popup page
  // showing, goes on to press "T_Start" below.
  Xui::XuiHandOutInputKeyMessage(m_hObj, input, true);
  if (!input || input->dwKeyCode != kKeyStart || !ISCore_IsMiniGameRunning() || ISCore_IsPopupPageVisible())
    return XUI_S_OK;
  _XUIOBJ* start = ISCore_FindFirstOfObject("T_Start", m_hObj, ISTouchAnimation::s_hClass);
  if (!start) {
    Xui::XuiTrace("[ISScene] Start Button \"T_Start\" not found in intro or outro scene!");
    return XUI_S_OK;
  }
  // Checked before the cue, so no sound is heard for a start button that is disabled or hidden.
  if (!Enabled(XuiGetOuter(start)) || !XuiElementIsVisible(start)) return XUI_S_OK;
  // The HUD's own right-arrow cue, from the HUD's package as the HUD plays it.
  PlayCue("UI_HUD_Icon_TurnPageArrowRight_TurnPageArrowRight", 1);
  XUIMessage press;
  XUIMessagePress payload;
  XuiMessagePress(&press, &payload, XM_PRESS, input->UserIndex);
  return XuiSendMessage(XuiGetOuter(start), &press);
}

std::int32_t ISScene::OnTimelineStart(std::int32_t& handled) {
  // Left unhandled: the scene only passes the news to the HUD and does not claim the message.
  handled = 0;
  TellHUDAnimState();
  return XUI_S_OK;
}

std::int32_t ISScene::OnTimelineEnd(XUIMessage* message, std::int32_t& handled) {
  handled = 1;
  ISForwardToBaseLevel(m_hObj, message);
  // While an asynchronous load is running, the timeline's end goes neither to the monitor nor to
  // the HUD; the base level has already had it.
  if (ISCore_GetAsyncLoadingCount() != 0) return XUI_S_OK;
  Report(m_hObj, m_nControlId, m_nControlType, 0);
  TellHUDAnimState();
  return XUI_S_OK;
}

std::int32_t ISScene::OnNotifyTimelineStateChanged(ISTimelineStateChanged const* change, std::int32_t& handled) {
  // Only a finished timeline of an ISTouchAnimation is reported, under that animation's own
  // control id; other states and elements leave handled as it was.
  if (!change || change->mState != kISTimelineFinished) return XUI_S_OK;
  ISTouchAnimation* animation = ISTouchAnimation::FromHandle(change->mElement);
  if (!animation) return XUI_S_OK;
  handled = 1;
  Report(change->mElement, animation->m_binding.mControlId, animation->m_binding.mControlType, 0);
  return XUI_S_OK;
}

// Finds out what kind of element was pressed and reports the control id and type it carries. The
// page itself and the skip button are claimed but not reported, and an unknown source is given
// back unhandled.
std::int32_t ISScene::OnNotifyPress(_XUIOBJ* source, std::int32_t& handled) {
  handled = 1;
  if (ISTouchAnimation* animation = ISTouchAnimation::FromHandle(source)) {
    Report(source, animation->m_binding.mControlId, animation->m_binding.mControlType, 1);
    if (ISCore_IsMiniGameRunning() && std::strcmp(IdOf(source), "T_Start") == 0) PlayCue("UI_HUD_PageTurn", 1);
    return XUI_S_OK;
  }
  if (ISActiveText* word = ISActiveText::FromHandle(source)) {
    Report(source, word->m_nControlId, word->m_nControlType, 1);
    return XUI_S_OK;
  }
  if (ISButton* button = ISButton::FromHandle(source)) {
    Report(source, button->m_binding.mControlId, button->m_binding.mControlType, 1);
    return XUI_S_OK;
  }
  if (SameObject(source, m_hObj)) return XUI_S_OK;
  // The press only plays the cue; leaving the intro or repeating the game waits for the release in
  // OnNotifyPressRelease.
  if (SameObject(source, m_hSkipButton)) {
    int const page = ISCore_GetPageId();
    if (page == kIntroPage) PlayCue("UI_HUD_Icon_RedX_RedX");
    if (page == kOutroPage) PlayCue("UI_HUD_Icon_RepeatButton_RepeatButton");
    return XUI_S_OK;
  }
  handled = 0;
  Xui::XuiTrace("[ISScene] current pressed: %s", IdOf(source));
  return XUI_S_OK;
}

// Acts for the skip button alone. On the intro page it goes straight to the outro; on the outro
// page it launches the current mini-game again.
std::int32_t ISScene::OnNotifyPressRelease(_XUIOBJ* source, std::int32_t& handled) {
  handled = 1;
  if (!SameObject(source, m_hSkipButton)) return XUI_S_OK;
  int const page = ISCore_GetPageId();
  if (page == kIntroPage) {
    // Must be built before loading is switched off, as it records the old setting. A setting of 1
    // becomes 0 for the rest of this block and returns to 1 when the block is left, even by an
    // exception.
    struct LoadingKept {
      int mEnabled = ISCore_IsAsyncLoadingEnable();
      ~LoadingKept() { ISCore_SetAsyncLoadingEnable(mEnabled); }
    } kept;
    ISCore_SetAsyncLoadingEnable(0);
    XUIMessage hide;
    XUIMessageShowState shown;
    XuiMessageShowState(&hide, &shown, XM_SET_SHOW_STATE, 0);
    // The button is hidden, not destroyed, so m_hSkipButton still names it.
    XuiSendMessage(m_hSkipButton, &hide);
    if (auto* monitor = dynamic_cast<ISSpreadMonitor*>(Monitor())) {
      // The intro's controls are stopped before the outro is loaded, so that they do not run on
      // into it.
      monitor->stopAllControls();
      monitor->LoadMiniGameOutro();
    }
    ISCore_SetUserTimerUICheck(IStage::eUITimer_IdleStart);
  } else if (page == kOutroPage) {
    ISCore_LaunchMiniGame(ISCore_GetCurrentMiniGameId());
  }
  return XUI_S_OK;
}

std::int32_t ISScene::OnSoundStateChanged(ISSoundStateChanged const* change, std::int32_t& handled) {
  handled = 1;
  if (change && change->mState == eISSoundState_Finished)
    Report(nullptr, static_cast<int>(change->mCallerId), kControlTypeAudio, 0);
  return XUI_S_OK;
}

// Makes this page the monitor's target and looks up its animation record by the page's id. The
// target stays bound even when no record is found; the control id is then -1 while index and type
// keep their values.
std::int32_t ISScene::BindMonitorControl() {
  ISSMonitorInterface* monitor = Monitor();
  if (!monitor) return kISFail;
  monitor->bindTargetObject(m_hObj);
  AnimationControlInfo const* record =
      ISFindAnimationRecord(monitor->GetAnimationInfoTank(), ISSlashPath(IdOf(m_hObj)));
  if (record) {
    m_nControlId = record->m_nId;
    m_nIndex = -1;
    m_nControlType = kControlTypeAnimation;
  } else {
    Xui::XuiTrace("[IScene] BindMonitorControl failed");
    m_nControlId = -1;
  }
  return XUI_S_OK;
}

void ISScene::AskForFirstVisit() {
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  // The question makes sense only on the title page with a valid archive whose latest spread is
  // not 0. Otherwise the hold on the saved place is released and nothing is asked.
  if (!ISCore_IsOnTitlePage() || !mess->GetArchiveValid() || mess->GetLatestSpreadId() == 0) {
    mess->HoldSavedPlace(false);
    return;
  }
  char const* book = ISCore_GetBookName();
  bool show = true;
  StoryloomConfig::GetBookParam<bool>(show, "ShowTitlePopup", book);
  std::string text;
  bool const hasText = StoryloomConfig::GetParam<std::string>(text, "Root.TitlePopupText") != 0;
  // Starts as a failure, so a switched-off popup or a missing text takes the same path below as a
  // box that could not be opened.
  std::int32_t status = kISFail;
  if (show && hasText) {
    static char const* const kButtons[2] = {"Yes", "No"};
    // The sender word is 32 bits on the device; a handle does not fit here,
    // and the box never reads it.
    status = XuiShowMessageBoxEx("XuiMessageBox_YesNo", 0, ISCore_GetPopupPage(), book ? book : "", text.c_str(), 2,
                                 kButtons, 0, 1, nullptr, &Xui::AskForFirstVisitHandle,
                                 &Xui::AskForFirstVisitSoundPlayHandle, nullptr);
  }
  if (status >= 0) {
    // The flag goes up after the call returns, so the box has to answer later and not from inside
    // that call. Until then the saved place is held.
    Xui::GWaitForAnswerForFirstVisit = 1;
    mess->HoldSavedPlace(true);
    PlayCue("UI_HUD_ResumeGame");
  } else {
    Xui::GWaitForAnswerForFirstVisit = 0;
    mess->HoldSavedPlace(false);
    // With no box there will be no answer, so the clue is decided here, and OnTransitionStart goes
    // on to start the countdown.
    ISCore_DecideClueIndex();
  }
}

// Leaving ends all sounds, and both directions check the idle timer. Only an arrival binds the
// page, may ask about the saved place and prepares the entry.
std::int32_t ISScene::OnTransitionStart(XUIMessageTransition const* transition, std::int32_t& handled) {
  handled = 0;
  if (!transition) return XUI_S_OK;
  std::uint32_t const kind = transition->dwTransType;
  if (kind == kXuiTransitionFrom || kind == kXuiTransitionBackFrom) ISSnd_TerminateAll();
  ISCore_UserTimerUICheck(IStage::eUITimer_IdleStart);
  if (kind != kXuiTransitionTo && kind != kXuiTransitionBackTo) return XUI_S_OK;
  BindMonitorControl();
  if (!Xui::GIsNotFirstVisit) {
    // Set before asking, so the question is not raised again whether or not the box opens.
    Xui::GIsNotFirstVisit = 1;
    AskForFirstVisit();
  }
  // Has to follow AskForFirstVisit, which decides the wait flag. A count of 1 makes the next
  // render trigger the enter-scene controls; with the question open it stays 0 and the answer
  // handler takes over.
  if (Monitor() && !Xui::GWaitForAnswerForFirstVisit) m_nEntryCountdown = 1;
  return XUI_S_OK;
}

// Builds the button step by step: create, attach, init, visual, resources, place. A failure before
// it is attached leaves the page without one.
void ISScene::AddSkipButton(int page) {
  bool skipAble = true;
  StoryloomConfig::GetBookParam<bool>(skipAble, "MiniGameSkipAble", ISCore_GetBookName());
  if (!skipAble) return;
  _XUIOBJ* button = nullptr;
  if (XuiCreateObject("ISAutoButton", &button) < 0 || !button) return;
  if (XuiElementAddChild(m_hObj, button) < 0) {
    // A button that could not be attached has no parent to destroy it, so it is destroyed here.
    XuiDestroyObject(button);
    return;
  }
  XUIMessage init;
  std::int32_t zero = 0;
  XuiMessage(&init, XM_INIT);
  init.pvData = &zero;
  init.cbData = 4;
  XuiSendMessage(button, &init);
  if (Xui::XuiControl* control = Xui::XuiControlFromHandle(button))
    control->Visual = tStringID<char, 1, 512>::AddString(page == kIntroPage ? "Exit" : "buttonActivate2");
  XUIMessage resources;
  XuiMessage(&resources, XM_INIT_RESOURCES);
  XuiSendMessage(button, &resources);
  // Remembered before the visual is looked up: a button without a visual is still recognised as
  // the skip button, but keeps its default place and size.
  m_hSkipButton = button;
  _XUIOBJ* visual = nullptr;
  if (XuiControlGetVisual(button, &visual) < 0 || !visual) return;
  float pw = 0, ph = 0, vw = 0, vh = 0;
  XuiElementGetBounds(m_hObj, &pw, &ph);
  XuiElementGetBounds(visual, &vw, &vh);
  // Top right corner with the margin on both sides: a page 1024 wide and a visual 64 wide give x =
  // 1024 - 64 - 4 = 956 and y = 4.
  float const position[3] = {pw - vw - kSkipMargin, kSkipMargin, 0};
  XuiElementSetPosition(button, position);
  XuiElementSetBounds(button, vw, vh);
}

std::int32_t ISScene::OnTransitionEnd(XUIMessageTransition const* transition, std::int32_t& handled) {
  handled = 0;
  if (!transition || (transition->dwTransType != kXuiTransitionTo && transition->dwTransType != kXuiTransitionBackTo))
    return XUI_S_OK;
  if (!ISCore_IsMiniGameRunning()) return XUI_S_OK;
  int const page = ISCore_GetPageId();
  if (page != kIntroPage && page != kOutroPage) return XUI_S_OK;
  char const* game = ISCore_GetCurrentMiniGameId();
  // The outro's button launches the current game again, so without a game id it is not added. The
  // intro's button does not need the id.
  if (page == kOutroPage && (!game || !*game)) return XUI_S_OK;
  AddSkipButton(page);
  return XUI_S_OK;
}

// Draws through the base level and, on the frame that ends the countdown, first starts the page's
// enter-scene controls.
std::int32_t ISScene::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  SoundsHeld held{false};
  // The entry's countdown steps with each walk: until it ends, the next
  // frame walks too.
  if (m_nEntryCountdown != 0) StillScene::Untracked();
  // A count of 1 drops to 0 on the first render and triggers the controls; later renders find 0
  // and skip this, so each arrival triggers once.
  if (m_nEntryCountdown != 0 && --m_nEntryCountdown == 0) {
    if (ISSMonitorInterface* monitor = Monitor()) monitor->TriggerEnterSceneControls();
    // Pausing after the trigger also catches sounds the controls have just started. They resume
    // when held goes out of scope, after the base level has rendered.
    WembSound::sndPauseAll();
    held.mHeld = true;
  }
  return ISRenderBaseLevel(m_hObj, render);
}

std::int32_t ISScene::OnDestroy() {
  DestroyShapes();
  if (!m_sSkin.empty()) ISFreeSceneSkins(m_hObj, true);
  ISSMonitorInterface* monitor = Monitor();
  // Unbinds only if the monitor still points here. The next page may already have bound itself in
  // its own transition start, and that binding must stay.
  if (monitor && monitor->getTargetObject() == m_hObj) monitor->bindTargetObject(nullptr);
  return XUI_S_OK;
}

std::int32_t ISScene::DispatchMessage(ISScene* self, XUIMessage* message) {
  std::int32_t& handled = message->bHandled;
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(data), handled);
    case XM_INIT:
      return self->OnInit(data, handled);
    case XM_SCENE_GOTO:
      return self->OnSceneGoto(static_cast<ISMSceneGoto const*>(data), handled);
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_MOUSE_DOWN:
    case XM_MOUSE_MOVE:
    case XM_MOUSE_UP:
      return self->OnMouse(message);
    case XM_TRANSITION_START:
      return self->OnTransitionStart(static_cast<XUIMessageTransition const*>(data), handled);
    case XM_TRANSITION_END:
      return self->OnTransitionEnd(static_cast<XUIMessageTransition const*>(data), handled);
    case XM_TIMELINE_START:
      return self->OnTimelineStart(handled);
    case XM_TIMELINE_END:
      return self->OnTimelineEnd(message, handled);
    case XM_PRESS:
      return self->OnPress(static_cast<XUIMessagePress const*>(data), handled);
    case XM_DRAG_DROP:
      // Claimed with no action, as XM_MEDIA_TEXT_STATE_CHANGED is further down.
      handled = 1;
      return XUI_S_OK;
    case XM_NOTIFY: {
      XUINotify* notify = XuiNotifyOf(message);
      if (!notify) return XUI_S_OK;
      if (notify->dwNotify == XUI_NOTIFY_TIMELINE_STATE_CHANGED)
        return self->OnNotifyTimelineStateChanged(static_cast<ISTimelineStateChanged const*>(notify->pvData), handled);
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnNotifyPress(notify->hObjSource, handled);
      if (notify->dwNotify == XUI_NOTIFY_PRESS_RELEASE) return self->OnNotifyPressRelease(notify->hObjSource, handled);
      return XUI_S_OK;
    }
    case XM_INIT_RESOURCES:
      return self->OnInitResources(message, handled);
    case XM_SOUND_STATE_CHANGED:
      return self->OnSoundStateChanged(static_cast<ISSoundStateChanged const*>(data), handled);
    case XM_GET_SPREAD_MONITOR:
      return self->OnGetSpreadMonitor(static_cast<ISMGetSpreadMonitor*>(data), handled);
    case XM_MEDIA_TEXT_STATE_CHANGED:
      handled = 1;
      return XUI_S_OK;
    case XM_KEY_DOWN:
      return self->OnKeyDown(message, handled);
    case XM_GET_COLLISION_DATA:
      return self->OnGetCollisionData(static_cast<ISMGetCollisionData*>(data), handled);
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage

namespace Xui {

// Plays the same cue whichever button was chosen.
void AskForFirstVisitSoundPlayHandle(_XUIOBJ*, std::int32_t, _XUIOBJ*) {
  ISSnd_PlaySequence("UI_HUD_Icon_RedX_RedX", 0, 0, 0, 0, nullptr, 0);
}

void AskForFirstVisitHandle(_XUIOBJ*, std::int32_t button, void*, std::uint32_t) {
  // Silences the "UI_HUD_ResumeGame" cue that was started with the box, along with any other
  // running sequence.
  ISSnd_StopAllSequencer();
  GWaitForAnswerForFirstVisit = 0;
  ArchiveMess* mess = GetTitleArchiver()->data_of<ArchiveMess>();
  // A box closed without an answer (as at exit) leaves the saved place for
  // the next start to ask about.
  if (button == 0 || button == 1) mess->HoldSavedPlace(false);
  // Button 1 is "No": the reader stays on the title page. Its arrival started no countdown while
  // the question was open, so the enter-scene controls are triggered here.
  if (button == 1) {
    ISCore_DecideClueIndex();
    if (IStage::ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr)) monitor->TriggerEnterSceneControls();
    return;
  }
  // From here on the answer is "Yes"; a box closed without an answer ends here and moves nowhere.
  if (button != 0) return;
  int const mode = mess->GetSavedReadMode();
  int spread = mess->GetLatestSpreadId();
  int page = mess->GetLatestPageId();
  // If either half of the saved place is -1, both are replaced, so a spread of 7 with page -1
  // opens spread 0, page 1.
  if (spread == -1 || page == -1) {
    XuiTrace("[ISScene] User archive error!");
    spread = 0;
    page = 1;
  }
  // A place saved inside a mini-game goes back to that game, and the spread and page are then not
  // used.
  if (mess->mWord[ArchiveMess::eWord_SavedInMiniGame]) {
    ISCore_EnterMiniGame(mess->mWord[ArchiveMess::eWord_MiniGameIndex], 0);
  } else if (ISCore_OpenSpread(spread, page, mode) < 0) {
    XuiTrace("[ISScene] OpenSpread failed");
  }
  // Depends on the saved mode alone, so it also happens when opening the spread has failed.
  if (mode == 0) ISCore_EnableReadToMe(1);
}

}  // namespace Xui
