#pragma once
#include <cstdint>

#include "Morvanta/Zuli/ZuliTypes.h"
#include "Xui/Core/XuiObjectImplBase.h"

namespace IStage {

// The box that asks the child to shake the device: it holds the
// accelerometer in mode 1 while it exists, samples it every 50 ms, closes
// itself after three moving samples in a row and, once closed, reports
// itself and HUD command 7. The accelerometer gets its old mode back once,
// however the box ends.
class ISShakeHint : public XuiObjectImplBase<ISShakeHint> {
 public:
  static constexpr std::uint32_t kSampleTimer = 0;
  static constexpr std::uint32_t kSamplePeriodMs = 50;
  // A change above this on an axis is a moving sample.
  static constexpr std::int32_t kStillDelta = 2;

  std::int32_t m_nMoving = 0;
  std::int32_t m_nStill = 0;
  std::int32_t m_nArmed = 0;
  std::int32_t m_nSavedMode = 0;
  // The last raw reading; the first sample only sets it.
  Morvanta::Zuli::tAccelerometerData m_Previous{};
  std::int32_t m_nHasPrevious = 0;
  std::int32_t m_nRestored = 0;

  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(ISShakeHint* self, XUIMessage* message);

  void OnInit();
  void OnInitResources();
  void OnTimer(std::uint32_t id);
  void OnTimelineEnd();
  void OnDestroy();

 private:
  void Close();
  void RestoreMode();
};

}  // namespace IStage
