// The engine's frame, input and the questions asked before a touch may
// interrupt the narration.
#include "AudioSystem/WembSoundInterface.h"
#include "Base/sys.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISUIMessageBoxAPIs.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "IStage/ISSnd.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/XuiElementFunctions.h"

using IStage::g_pIStageContext;

namespace {

// Drives one engine frame and answers what input may do at that moment. ISCore_RunFrame clears the
// input skip, bounds the elapsed time and hands it in a fixed order to the module, the sound code
// and the spread monitor. The smaller functions forward to the module or read and write IStage
// globals. The interruption questions build on one another: the read-to-me question adds its
// conditions to ISCore_IsInterruptable, which ends by searching the HUD's element tree. Module()
// and Monitor() give null without a context, so their results are tested before use.
constexpr int kFrameCap = 300;

IStage::IStageModule* Module() { return g_pIStageContext ? g_pIStageContext->m_pModule : nullptr; }
IStage::ISSMonitorInterface* Monitor() { return g_pIStageContext ? g_pIStageContext->m_pSpreadMonitor : nullptr; }

// The answer slot starts at 0, so a message that nobody fills in reads as "no", just as a failed
// send does.
bool AnswersNonZero(_XUIOBJ* object, std::uint32_t id) {
  XUIMessage message;
  std::int32_t state = 0;
  XuiMessage(&message, id);
  message.pvData = &state;
  message.cbData = sizeof(state);
  return XuiSendMessage(object, &message) >= 0 && state != 0;
}

// A shown and enabled control anywhere below `parent`, children first to
// last, each before its own children.
bool HasVisibleControl(_XUIOBJ* parent, _XUICLASS* control) {
  _XUIOBJ* child = nullptr;
  for (XuiElementGetFirstChild(parent, &child); child;) {
    // The states are answered by the class levels above the element's own,
    // so they are asked of the outermost level.
    _XUIOBJ* const outer = XuiGetOuter(child);
    // The class is tested on the child itself, the states on its outer object. A control that
    // fails here does not end the search: its children are still visited below.
    if (XuiIsInstanceOf(child, control) && AnswersNonZero(outer, XM_GET_ENABLE_STATE) &&
        AnswersNonZero(outer, XM_GET_SHOW_STATE))
      return true;
    if (HasVisibleControl(child, control)) return true;
    // Reset for each sibling, so a call that succeeds without finding one leaves null and ends the
    // loop.
    _XUIOBJ* next = nullptr;
    if (XuiElementGetNext(child, &next) < 0) break;
    child = next;
  }
  return false;
}

// With no spread scene the message goes to a null object, and the caller gets whatever status that
// send returns.
std::int32_t SendToSpreadScene(std::uint32_t id) {
  _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_Spread);
  XUIMessage message;
  XuiMessage(&message, id);
  return XuiSendMessage(scene ? XuiGetOuter(scene) : nullptr, &message);
}

}  // namespace

int ISCore_RunFrame(int ms) {
  ISInput_PreProcess(nullptr);
  // After a stall everything moves at most one step; a negative time (a
  // clock that went back) would run timelines and timers backwards.
  int const dt = ms >= kFrameCap ? kFrameCap : ms < 0 ? 0 : ms;
  // A 1000 ms stall runs as 300, -5 as 0 and 16 as 16; the steps below share this bounded value.
  if (IStage::IStageModule* module = Module()) module->RunFrame(dt);
  ISSnd_RunSequencer(dt);
  float const seconds = static_cast<float>(dt);
  WembSound::sndUpdate(seconds);
  if (IStage::ISSMonitorInterface* monitor = Monitor()) monitor->updateWaitingControls(dt);
  ISCore_RunFrameUICheck(dt);
  return 0;
}

void ISCore_RunFrameUICheck(int) {}

int ISCore_Render() {
  if (IStage::IStageModule* module = Module()) module->Render();
  return 0;
}

// Without a module this reports kISFail, whereas ISCore_Render returns 0.
int ISCore_Resize(int width, int height) {
  IStage::IStageModule* module = Module();
  return module ? module->Resize(width, height) : IStage::kISFail;
}

int ISCore_GetFrameDeltaTime() { return Module() ? Module()->m_nFrameTime : 0; }
int ISCore_GetFrameTotalTime() { return Module() ? Module()->m_nTotalTime : 0; }

// Input is dropped with 0 while the HUD changes scenes, so the module never sees a touch meant for
// a HUD on its way out.
int ISInput_Process(InputMessage const* message) {
  IStage::IStageModule* module = Module();
  if (!module || !message || module->ISInTransition(IStage::eLayer_HUD)) return 0;
  return module->ProcessInput(message);
}

// ISCore_RunFrame calls this first, so a skip set by ISInput_SkipOneFrame lasts until the next
// frame begins.
void ISInput_PreProcess(void*) { IStage::GISInputSkipped = 0; }
void ISInput_SkipOneFrame() { IStage::GISInputSkipped = 1; }
int ISInput_IsSkipOneFrame() { return IStage::GISInputSkipped; }
void ISInput_NotePageTurnTap() { IStage::GISPageTurnTime = sys::getTime(); }
// Strictly less: a gap of exactly kISDoubleTapSeconds is no longer a double tap.
int ISInput_IsDoubleTapOfPageTurn() { return sys::getTime() - IStage::GISPageTurnTime < kISDoubleTapSeconds ? 1 : 0; }
void ISInput_SweepEnable(int enable) { IStage::GISSweepEnable = enable; }
int ISInput_IsSweepEnabled() { return IStage::GISSweepEnable; }

int ISCore_InTransition(IStage::ISLayer layer) { return Module() ? Module()->ISInTransition(layer) : 0; }

void ISCore_SetAsyncLoadingEnable(int enable) { IStage::GAsyncLoadingEnable = enable; }
int ISCore_IsAsyncLoadingEnable() { return IStage::GAsyncLoadingEnable; }
// Each add needs one release. The count is not held at zero, and ISCore_IsReadingSpread wants
// exactly 0, so an imbalance either way keeps it answering 0.
void ISCore_AsyncLoadingAddCount() { ++IStage::GAsyncLoadingCount; }
void ISCore_AsyncLoadingReleaseCount() { --IStage::GAsyncLoadingCount; }
int ISCore_GetAsyncLoadingCount() { return IStage::GAsyncLoadingCount; }

int ISCore_IsReadingSpread() {
  IStage::ISSMonitorInterface* monitor = Monitor();
  if (!monitor || monitor->IsInActivity()) return 0;
  // The context needs no test here: a monitor was found, and Monitor() finds one only through the
  // context.
  if (IStage::GAsyncLoadingCount != 0 || g_pIStageContext->m_bMiniGameRunning) return 0;
  return 1;
}

// Unlike ISCore_IsReadingSpread this ignores the async loading count, but it also looks at
// transitions, the timeline and the HUD.
int ISCore_IsInterruptable() {
  IStage::ISSMonitorInterface* monitor = Monitor();
  if (!monitor || monitor->IsInActivity()) return 0;
  if (g_pIStageContext->m_bMiniGameRunning) return 0;
  // Asked before the transition and timeline tests, so a visible branch prompt may be interrupted
  // even while they would refuse.
  if (ISUI_IsSpreadBranchSelectePromptingVisible()) return 1;
  if (ISCore_InTransition(IStage::eLayer_Spread) || ISCore_InTransition(IStage::eLayer_HUD)) return 0;
  _XUIOBJ* spread = ISCore_CurrentScene(IStage::eLayer_Spread);
  // A timeline that is neither stopped nor paused is still playing, and that blocks the
  // interruption.
  if (!ISSpread_TimelineIsStopped(spread) && !ISSpread_TimelineIsPaused(spread)) return 0;
  _XUIOBJ* hud = ISCore_CurrentScene(IStage::eLayer_HUD);
  if (!hud) return 0;
  _XUICLASS* control = XuiFindClass("XuiControl");
  return control && HasVisibleControl(hud, control) ? 1 : 0;
}

int ISCore_IsReadToMeInterruptable() {
  IStage::ISSpreadMonitor* monitor = g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr;
  if (!monitor || monitor->GetReadMode() != IStage::eReadMode_ReadToMe) return 0;
  if (!ISCore_IsInterruptable()) return 0;
  return ISCore_IsPopupPageVisible() ? 0 : 1;
}

// Returns 0 on success. ISCore_EnterMiniGame calls it before setting m_bMiniGameRunning, because
// ISCore_IsReadingSpread refuses once that flag is set.
int ISCore_Interrupt() {
  IStage::ISSpreadMonitor* monitor = g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr;
  if (!monitor || !ISCore_IsReadingSpread()) return IStage::kISFail;
  monitor->stopAllControls();
  return 0;
}

// The result runs the other way from ISCore_Interrupt: 1 means the audio was asked to play, 0 that
// nothing was done.
int ISCore_ResumeAmbientAudio() {
  IStage::ISSpreadMonitor* monitor = g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr;
  if (!monitor || !ISCore_IsReadingSpread()) return 0;
  monitor->playAmbiAudio();
  return 1;
}

std::int32_t ISCore_PauseNavBook() { return SendToSpreadScene(XM_TIMELINE_PAUSE); }
std::int32_t ISCore_ResumeNavBook() { return SendToSpreadScene(XM_TIMELINE_RESUME); }
