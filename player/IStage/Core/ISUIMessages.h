#pragma once
#include <cstdint>

#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"

// The show, enable and text messages the UI helpers and HUDs send to a
// control's outer object; a null control is ignored.
namespace IStage {

inline std::int32_t ISSendShowState(_XUIOBJ* h, std::int32_t show) {
  if (!h) return 0;
  XUIMessage message;
  XUIMessageShowState state;
  XuiMessageShowState(&message, &state, XM_SET_SHOW_STATE, show ? 1 : 0);
  return XuiSendMessage(XuiGetOuter(h), &message);
}

inline std::int32_t ISSendEnableState(_XUIOBJ* h, std::int32_t enable) {
  if (!h) return 0;
  XUIMessage message;
  XUIMessageEnableState state;
  XuiMessageEnableState(&message, &state, XM_SET_ENABLE_STATE, enable ? 1 : 0);
  return XuiSendMessage(XuiGetOuter(h), &message);
}

inline std::int32_t ISSendControlText(_XUIOBJ* h, char const* text) {
  if (!h) return 0;
  XUIMessage message;
  XUIMessageSourceText source{0, 0, 0, text};
  XuiMessage(&message, XM_SET_SOURCE_DATA_TEXT);
  _XuiMessageExtra(&message, &source, 16);
  return XuiSendMessage(XuiGetOuter(h), &message);
}

}  // namespace IStage
