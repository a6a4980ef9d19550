#include "IStage/Elements/ISPopupSupport.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSMonitorInterface.h"

namespace IStage {

bool ISNotifyMonitor(ISMonitorNotify notify) {
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  if (!monitor) return false;
  monitor->OnNotify(&notify);
  return true;
}

bool ISSendHUDCommand(std::int32_t command) {
  return ISNotifyMonitor(ISMonitorNotify{nullptr, 0, command, kISMonitorNotifyHUDCommand, 1});
}

}  // namespace IStage
