#pragma once
#include <cstdint>
#include <string>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"

// Payloads of the control, visual, focus and resource messages (the device's
// layouts; the data-size words are its 32-bit sizes).

// XM_GET_BASE_PATH / XM_SET_BASE_PATH: one text pointer, null until answered.
struct XUIMessageGetBasePath {
  char const* szPath;
};

// XM_GET_VISUAL_PREFIX / XM_SET_VISUAL_PREFIX.
struct XUIMessageGetSetVisualPrefix {
  char const* szPrefix;
};

// XM_SET_FOCUS / XM_KILL_FOCUS: the other holder and the user index.
struct XUIMessageFocus {
  _XUIOBJ* hOther;
  std::uint32_t dwUser;  // user index in the low byte, the rest zero
};

struct XUIMessagePlayVisual {
  std::uint32_t bFocusChange;
  std::uint32_t bGainFocus;
  std::uint32_t reserved0;
  std::uint32_t reserved1;
};

// The control reads and writes only the text pointer.
struct XUIMessageSourceText {
  std::uint32_t dwItem;
  std::uint32_t dwColumn;
  std::uint32_t dwFlags;
  char const* szText;
};

// The control reads and writes only the image path pointer.
struct XUIMessageSourceImage {
  std::uint32_t dwItem;
  std::uint32_t dwColumn;
  std::uint32_t dwFlags;
  std::uint32_t dwReserved;
  char const* szPath;
};

struct XUIVisualChanged {
  char const* szVisual;
};

// XM_DISCARD_RESOURCES and XM_GET_DISCARD_FLAGS.
struct XUIMessageDiscardResources {
  std::uint32_t dwFlags;
};

// XM_GET_ENABLE_STATE / XM_SET_ENABLE_STATE, XM_WANT_FOCUS: one BOOL.
struct XUIMessageEnableState {
  std::int32_t bEnabled;
};

// Discard flag: controls drop their visual, images their textures on bit 1.
constexpr std::uint32_t kXuiDiscardTextures = 0x1;
constexpr std::uint32_t kXuiDiscardVisual = 0x10;

inline void XuiMessageGetBasePath(XUIMessage* m, XUIMessageGetBasePath* p, std::uint32_t id = XM_GET_BASE_PATH,
                                  char const* path = nullptr) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, 4);
  p->szPath = path;
}

inline void XuiMessageVisualPrefix(XUIMessage* m, XUIMessageGetSetVisualPrefix* p,
                                   std::uint32_t id = XM_GET_VISUAL_PREFIX, char const* prefix = nullptr) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, 4);
  p->szPrefix = prefix;
}

inline void XuiMessagePlayVisual(XUIMessage* m, XUIMessagePlayVisual* p, std::uint32_t focusChange,
                                 std::uint32_t gainFocus) {
  XuiMessage(m, XM_PLAY_VISUAL);
  _XuiMessageExtra(m, p, 16);
  p->bFocusChange = focusChange;
  p->bGainFocus = gainFocus;
}

inline void XuiMessageEnableState(XUIMessage* m, XUIMessageEnableState* p, std::uint32_t id, std::int32_t value) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, 4);
  p->bEnabled = value;
}

inline void XuiMessageDiscardResources(XUIMessage* m, XUIMessageDiscardResources* p, std::uint32_t id,
                                       std::uint32_t flags) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, 4);
  p->dwFlags = flags;
}

namespace Xui {
// XM_GET_VISUAL_PREFIX answered from the holder's text, XM_SET_VISUAL_PREFIX
// copied into it; handled.
inline std::int32_t XuiOnVisualPrefix(XUIMessage* m, std::string& prefix) {
  XUIMessageGetSetVisualPrefix* p = static_cast<XUIMessageGetSetVisualPrefix*>(m->pvData);
  if (m->dwMessage == XM_GET_VISUAL_PREFIX) {
    if (p) p->szPrefix = prefix.c_str();
  } else {
    prefix = p && p->szPrefix ? p->szPrefix : "";
  }
  m->bHandled = 1;
  return 0;
}

// The base path that h or its ancestors answer (bubbled from its outer
// handle); null when none does.
inline char const* XuiBubbleBasePath(_XUIOBJ* h) {
  XUIMessage message;
  XUIMessageGetBasePath payload;
  XuiMessageGetBasePath(&message, &payload);
  if (XuiBubbleMessage(XuiGetOuter(h), &message) < 0) return nullptr;
  return payload.szPath;
}
}  // namespace Xui
