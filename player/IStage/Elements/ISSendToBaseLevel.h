#pragma once
#include <cstdint>

#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"

namespace IStage {

// Sends a bare message to the next base level of h and on down its chain,
// so a level can let its bases act first.
inline std::int32_t ISSendToBaseLevel(_XUIOBJ* h, std::uint32_t id) {
  _XUIOBJ* base = nullptr;
  std::int32_t const status = XuiGetBaseObject(h, &base);
  if (status < 0) return status;
  XUIMessage message;
  XuiMessage(&message, id);
  return Xui::XuiSendToChain(base, &message);
}

}  // namespace IStage
