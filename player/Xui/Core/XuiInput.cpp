/*
 * Turns application input events into framework messages and delivers them. XuiProcessInputMessage
 * picks the message from the event type, fills a payload and hands both to the messaging layer:
 * keys go to one object, the other events travel through the tree. Message and payload live on its
 * stack, so a handler must not keep pointers to them after it returns. The remaining functions
 * keep the mouse user or answer platform questions.
 */
#include "Xui/Core/XuiInput.h"

#include "Base/InputMessage.h"
#include "Base/sys.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {
std::uint8_t g_MouseUser = 0;
}  // namespace Xui

namespace {

// The pointer type without a name of its own.
const std::uint32_t kInputPointerType8 = 8;

// Ties the payload to the message and puts the code in both key fields. wch takes only the low
// byte: a code of 258 stays 258 in dwKeyCode but becomes 2 in wch.
void InputPayload(XUIMessage* m, XUIMessageInput* p, std::uint32_t id, std::uint32_t code) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, kXUIMessageInputSize);
  p->dwKeyCode = code;
  p->wch = static_cast<std::uint8_t>(code);
}

}  // namespace

// Most codes are the bit's position plus one, as 16 gives 5 and 1024 gives 11. Masks 4 and 8 are
// swapped against that rule, giving 4 and 3, so the table cannot be replaced by a bit scan. A
// combined mask such as 3 falls to the default.
std::uint32_t XuiInputCodeFromMask(std::uint32_t mask) {
  switch (mask) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 4:
      return 4;
    case 8:
      return 3;
    case 16:
      return 5;
    case 32:
      return 6;
    case 64:
      return 7;
    case 128:
      return 8;
    case 256:
      return 9;
    case 512:
      return 10;
    case 1024:
      return 11;
    default:
      return 0;
  }
}

std::int32_t XuiProcessInputMessage(_XUIOBJ* root, InputMessage const& event, tMath::tVector<float, 2>* position) {
  XUIMessage m;
  switch (event.type) {
    case InputMessage::eKeyDown:
    case InputMessage::eKeyUp: {
      XUIMessageInput payload;
      InputPayload(&m, &payload, event.type == InputMessage::eKeyDown ? XM_KEY_DOWN : XM_KEY_UP,
                   XuiInputCodeFromMask(event.a));
      return XuiSendMessage(XuiGetOuter(root), &m);
    }
    case InputMessage::eTouchHit:
    case InputMessage::eTouchReleased:
    case InputMessage::eTouchDragged:
    case kInputPointerType8: {
      // The last arm stands for kInputPointerType8, the one case label left once the three named
      // types are ruled out.
      std::uint32_t const id = event.type == InputMessage::eTouchHit        ? XM_MOUSE_DOWN
                               : event.type == InputMessage::eTouchReleased ? XM_MOUSE_UP
                               : event.type == InputMessage::eTouchDragged  ? XM_MOUSE_MOVE
                                                                            : XM_POINTER_TYPE8;
      XUIMessageMouse payload;
      XuiMessage(&m, id);
      _XuiMessageExtra(&m, &payload, kXUIMessageMouseSize);
      payload.dwButton = XuiInputCodeFromMask(event.a);
      payload.x = static_cast<float>(event.TouchPoint().x);
      payload.y = static_cast<float>(event.TouchPoint().y);
      // A given position replaces both coordinates; the button code still comes from the event.
      if (position) {
        payload.x = position->x;
        payload.y = position->y;
      }
      return XuiBroadcastInputMessage(root, &m);
    }
    case InputMessage::eOrientationChanged: {
      XUIMessageInput payload;
      // The orientation travels in the key fields and comes from event.b, without the mask
      // translation that keys get.
      InputPayload(&m, &payload, XM_ORIENTATION_CHANGED, event.b);
      return XuiBroadcastInputMessage(root, &m);
    }
    default:
      return XUI_E_FAIL;
  }
}

std::int32_t XuiSetMouseUser(std::uint32_t user) {
  Xui::g_MouseUser = static_cast<std::uint8_t>(user);
  return XUI_S_OK;
}

std::uint8_t XuiGetMouseUser() { return Xui::g_MouseUser; }

float XuiGetTime() { return sys::getGlobalTime(); }

void* XuiGetHWND() { return nullptr; }

std::int32_t XuiSetCapture(void*) { return XUI_S_OK; }
