/*
 * Gives popups two ways to talk outward: a report to the current spread monitor and a plain
 * message to an element's outer object.
 */
#include "IStage/Elements/ISPopupSupport.h"

#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSMonitorInterface.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"

namespace IStage {

bool ISNotifyMonitor(ISMonitorNotify notify) {
  ISSMonitorInterface* monitor = ISCore_GetSpreadMonitor(nullptr);
  if (!monitor) return false;
  monitor->OnNotify(&notify);
  return true;
}

std::int32_t ISSendPlain(_XUIOBJ* h, std::uint32_t id, void* data, std::uint32_t size) {
  XUIMessage message;
  XuiMessage(&message, id);
  // The payload is passed by address and not copied here.
  message.pvData = data;
  message.cbData = size;
  return XuiSendMessage(h ? XuiGetOuter(h) : nullptr, &message);
}

}  // namespace IStage
