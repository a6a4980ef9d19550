/*
 * Defines the message block sent to interface objects, the message and notification codes, and the
 * payload records that travel with them. A sender fills the block with XuiMessage, attaches a
 * payload with _XuiMessageExtra and only then writes the payload's fields, because attaching
 * clears them. The block refers to the payload by pointer and never owns it.
 */
#pragma once
#include <cstdint>
#include <cstring>

#include "Xui/Core/XUIClass.h"

// The message block, built on the sender's stack. The size word keeps the
// device's 20 whatever the host's pointer size.
constexpr std::uint32_t kXUIMessageSize = 20;

// With 8-byte pointers this struct takes 24 bytes while cbSize still says 20, so cbSize must not
// be used to copy the block or step over it.
struct XUIMessage {
  std::uint32_t cbSize;
  std::uint32_t dwMessage;
  std::int32_t bHandled;
  std::uint32_t cbData;
  void* pvData;
};

// Every field is set, so the block may be uninitialized stack memory. This has to run before
// _XuiMessageExtra, as it resets the payload link.
inline void XuiMessage(XUIMessage* block, std::uint32_t id) {
  block->cbSize = kXUIMessageSize;
  block->dwMessage = id;
  block->bHandled = 0;
  block->cbData = 0;
  block->pvData = nullptr;
}

// The payload must outlive every use of the block and have room for size bytes. A size that is too
// small leaves the tail uncleared: XUINotify takes 32 bytes with 8-byte pointers, so a size of 16
// would clear only dwNotify and hObjSource.
inline void _XuiMessageExtra(XUIMessage* block, void* payload, std::uint32_t size) {
  block->pvData = payload;
  std::memset(payload, 0, size);
  block->cbData = size;
}

// The value 0 is a real message, so a zeroed block reads as XM_RENDER and not as no message.
constexpr std::uint32_t XM_RENDER = 0;
constexpr std::uint32_t XM_HITTEST = 3;
constexpr std::uint32_t XM_CHILD_ADDED = 4;
constexpr std::uint32_t XM_PARENT_CHANGED = 5;
constexpr std::uint32_t XM_GET_BOUNDS = 6;
constexpr std::uint32_t XM_DESTROY = 10;
constexpr std::uint32_t XM_WANT_FOCUS = 11;
constexpr std::uint32_t XM_SET_FOCUS = 12;
constexpr std::uint32_t XM_KILL_FOCUS = 13;
constexpr std::uint32_t XM_NOTIFY = 14;
constexpr std::uint32_t XM_TIMELINE_END = 15;
constexpr std::uint32_t XM_SIZE_CHANGED = 16;
constexpr std::uint32_t XM_GET_SHOW_STATE = 17;
constexpr std::uint32_t XM_SET_SHOW_STATE = 18;
constexpr std::uint32_t XM_INIT = 19;
constexpr std::uint32_t XM_TIMELINE_START = 20;
constexpr std::uint32_t XM_GET_BASE_PATH = 24;
constexpr std::uint32_t XM_SET_BASE_PATH = 25;
constexpr std::uint32_t XM_GET_BACK_SCENE = 27;
constexpr std::uint32_t XM_SET_BACK_SCENE = 28;
constexpr std::uint32_t XM_TRANSITION_START = 29;
constexpr std::uint32_t XM_TRANSITION_END = 30;
constexpr std::uint32_t XM_GET_VISUAL_PREFIX = 34;
constexpr std::uint32_t XM_SET_VISUAL_PREFIX = 35;
constexpr std::uint32_t XM_KEY_DOWN = 36;
constexpr std::uint32_t XM_KEY_UP = 37;
constexpr std::uint32_t XM_TIMER = 39;
constexpr std::uint32_t XM_DISCARD_RESOURCES = 40;
constexpr std::uint32_t XM_INIT_RESOURCES = 41;
constexpr std::uint32_t XM_INTERRUPT_TRANSITIONS = 42;
constexpr std::uint32_t XM_GET_DISCARD_FLAGS = 47;
constexpr std::uint32_t XM_MOUSE_DOWN = 48;
constexpr std::uint32_t XM_MOUSE_UP = 49;
constexpr std::uint32_t XM_MOUSE_MOVE = 51;
constexpr std::uint32_t XM_POINTER_TYPE8 = 52;
constexpr std::uint32_t XM_ORIENTATION_CHANGED = 54;
constexpr std::uint32_t XM_SHAKE = 55;
constexpr std::uint32_t XM_SHAKE_STOP = 56;
constexpr std::uint32_t XM_DRAG_ENTER = 57;
constexpr std::uint32_t XM_DRAG_DROP = 58;
constexpr std::uint32_t XM_VISUAL_CHANGED = 59;
constexpr std::uint32_t XM_TIMELINE_PAUSE = 60;
constexpr std::uint32_t XM_TIMELINE_RESUME = 61;
// The ids jump from 61 to 2000 here and have gaps elsewhere, so they do not suit a plain table
// indexed by id.
constexpr std::uint32_t XM_GET_CHECK_STATE = 2000;
constexpr std::uint32_t XM_SET_CHECK_STATE = 2001;
constexpr std::uint32_t XM_GET_ENABLE_STATE = 2002;
constexpr std::uint32_t XM_SET_ENABLE_STATE = 2003;
constexpr std::uint32_t XM_GET_GROUP_ITEM = 2004;
constexpr std::uint32_t XM_PLAY_VISUAL = 2006;
constexpr std::uint32_t XM_GET_SOURCE_DATA_TEXT = 2015;
constexpr std::uint32_t XM_SET_SOURCE_DATA_TEXT = 2016;
constexpr std::uint32_t XM_GET_SOURCE_DATA_IMAGE = 2017;
constexpr std::uint32_t XM_SET_SOURCE_DATA_IMAGE = 2018;
constexpr std::uint32_t XM_PRESS = 2021;
constexpr std::uint32_t XM_CONTROL_NAVIGATE = 2022;
constexpr std::uint32_t XM_MSGBOX_RETURN = 2028;
constexpr std::uint32_t XM_SOUND_PLAY = 2036;
constexpr std::uint32_t XM_SOUND_STOP = 2037;
constexpr std::uint32_t XM_SET_SOUND_VOLUME = 2042;
constexpr std::uint32_t XM_GET_DISABLE_FOCUS_RECURSION = 2054;
constexpr std::uint32_t XM_SET_DISABLE_FOCUS_RECURSION = 2055;
constexpr std::uint32_t XM_NAVIGATE_END = 3003;
// The constant has seven hex digits: bit 27 is set, not bit 31.
constexpr std::uint32_t XM_PRESS_RELEASE = 0x8000001;

// Notification codes: the first word of the XM_NOTIFY record.
constexpr std::uint32_t XUI_NOTIFY_PRESS = 1;
// These codes overlap the message ids, for example 10 is also XM_DESTROY, so they may be compared
// only with dwNotify and never with dwMessage.
constexpr std::uint32_t XUI_NOTIFY_SET_FOCUS = 2;
constexpr std::uint32_t XUI_NOTIFY_KILL_FOCUS = 3;
constexpr std::uint32_t XUI_NOTIFY_VALUE_CHANGING = 10;
constexpr std::uint32_t XUI_NOTIFY_VALUE_CHANGED = 11;
constexpr std::uint32_t XUI_NOTIFY_PRESS_RELEASE = 18;
constexpr std::uint32_t XUI_NOTIFY_TIMELINE_STATE_CHANGED = 101;

// The notification code comes first, and the record's own cbData and pvData leave room for a
// further payload, apart from the pair in the message block.
struct XUINotify {
  std::uint32_t dwNotify;
  _XUIOBJ* hObjSource;
  std::uint32_t cbData;
  void* pvData;
};

struct XUINotifyFocus {
  _XUIOBJ* hObjOther;
};

// Key and orientation input (message data size 16); the user index is 0
// for keys.
constexpr std::uint32_t kXUIMessageInputSize = 16;
// The fields add up to 10 bytes, and alignment brings them to 16: wch lies at offset 4, dwReserved
// at 8 and UserIndex at 12.
struct XUIMessageInput {
  std::uint32_t dwKeyCode;
  // One byte wide, so it can hold only the low 8 bits of a larger key code.
  std::uint8_t wch;  // the key code again
  std::uint32_t dwReserved;
  std::uint8_t UserIndex;
};
static_assert(sizeof(XUIMessageInput) == kXUIMessageInputSize, "the payload is cleared by its data size");

// Pointer input (message data size 32).
constexpr std::uint32_t kXUIMessageMouseSize = 32;
// Eight 4-byte words; the reserved ones before x and y keep those at offsets 12 and 16.
struct XUIMessageMouse {
  std::uint32_t dwButton;
  std::uint32_t dwReserved0;
  std::uint32_t dwReserved1;
  float x;
  float y;
  std::uint32_t dwReserved2;
  std::uint32_t dwReserved3;
  std::uint32_t dwReserved4;
};
static_assert(sizeof(XUIMessageMouse) == kXUIMessageMouseSize, "the payload is cleared by its data size");

// When attached through _XuiMessageExtra it starts as 0 by 0, and stays so if no receiver writes
// to it.
struct XUIMessageGetBounds {
  float cx;
  float cy;
};

// Carries both sizes, so a receiver can work out the change without having kept the old one.
struct XUIMessageSizeChanged {
  float oldWidth;
  float oldHeight;
  float newWidth;
  float newHeight;
};

struct XUIMessageTimer {
  std::uint32_t nId;
};

// The handle makes the size depend on the host: 16 bytes with 4-byte pointers, 24 with 8-byte
// ones.
struct XUIMessageControlNavigate {
  std::uint32_t nControlNavigate;
  _XUIOBJ* hObjDest;
  std::uint32_t reserved0;
  std::uint32_t reserved1;
};
