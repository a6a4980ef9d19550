/*
 * Keeps a hint box open until the accelerometer shows a shake, then closes it and tells the spread
 * monitor. A timer started at init takes the samples, and OnTimer compares each with the one
 * before. The accelerometer mode is changed at creation and given back once, after the closing
 * timeline or at destruction, whichever comes first.
 */
#include "IStage/Elements/ISShakeHint.h"

#include <cstdlib>

#include "BaseFramework/InputManager.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/IStageClassTable.h"
#include "IStage/Elements/ISMessageBox.h"
#include "Xui/Class/XuiButton.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiMessageBox.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISShakeHint::BuiltInClass("ISShakeHint", "ISMessageBox"));

constexpr std::int32_t kHudCommandShaken = 7;
constexpr std::int32_t kShakeMode = 1;

GameAccelerometer& Accelerometer() { return InputManager::instance().getAccelerometer(); }

}  // namespace

std::int32_t ISShakeHint::OnCreate() {
  // The mode must be read before it is set, or the value to give back would be lost.
  m_nSavedMode = Accelerometer().getMode();
  Accelerometer().setMode(kShakeMode);
  return XUI_S_OK;
}

void ISShakeHint::RestoreMode() {
  // Closing and destruction both end here. The flag turns the second call into a no-op, so it
  // cannot overwrite a mode set by someone else in between.
  if (m_nRestored) return;
  m_nRestored = 1;
  Accelerometer().setMode(m_nSavedMode);
}

void ISShakeHint::Close() { Xui::XuiMessageBox_Close(XuiGetOuter(m_hObj)); }

void ISShakeHint::OnInit() { XuiSetTimer(m_hObj, kSampleTimer, kSamplePeriodMs); }

void ISShakeHint::OnInitResources() {
  // The hint waits for a shake, not for a press.
  if (_XUIOBJ* button = Xui::XuiFindChildAll(m_hObj, "XuiButton0", Xui::XuiButton::s_hClass)) {
    XuiElementSetShow(XuiGetOuter(button), 0);
  }
}

void ISShakeHint::OnTimer(std::uint32_t id) {
  if (id != kSampleTimer) return;
  Morvanta::Zuli::tAccelerometerData sample{};
  Accelerometer().getAccelData(sample);
  // The first sample has nothing to be compared with and only becomes the reference.
  if (!m_nHasPrevious) {
    m_Previous = sample;
    m_nHasPrevious = 1;
    return;
  }
  // One axis is enough, and a difference of exactly kStillDelta still counts as still.
  bool const moving = std::abs(sample.x - m_Previous.x) > kStillDelta ||
                      std::abs(sample.y - m_Previous.y) > kStillDelta ||
                      std::abs(sample.z - m_Previous.z) > kStillDelta;
  m_Previous = sample;
  if (moving) {
    m_nStill = 0;
    // Three moving samples in a row close the hint. A still one in between resets the count:
    // moving, moving, still, moving leaves it at 1.
    if (++m_nMoving == 3) {
      m_nMoving = 0;
      m_nArmed = 1;
      Close();
    }
    return;
  }
  m_nMoving = 0;
  // After a shake, the third still sample in a row asks for the close once more and then disarms,
  // so further still samples do nothing.
  if (++m_nStill > 2 && m_nArmed) {
    m_nStill = 0;
    m_nArmed = 0;
    Close();
  }
}

void ISShakeHint::OnTimelineEnd() {
  Xui::XuiMessageBox* box = Xui::XuiMessageBoxFromHandle(m_hObj);
  if (!box) return;
  if (box->m_state == Xui::XuiMessageBox::eOpening) {
    // Shown: the hint stays until shaken, though it has no button.
    box->m_state = Xui::XuiMessageBox::eIdle;
    return;
  }
  if (ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr)) {
    ISMessageBox const* level = ISMessageBox::FromHandle(m_hObj);
    ISMonitorNotify own{m_hObj, 0, level ? level->m_nControlId : -1, level ? level->m_nControlType : -1, 0};
    monitor->OnNotify(&own);
    ISMonitorNotify shaken{nullptr, 0, kHudCommandShaken, kISMonitorNotifyHUDCommand, 0};
    monitor->OnNotify(&shaken);
  }
  // Outside the monitor check, so the mode is given back even when nobody can be notified.
  RestoreMode();
}

void ISShakeHint::OnDestroy() {
  XuiKillTimer(m_hObj, kSampleTimer);
  RestoreMode();
}

std::int32_t ISShakeHint::DispatchMessage(ISShakeHint* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_INIT_RESOURCES:
      self->OnInitResources();
      return XUI_S_OK;
    case XM_DESTROY:
      self->OnDestroy();
      return XUI_S_OK;
    case XM_INIT:
      self->OnInit();
      return XUI_S_OK;
    case XM_TIMER: {
      // Set before the data is looked at, so the base levels do not see timer messages, even those
      // with another id.
      message->bHandled = 1;
      auto const* timer = static_cast<XUIMessageTimer const*>(message->pvData);
      if (timer) self->OnTimer(timer->nId);
      return XUI_S_OK;
    }
    case XM_TIMELINE_END:
      self->OnTimelineEnd();
      return XUI_S_OK;
    default:
      // XM_MOUSE_DOWN has nothing to do here.
      return XUI_S_OK;
  }
}

}  // namespace IStage
