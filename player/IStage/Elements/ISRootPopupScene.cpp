/*
 * Answers for boxes that close on a popup layer and runs the idle checks that press a start button
 * or show a queued reward page. A returning box becomes one notification to the spread monitor, or
 * stops the running controls when it cannot be reported that way. The idle checks share two
 * tables: a coarse Xui timer ticks, and a start stamp per timer decides whether enough quiet time
 * has passed to act. The engine reaches the set, kill and restart functions through a table row
 * filled during static initialisation.
 */
#include "IStage/Elements/ISRootPopupScene.h"

#include "AudioSystem/WembSoundInterface.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiUI.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Elements/ISMessageBox.h"
#include "IStage/Elements/ISPopupSupport.h"
#include "IStage/Elements/ISRewardPage.h"
#include "IStage/Elements/ISTouchAnimation.h"
#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

int const GTimerTickInterval[kUITimerCount] = {1000, 1000, 1000};
// The first table is how often a timer ticks, this one how long it must run before it acts. Timer
// 0 started at 5000 ticks about every 1000 ms but acts on the first tick at 15000 or later.
int const GTimerTickMaxInterval[kUITimerCount] = {10000, 2000, 1000};
int GTimerTickStart[kUITimerCount] = {};
int GTimerTickCount[kUITimerCount] = {};

namespace {

ISClassRegistration const kClass(ISRootPopupScene::BuiltInClass("ISRootPopupScene", "XuiScene"));

constexpr std::uint8_t kAnyUser = 255;
// Negative, so callers that test a status with "< 0" see a failure.
constexpr std::int32_t kNoSender = static_cast<std::int32_t>(0x8000ffffu);

bool IsTimer(int id) { return id >= 0 && id < kUITimerCount; }

// Timers are set and killed on the popup page layer's scene; null when that layer has none.
_XUIOBJ* TimerScene() {
  _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_PopupPage);
  return scene ? XuiGetOuter(scene) : nullptr;
}

// Both idle actions wait for this: no speech still playing and no popup page in the way.
bool Quiet() { return WembSound::sndIsCurrentSpeechFinished() && !ISCore_IsPopupPageVisible(); }

// On a mini-game's intro or outro page an enabled "T_Start" is pressed for
// the child who has done nothing for a while.
void PressIdleStartButton() {
  _XUIOBJ* page = ISCore_CurrentScene(IStage::eLayer_Spread);
  _XUICLASS* scene = XuiFindClass("ISScene");
  // The page must be an ISScene or derive from it; with no page or no such class registered,
  // nothing is pressed.
  if (!page || !scene || !XuiDynamicCast(page, scene)) return;
  if (!g_pIStageContext || !g_pIStageContext->m_bMiniGameRunning || !Quiet()) return;
  int const pageId = ISCore_GetPageId();
  if (pageId != 1 && pageId != 2) return;
  _XUIOBJ* start = Xui::XuiFindChildAll(page, "T_Start", ISTouchAnimation::s_hClass);
  if (!start) return;
  XUIMessage ask;
  XUIMessageEnableState enabled;
  XuiMessageEnableState(&ask, &enabled, XM_GET_ENABLE_STATE, 0);
  // A query that fails counts as disabled, so the button is pressed only on a clear yes.
  if (XuiSendMessage(XuiGetOuter(start), &ask) < 0 || !enabled.bEnabled) return;
  XUIMessage press;
  XUIMessagePress payload;
  XuiMessagePress(&press, &payload, XM_PRESS, kAnyUser);
  XuiSendMessage(XuiGetOuter(start), &press);
}

}  // namespace

// Passes the question to each direct child and drops the answers. The asker's own message gets no
// answer written into it.
std::int32_t ISRootPopupScene::OnWantFocus() {
  Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
  for (Xui::XuiElement* c = e ? e->m_pFirstChild : nullptr; c; c = c->m_pNext) {
    XUIMessage ask;
    XUIMessageEnableState answer;
    XuiMessageEnableState(&ask, &answer, XM_WANT_FOCUS, 0);
    XuiSendMessage(XuiGetOuter(c->m_hObj), &ask);
  }
  return XUI_S_OK;
}

std::int32_t ISRootPopupScene::OnMsgReturn(XUIMessageMessageBoxReturn const* result, std::int32_t& handled) {
  Xui::XuiScene const* scene = Xui::XuiSceneFromHandle(m_hObj);
  // The scene's navigation slot serves as the layer number, and the box is whatever popup page is
  // current on that layer. The lookup must therefore happen while the box is still current.
  _XUIOBJ* box = scene ? ISCore_GetCurrentPopupPageEx(static_cast<ISLayer>(scene->m_dwNavSlot), nullptr) : nullptr;
  if (!box) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(__FILE__, __LINE__, false, false, false, "[ISRootPopupScene] OnMsgReturn no sender handle found!");
    return kNoSender;
  }
  ISMessageBox* popup = ISMessageBox::FromHandle(box);
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  // The visual dictionary is not reported as a control; like a page that is no ISMessageBox, it
  // falls through to the stop below with handled left unset.
  if (popup && monitor && popup->m_nKind != eMessageBox_VisualDictionary) {
    handled = 1;
    ISMonitorNotify notify{XuiGetOuter(box), 0, popup->m_nControlId, popup->m_nControlType, 0};
    if (popup->m_nKind == eMessageBox_YesNo) {
      int const button = result ? result->nButton : -1;
      // A yes/no box reports the chosen answer's id in place of its own, as a press: button 1
      // sends m_nAnswerIds[1]. A missing result or any other button sends -1, which also keeps the
      // array index within 0 and 1.
      notify.m_nControlId = button == 0 || button == 1 ? popup->m_nAnswerIds[button] : -1;
      notify.m_nIsPress = 1;
    }
    monitor->OnNotify(&notify);
    return XUI_S_OK;
  }
  if (ISSpreadMonitor* spread = g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr) {
    spread->stopCurActiveControls(0);
    spread->stopWaitingControls();
  }
  // Resumed only after the active and waiting controls have been stopped above.
  if (popup && popup->m_nKind == eMessageBox_VisualDictionary) ISCore_ResumeNavBook();
  return XUI_S_OK;
}

std::int32_t ISRootPopupScene::OnTimer(std::uint32_t id) {
  // The scene may receive timers of other ids; this test keeps them from indexing past the tables.
  if (id >= static_cast<std::uint32_t>(kUITimerCount)) return XUI_S_OK;
  int const now = ISCore_GetFrameTotalTime();
  GTimerTickCount[id] = now;
  if (GTimerTickCount[id] - GTimerTickStart[id] < GTimerTickMaxInterval[id]) return XUI_S_OK;
  // The action repeats at most once per idle limit.
  GTimerTickStart[id] = now;
  // The stamp has already moved, so an action refused because speech is playing is tried again
  // only after another full limit.
  if (id == eUITimer_IdleStart) {
    PressIdleStartButton();
  } else if (id == eUITimer_RewardQueue) {
    if (Quiet() && ISCore_GetAsyncLoadingCount() == 0) ::ISUI_CheckRewardPagePopupEvent();
  }
  return XUI_S_OK;
}

std::int32_t ISRootPopupScene::OnDestroy() {
  for (std::uint32_t id = 0; id < static_cast<std::uint32_t>(kUITimerCount); ++id)
    XuiKillTimer(XuiGetOuter(m_hObj), id);
  return XUI_S_OK;
}

std::int32_t ISRootPopupScene::DispatchMessage(ISRootPopupScene* self, XUIMessage* message) {
  void* data = message->pvData;
  switch (message->dwMessage) {
    case XM_WANT_FOCUS:
      message->bHandled = 1;
      return self->OnWantFocus();
    case XM_MSGBOX_RETURN:
      return self->OnMsgReturn(static_cast<XUIMessageMessageBoxReturn const*>(data), message->bHandled);
    case XM_STAGE_PAGE_CHANGED:
    case XM_SPREAD_CHANGED:
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_TIMER:
      return data ? self->OnTimer(static_cast<XUIMessageTimer const*>(data)->nId) : XUI_S_OK;
    case XM_DESTROY:
      return self->OnDestroy();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage

namespace IStage {

namespace {

void SetUserTimer(int id) {
  if (!IsTimer(id)) return;
  if (_XUIOBJ* scene = TimerScene())
    XuiSetTimer(scene, static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(GTimerTickInterval[id]));
  // The stamp is renewed even when no scene is there to carry the timer, so the idle time counts
  // from this call.
  GTimerTickStart[id] = ISCore_GetFrameTotalTime();
}

void KillUserTimer(int id) {
  if (!IsTimer(id)) return;
  if (_XUIOBJ* scene = TimerScene()) XuiKillTimer(scene, static_cast<std::uint32_t>(id));
  GTimerTickStart[id] = ISCore_GetFrameTotalTime();
}

// Moves only the stamp and leaves the Xui timer ticking. With a limit of 10000, a restart 9000 ms
// in puts the action off by a further 10000 ms.
void RestartUserTimer(int id) {
  if (IsTimer(id)) GTimerTickStart[id] = ISCore_GetFrameTotalTime();
}

// The engine's ISCore_ timer calls reach these through the row.
bool FillTimerRow() {
  GApiElementOps.uiTimers.Set = &SetUserTimer;
  GApiElementOps.uiTimers.Kill = &KillUserTimer;
  GApiElementOps.uiTimers.Restart = &RestartUserTimer;
  return true;
}
// Exists for its initialiser, which fills the row at static initialisation; the value itself is
// not read.
[[maybe_unused]] bool const kTimerRowFilled = FillTimerRow();

}  // namespace

}  // namespace IStage
