#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"

// Payloads of the press, check-state and group messages (the device's
// layouts; the data-size words are its 32-bit sizes).

// XM_PRESS and XM_PRESS_RELEASE: the user index between two zero words.
struct XUIMessagePress {
  std::uint32_t dwReserved0;
  std::uint8_t UserIndex;
  std::uint32_t dwReserved1;
};
typedef XUIMessagePress XUIMessagePressRelease;
constexpr std::uint32_t kXUIMessagePressSize = 12;

// XM_GET_CHECK_STATE answer and XM_SET_CHECK_STATE value: one word.
struct XUIMessageCheckState {
  std::uint32_t dwState;
};

// XM_GET_GROUP_ITEM: one answer word, null until answered.
struct XUIMessageGroupItem {
  _XUIOBJ* hItem;
};

inline void XuiMessagePress(XUIMessage* m, XUIMessagePress* p, std::uint32_t id, std::uint8_t user) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, kXUIMessagePressSize);
  p->UserIndex = user;
}

inline void XuiMessageCheckState(XUIMessage* m, XUIMessageCheckState* p, std::uint32_t id, std::uint32_t state) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, 4);
  p->dwState = state;
}

namespace Xui {

// Bubbles XM_NOTIFY {code, source, data} from h, the level given.
inline std::int32_t XuiBubbleNotify(_XUIOBJ* h, std::uint32_t code, _XUIOBJ* source, void* data, std::uint32_t size) {
  XUIMessage message;
  XuiMessage(&message, XM_NOTIFY);
  XUINotify notify{code, source, size, data};
  message.pvData = &notify;
  message.cbData = 16;
  return XuiBubbleMessage(h, &message);
}

// The notification that a press carries: the mouse user as its one byte.
inline std::int32_t XuiBubblePressNotify(_XUIOBJ* h, std::uint32_t code) {
  std::uint8_t user = XuiGetMouseUser();
  return XuiBubbleNotify(h, code, h, &user, 1);
}

// Sends XM_PRESS or XM_PRESS_RELEASE with the mouse user to one handle.
inline std::int32_t XuiSendPress(_XUIOBJ* h, std::uint32_t id) {
  XUIMessage message;
  XUIMessagePress payload;
  XuiMessagePress(&message, &payload, id, XuiGetMouseUser());
  return XuiSendMessage(h, &message);
}

inline std::int32_t XuiSendCheckState(_XUIOBJ* h, std::uint32_t state) {
  XUIMessage message;
  XUIMessageCheckState payload;
  XuiMessageCheckState(&message, &payload, XM_SET_CHECK_STATE, state);
  return XuiSendMessage(h, &message);
}

}  // namespace Xui
