/*
 * Shows the texts of an activity's time and scores and turns its two buttons into commands for the
 * spread monitor. A static registration fills the engine's function table, whose functions take an
 * object handle and a text and pass the text to the labels found by OnInit. Button events arrive
 * through DispatchMessage: a press at most plays a sound, the release sends the command. The first
 * restart takes a detour through the shared actionInfo, which holds the command back until an
 * instruction voice has stopped.
 */
#include "HUD/ActivityHUD.h"

#include <cstring>

#include "HUD/HUDActionInfo.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISUIMessages.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/ISSnd.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiLabel.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

namespace {

constexpr int kHUDPackage = 1;
constexpr char kButtonExit[] = "ButtonExit";
constexpr char kButtonRestart[] = "ButtonRestart";
constexpr char kCueRestart[] = "UI_HUD_Icon_RepeatButton_RepeatButton";
constexpr char kCueRestartInstruction[] = "UI_HUD_Icon_Repeat_Instr_Repeat_Instr";
constexpr char kCueExit[] = "UI_HUD_Icon_stopIcon_Stopicon";

// The table's callers pass only a handle; when FromHandle yields no HUD for it, the text is
// dropped. The next two functions keep the same rule.
void SetTime(_XUIOBJ* obj, char const* text) {
  if (ActivityHUD* hud = ActivityHUD::FromHandle(obj)) hud->SetTimeString(text);
}
void SetCorrect(_XUIOBJ* obj, char const* text) {
  if (ActivityHUD* hud = ActivityHUD::FromHandle(obj)) hud->SetCorrectAnswerString(text);
}
void SetWrong(_XUIOBJ* obj, char const* text) {
  if (ActivityHUD* hud = ActivityHUD::FromHandle(obj)) hud->SetWrongAnswerString(text);
}

Xui::XuiBuiltInClass InstallGlue() {
  IStage::ISActivityHUDOps& row = IStage::GApiElementOps.activityHUD;
  row.SetTimeString = &SetTime;
  row.SetCorrectAnswerString = &SetCorrect;
  row.SetWrongAnswerString = &SetWrong;
  return ActivityHUD::BuiltInClass("ActivityHUD", "XuiScene");
}

// Building this constant during static initialization runs InstallGlue, so the table row is filled
// as a side effect of registering the class.
IStage::ISClassRegistration const kClass(InstallGlue());

bool SourceIs(_XUIOBJ* source, char const* id) {
  char const* name = nullptr;
  return source && XuiElementGetId(source, &name) >= 0 && name && std::strcmp(name, id) == 0;
}

// The state record's "restart instruction heard" word; the record is made
// when the save file has none.
int& RestartInstructionHeard() {
  // Returned by reference, so the assignment in OnNotifyPressRelease lands in the record itself.
  return GetTitleArchiver()->data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_RestartInstructionHeard];
}

void PlayCue(char const* cue) { ISSnd_PlaySequence(cue, 0, -1, kHUDPackage, 0, nullptr, 0); }

void SetLabel(_XUIOBJ* label, char const* text) {
  if (label && text) IStage::ISSendControlText(label, text);
}

}  // namespace

void ActivityHUD::SetTimeString(char const* text) { SetLabel(m_hActivityTime, text); }
void ActivityHUD::SetCorrectAnswerString(char const* text) { SetLabel(m_hCorrectAnswer, text); }
void ActivityHUD::SetWrongAnswerString(char const* text) { SetLabel(m_hWrongAnswer, text); }

std::int32_t ActivityHUD::OnInit() {
  _XUICLASS* label = Xui::XuiLabel::s_hClass;
  m_hActivityTime = Xui::XuiFindChildAll(m_hObj, "ActivityTime", label);
  m_hCorrectAnswer = Xui::XuiFindChildAll(m_hObj, "CorrectAnswer", label);
  m_hWrongAnswer = Xui::XuiFindChildAll(m_hObj, "WrongAnswer", label);
  m_hRestart = Xui::XuiFindChildAll(m_hObj, kButtonRestart, Xui::XuiButton::s_hClass);
  IStage::ISSendShowState(m_hRestart, 0);
  return XUI_S_OK;
}

std::int32_t ActivityHUD::OnNotifyPress(_XUIOBJ* source, std::int32_t& handled) {
  handled = 1;
  if (SourceIs(source, kButtonRestart)) {
    // Until the instruction has been heard the press stays silent, because the release that
    // follows starts the voice; afterwards the press gives the sound and the release restarts at
    // once.
    if (RestartInstructionHeard()) PlayCue(kCueRestart);
  } else if (SourceIs(source, kButtonExit)) {
    PlayCue(kCueExit);
  }
  return XUI_S_OK;
}

std::int32_t ActivityHUD::OnNotifyPressRelease(_XUIOBJ* source, std::int32_t& handled) {
  handled = 1;
  IStage::ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  if (SourceIs(source, kButtonExit)) {
    IStage::ISMonitorNotify leave{source, 0, IStage::eHUD_LeaveActivity, IStage::eControlType_HUDButton, 0};
    if (monitor) monitor->OnNotify(&leave);
  } else if (SourceIs(source, kButtonRestart)) {
    IStage::ISMonitorNotify restart{source, 0, IStage::eHUD_ReplayQuestion, IStage::eControlType_HUDButton, 0};
    int& heard = RestartInstructionHeard();
    if (heard) {
      if (monitor) monitor->OnNotify(&restart);
      return XUI_S_OK;
    }
    // The restart waits for the instruction voice; action 9 sends it then.
    actionInfo.storeNotify(dynamic_cast<IStage::ISSpreadMonitor*>(monitor), restart);
    ISCore_Interrupt();
    // No transition is awaited here, so that half is marked ended by hand and, with a zero delay,
    // only the cue's stop is left. Without the mark, the stop alone would not satisfy done and the
    // restart would stay stored.
    actionInfo.transEnd(HUDActionInfo::HAT_MONITOR_NOTIFY);
    actionInfo.playSequence(kCueRestartInstruction, HUDActionInfo::HAT_MONITOR_NOTIFY, kHUDPackage);
    // Set without testing playSequence's result, because that method treats a cue that cannot
    // start as one that has stopped.
    heard = 1;
  }
  return XUI_S_OK;
}

std::int32_t ActivityHUD::DispatchMessage(ActivityHUD* self, XUIMessage* message) {
  void* data = message->pvData;
  // A reference into the message, so the 1 written by the two press handlers is left there for the
  // sender.
  std::int32_t& handled = message->bHandled;
  switch (message->dwMessage) {
    case XM_INIT:
      return self->OnInit();
    case XM_WANT_FOCUS:
      // Clearing bEnabled answers that the overlay itself does not take the focus.
      if (data) static_cast<XUIMessageEnableState*>(data)->bEnabled = 0;
      handled = 1;
      return XUI_S_OK;
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      if (!notify) return XUI_S_OK;
      if (notify->dwNotify == XUI_NOTIFY_PRESS) return self->OnNotifyPress(notify->hObjSource, handled);
      if (notify->dwNotify == XUI_NOTIFY_PRESS_RELEASE) return self->OnNotifyPressRelease(notify->hObjSource, handled);
      return XUI_S_OK;
    }
    default:
      // XM_TIMER and XM_DESTROY have nothing to do here.
      return XUI_S_OK;
  }
}
