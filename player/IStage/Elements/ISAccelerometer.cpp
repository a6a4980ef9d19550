/*
 * Switches the accelerometer's mode for a page element and turns sudden changes in its readings
 * into a monitor notification. Setting the "State" property reaches SetState, which remembers the
 * earlier mode, applies the new one and starts or stops the sampling timer. Each timer message
 * then runs OnTimer, which compares a fresh sample with m_Reference and replaces it. OnDestroy
 * stops the timer and puts the remembered mode back.
 */
#include "IStage/Elements/ISAccelerometer.h"

#include <cstdlib>

#include "BaseFramework/InputManager.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISMonitorNotify.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "IStage/Core/IStageClassTable.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/Core/XuiTimer.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISAccelerometer::BuiltInClass("ISAccelerometer", "XuiControl"));

constexpr std::int32_t kHudCommandShaken = 7;

GameAccelerometer& Accelerometer() { return InputManager::instance().getAccelerometer(); }

}  // namespace

XUIElementPropDef const* ISAccelerometer::_GetPropDef(unsigned long* count) {
  // The default is of another type than the row (an unsigned value); the
  // state stays -1 until the scene sets it.
  static XUIElementPropDef rows[1] = {
      XuiPropRow<ISAccelerometer>("State", kXUIPropValTypeInt, Xui::XuiPropOffset(&ISAccelerometer::m_nState),
                                  XuiDefault_UnsignedZero()),
  };
  // The static initializer runs this once, on the first call. The setter is put in by index before
  // the sort, because sorting could move the row if the table grew.
  static bool const prepared = [] {
    rows[0].mSetter = &ISAccelerometer_SetState;
    Xui::XuiSortPropDefTable(rows, 1);
    return true;
  }();
  (void)prepared;
  if (count) *count = 1;
  return rows;
}

std::int32_t ISAccelerometer_SetState(std::uint32_t, void* instance, XUIElementPropVal const* value) {
  if (value->mType != kXUIPropValTypeInt) return XUI_E_PROPERTY_TYPE;
  static_cast<ISAccelerometer*>(instance)->SetState(value->mInt);
  return XUI_S_OK;
}

std::int32_t ISAccelerometer::OnCreate() {
  m_nState = -1;
  m_nSavedMode = -1;
  m_nMoveCount = m_nStillCount = 0;
  m_Reference = {};
  return XUI_S_OK;
}

// State 0 can itself give -1, when no mode has been saved yet. Callers take -1 to mean that the
// mode is not to be touched.
std::int32_t ISAccelerometer::ModeOf(std::int32_t state) const {
  if (state == 0) return m_nSavedMode;
  return state >= 1 && state <= 3 ? state : -1;
}

// Starts a new comparison, so that the first sample after a state change is not measured against a
// reading from before it.
void ISAccelerometer::TakeReference() {
  Accelerometer().getAccelData(m_Reference);
  m_nMoveCount = m_nStillCount = 0;
}

void ISAccelerometer::SetState(std::int32_t state) {
  if (state == m_nState) return;
  m_nState = state;
  // Must come before setMode, or the element's own mode would be saved. It happens once: going
  // from state 1 to 2 keeps the mode found before state 1.
  if (m_nSavedMode == -1) m_nSavedMode = Accelerometer().getMode();
  if (std::int32_t const mode = ModeOf(state); mode != -1) Accelerometer().setMode(mode);
  if (state == 1) {
    XuiSetTimer(m_hObj, kSampleTimer, kSamplePeriodMs);
  } else {
    XuiKillTimer(m_hObj, kSampleTimer);
  }
  if (state != 0) TakeReference();
}

void ISAccelerometer::OnInit() {
  // A state the scene never set, or one that names no mode, leaves the
  // platform alone.
  if (std::int32_t const mode = ModeOf(m_nState); mode != -1) Accelerometer().setMode(mode);
  Accelerometer().getAccelData(m_Reference);
}

void ISAccelerometer::OnDestroy() {
  XuiKillTimer(m_hObj, kSampleTimer);
  // Still -1 when SetState never changed the state; the element then has nothing to give back.
  if (m_nSavedMode != -1) Accelerometer().setMode(m_nSavedMode);
}

void ISAccelerometer::OnTimer() {
  if (m_nState == 0 || !XuiControlIsEnabled(XuiGetOuter(m_hObj)) || !ISCore_IsReadingSpread()) return;
  Morvanta::Zuli::tAccelerometerData sample{};
  Accelerometer().getAccelData(sample);
  // All three axes must stay under the limit. With a reference x of 10, a sample of 17 is still,
  // while 18 differs by 8 and counts as a move.
  bool const still = std::abs(sample.x - m_Reference.x) < kShakeDelta &&
                     std::abs(sample.y - m_Reference.y) < kShakeDelta &&
                     std::abs(sample.z - m_Reference.z) < kShakeDelta;
  if (still) {
    if (++m_nStillCount == 2) {
      m_nMoveCount = m_nStillCount = 0;
      m_Reference = sample;
      return;
    }
  } else {
    ++m_nMoveCount;
    m_nStillCount = 0;
  }
  // One moved sample is enough, and the counts are cleared at once, so moves in three samples
  // running send three notifications if there is a monitor.
  if (m_nMoveCount > 0) {
    m_nMoveCount = m_nStillCount = 0;
    if (ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr)) {
      ISMonitorNotify notify{nullptr, 0, kHudCommandShaken, kISMonitorNotifyHUDCommand, 0};
      monitor->OnNotify(&notify);
    }
  }
  // The reference follows each sample, so a slow tilt of 5 per sample is not a shake, however far
  // it goes in the end.
  m_Reference = sample;
}

std::int32_t ISAccelerometer::DispatchMessage(ISAccelerometer* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_TIMER:
      message->bHandled = 1;
      self->OnTimer();
      return XUI_S_OK;
    case XM_ORIENTATION_CHANGED:
      // Kept from the base levels: the element has no orientation.
      message->bHandled = 1;
      return XUI_S_OK;
    case XM_DESTROY:
      self->OnDestroy();
      return XUI_S_OK;
    case XM_INIT:
      self->OnInit();
      return XUI_S_OK;
    case XM_INIT_RESOURCES:
      return self->BindMonitorControl();
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
