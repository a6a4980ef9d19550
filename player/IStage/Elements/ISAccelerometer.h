#pragma once
#include <cstdint>

#include "Morvanta/Zuli/ZuliTypes.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiObjectImplBase.h"

struct XUIElementPropVal;

namespace IStage {

// An invisible page element that holds the accelerometer in the mode its
// "State" names while it exists: 1 samples every 50 ms and turns a shake
// (a change of 8 or more on an axis between two samples) into HUD command 7
// while the child is plainly reading; 2 and 3 only set their mode; 0 gives
// back the mode found before the element first changed it.
class ISAccelerometer : public XuiObjectImplBase<ISAccelerometer> {
 public:
  static constexpr std::uint32_t kSampleTimer = 0;
  static constexpr std::uint32_t kSamplePeriodMs = 50;
  static constexpr std::int32_t kShakeDelta = 8;

  std::int32_t m_nControlId = -1;
  std::int32_t m_nIndex = -1;
  std::int32_t m_nControlType = -1;
  std::int32_t m_nState = -1;
  std::int32_t m_nSavedMode = -1;
  std::int32_t m_nMoveCount = 0;
  std::int32_t m_nStillCount = 0;
  Morvanta::Zuli::tAccelerometerData m_Reference{};

  ISAccelerometer() = default;
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISAccelerometer* self, XUIMessage* message);
  static XUIElementPropDef const* _GetPropDef(unsigned long* count);

  std::int32_t BindMonitorControl() { return XUI_S_OK; }
  void SetState(std::int32_t state);
  // One sampling step.
  void OnTimer();
  void OnInit();
  void OnDestroy();

 private:
  // The platform mode of a state: the saved one for 0, -1 for none.
  std::int32_t ModeOf(std::int32_t state) const;
  void TakeReference();
};

std::int32_t ISAccelerometer_SetState(std::uint32_t index, void* instance, XUIElementPropVal const* value);

}  // namespace IStage
