#pragma once
#include <cstdint>

struct _XUIOBJ;

namespace IStage {

// What a page element or the HUD reports to a spread monitor's OnNotify.
// m_nControlType 5 is a HUD command, whose number stands in m_nControlId.
struct ISMonitorNotify {
  _XUIOBJ* m_pSource;
  int m_nValue;
  int m_nControlId;
  int m_nControlType;
  int m_nIsPress;  // 1 pressed, 0 ended
};

constexpr int kISMonitorNotifyHUDCommand = 5;

}  // namespace IStage
