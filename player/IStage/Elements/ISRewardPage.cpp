/*
 * Queues reward pages and shows them one after another as message boxes. ISQueueRewardPage appends
 * a request and sets the queue timer; ISUI_CheckRewardPagePopupEvent shows the front request when
 * no page exists. A page then times itself, closes, and at the end of its closing transition shows
 * the next request or ends the queue. The request queue and the page count are the state shared by
 * the free functions and the page objects.
 */
#include "IStage/Elements/ISRewardPage.h"

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISMessageBox.h"
#include "IStage/Elements/ISPopupSupport.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/TitleArchiver.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"

namespace IStage {

// Used as a queue: new requests join at the back, and the front one stays until it is shown or
// dropped.
std::deque<_rdparams_> GRewardPageStack;
// Counts page objects from OnCreate to OnDestroy, so it can pass 1 while a closing page has
// already opened its successor.
std::int32_t GActivedRewardPageCount = 0;

namespace {

Xui::XuiBuiltInClass Glue() {
  GApiElementOps.rewardPage.ShowRewardPage = &ISQueueRewardPage;
  return ISRewardPage::BuiltInClass("ISRewardPage", "ISMessageBox");
}
ISClassRegistration const kClass(Glue());
constexpr int kHUDRewardQueueEmpty = 16;
constexpr int kMaxFailedShows = 3;

// The cue depends on the level type as well: level 2 gives the ReadingLevel2 cue when mLevelType
// is nonzero and the ReadingLevel3 cue when it is 0. Levels other than 2 and 3 have none.
char const* LevelUpCue() {
  int const level = ISCore_GetPlayerLevel();
  bool const typed = GetTitleArchiver()->data_of<ArchiveLevel>()->mLevelType != 0;
  if (level == 2) return typed ? "UI_HUD_Icon_ReadingLevel2_ReadingLevel2" : "UI_HUD_Icon_ReadingLevel3_ReadingLevel3";
  if (level == 3) return typed ? "UI_HUD_Icon_ReadingLevel3_ReadingLevel3" : "UI_HUD_Icon_ReadingLevel4_ReadingLevel4";
  return nullptr;
}

// The end of the queue: the monitor hears HUD command 16 and timer 2 stops.
void EndQueue() {
  ISNotifyMonitor(ISMonitorNotify{nullptr, -1, kHUDRewardQueueEmpty, kISMonitorNotifyHUDCommand, 0});
  ISCore_KillUserTimerUICheck(eUITimer_RewardQueue);
}

void ShowFront() {
  if (GRewardPageStack.empty()) return;
  // The request is removed only after the call, because the message box data points into its
  // strings.
  if (_ISShowRewardPage(GRewardPageStack.front()) >= 0) {
    GRewardPageStack.pop_front();
    return;
  }
  // The first and second failure leave the request in front for a later attempt; the third makes 3
  // < 3 false and drops it, so one bad page cannot block the queue.
  if (++GRewardPageStack.front().nFailedShows < kMaxFailedShows) return;
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(__FILE__, __LINE__, false, false, false, "[ISRewardPage] Reward page %s failed to show, dropped.",
        GRewardPageStack.front().sVisual.c_str());
  GRewardPageStack.pop_front();
}

}  // namespace

// Null texts become empty strings, and without a record the kind and texts keep their defaults.
std::int32_t ISQueueRewardPage(char const* visual, _XUIOBJ*, std::int32_t id, ISMBReward const* record) {
  _rdparams_ request;
  request.nControlId = id;
  request.sVisual = visual ? visual : "";
  if (record) {
    request.nRewardKind = record->nKind;
    request.sTitle = record->szTitle ? record->szTitle : "";
    request.sMessage = record->szMessage ? record->szMessage : "";
  }
  GRewardPageStack.push_back(request);
  ISCore_SetUserTimerUICheck(eUITimer_RewardQueue);
  return 0;
}

std::int32_t _ISShowRewardPage(_rdparams_ const& request) {
  ISMessageBoxUserData data;
  data.nKind = eMessageBox_Reward;
  data.nControlId = request.nControlId;
  data.szTitle = request.sTitle.c_str();
  data.szMessage = request.sMessage.c_str();
  data.nRewardKind = request.nRewardKind;
  if (_XUIOBJ* spread = ISCore_GetSpread()) {
    XUIMessage message;
    XUIMessageGetSetVisualPrefix prefix;
    XuiMessageVisualPrefix(&message, &prefix);
    if (XuiBubbleMessage(XuiGetOuter(spread), &message) >= 0) data.szVisualPrefix = prefix.szPrefix;
  }
  ISMessageBoxParams params;
  params.szVisual = request.sVisual.c_str();
  params.mInit.cbSize = kXuiMessageBoxInitSize;
  params.mInit.hOwner = ISCore_CurrentScene(IStage::eLayer_Reward);
  params.mInit.szTitle = data.szTitle;
  params.mInit.szText = data.szMessage;
  params.mInit.cbUserData = kISMessageBoxUserDataSize;
  params.mInit.pvUserData = &data;
  std::int32_t const status = ISShowMessageBox(&params, nullptr);
  // Returning before the cues keeps a failed attempt silent, so retries do not repeat the sound.
  if (status < 0) return status;
  if (request.nRewardKind == 0) {
    ISPlayPopupCue("UI_HUD_Icon_BadgeAlert_BadgeAlert", false);
  } else if (request.nRewardKind == 1) {
    if (char const* cue = LevelUpCue()) ISPlayPopupCue(cue, true);
  }
  return status;
}

std::int32_t ISRewardPage::OnCreate() {
  ++GActivedRewardPageCount;
  return XUI_S_OK;
}

// The box state tells which transition ended: after opening, the display timer starts; after
// closing, the queue moves on.
std::int32_t ISRewardPage::OnTimelineEnd() {
  Xui::XuiMessageBox* box = Xui::XuiMessageBoxFromHandle(m_hObj);
  if (!box) return XUI_S_OK;
  if (box->m_state == Xui::XuiMessageBox::eOpening) {
    XuiSetTimer(XuiGetOuter(m_hObj), kDisplayTimer, kDisplayTick);
    box->m_state = Xui::XuiMessageBox::eIdle;
  } else if (box->m_state == Xui::XuiMessageBox::eClosing) {
    // Tells OnDestroy that the queue has been dealt with, so it is not ended twice.
    m_bHandedOn = true;
    if (GRewardPageStack.empty()) {
      EndQueue();
    } else {
      // Called directly, since this page still counts as active and ISUI_CheckRewardPagePopupEvent
      // would show nothing.
      ShowFront();
    }
  }
  return XUI_S_OK;
}

std::int32_t ISRewardPage::OnTimer() {
  m_nElapsed += ISCore_GetFrameDeltaTime();
  // The page stays until the total passes kShowMs; reaching it exactly waits for another tick.
  if (m_nElapsed <= kShowMs) return XUI_S_OK;
  XuiKillTimer(XuiGetOuter(m_hObj), kDisplayTimer);
  m_nElapsed = 0;
  Xui::XuiMessageBox_Close(XuiGetOuter(m_hObj));
  return XUI_S_OK;
}

// A tap does not close the page itself but adds kTapMs to the time shown, so a later tick closes
// it sooner.
std::int32_t ISRewardPage::OnNotifyPress(std::int32_t& handled) {
  m_nElapsed += kTapMs;
  handled = 1;
  return XUI_S_OK;
}

std::int32_t ISRewardPage::OnDestroy() {
  XuiKillTimer(XuiGetOuter(m_hObj), kDisplayTimer);
  --GActivedRewardPageCount;
  // A skin without "TransBackFrom" closes the page at once, with no closing
  // transition to end the queue: the queue ends here instead.
  Xui::XuiMessageBox const* box = Xui::XuiMessageBoxFromHandle(m_hObj);
  // Needs a closed box, an empty queue and no other page; the count was lowered above, so 0 means
  // this was the last.
  if (!m_bHandedOn && box && box->m_bClosed && GRewardPageStack.empty() && GActivedRewardPageCount == 0) EndQueue();
  return XUI_S_OK;
}

std::int32_t ISRewardPage::DispatchMessage(ISRewardPage* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_DESTROY:
      return self->OnDestroy();
    case XM_NOTIFY: {
      XUINotify const* notify = XuiNotifyOf(message);
      return notify && notify->dwNotify == XUI_NOTIFY_PRESS ? self->OnNotifyPress(message->bHandled) : XUI_S_OK;
    }
    case XM_INIT:
      return XUI_S_OK;
    case XM_TIMER:
      message->bHandled = 1;
      return self->OnTimer();
    case XM_TIMELINE_END:
      return self->OnTimelineEnd();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage

void ISUI_CheckRewardPagePopupEvent() {
  if (IStage::GActivedRewardPageCount == 0) IStage::ShowFront();
}

// Also 1 while requests wait with no page open yet.
std::int32_t ISUI_IsShowingBadgePopUp() {
  return IStage::GActivedRewardPageCount > 0 || !IStage::GRewardPageStack.empty() ? 1 : 0;
}
