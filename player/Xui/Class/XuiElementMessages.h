/*
 * Defines the payloads of the element messages and the helpers that fill them. A helper sets the
 * message id, ties the caller's payload to the message with its size, then writes the input
 * fields. The caller owns both structs and keeps them alive until the send returns, because
 * answers such as bHit are read back from the payload.
 */
#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIMessage.h"

struct _XUIDC;

// Payloads of the element tree's messages (the device's layouts).
struct XUIMessageRender {
  _XUIDC* hDC;
  std::uint32_t dwColorFactor;
  std::uint32_t nBlendMode;
  std::uint32_t reserved0;
  std::uint32_t reserved1;
};

// The point is in the space of the world matrices; each receiver converts it to its own.
struct XUIMessageHittest {
  float x;
  float y;
  std::int32_t bHit;
};

struct XUIMessageParentChanged {
  std::uint32_t dwChange;  // 0 removed from a parent, 1 added to one
  _XUIOBJ* hParent;
  _XUIOBJ* hNewParent;
};

struct XUIMessageChildAdded {
  _XUIOBJ* hChild;
};

struct XUIMessageShowState {
  std::int32_t bShow;
};

constexpr std::uint32_t kXUIParentChangedRemoved = 0;
constexpr std::uint32_t kXUIParentChangedAdded = 1;

// The size counts four bytes for each of the five fields, reserved ones included.
inline void XuiMessageRender(XUIMessage* m, XUIMessageRender* p, _XUIDC* dc, std::uint32_t color,
                             std::uint32_t blendMode) {
  XuiMessage(m, XM_RENDER);
  _XuiMessageExtra(m, p, 20);
  p->hDC = dc;
  p->dwColorFactor = color;
  p->nBlendMode = blendMode;
}

inline void XuiMessageHittest(XUIMessage* m, XUIMessageHittest* p, float x, float y) {
  XuiMessage(m, XM_HITTEST);
  _XuiMessageExtra(m, p, 12);
  p->x = x;
  p->y = y;
}

inline void XuiMessageParentChanged(XUIMessage* m, XUIMessageParentChanged* p, std::uint32_t kind, _XUIOBJ* parent,
                                    _XUIOBJ* third) {
  XuiMessage(m, XM_PARENT_CHANGED);
  _XuiMessageExtra(m, p, 12);
  p->dwChange = kind;
  p->hParent = parent;
  p->hNewParent = third;
}

inline void XuiMessageChildAdded(XUIMessage* m, XUIMessageChildAdded* p, _XUIOBJ* child) {
  XuiMessage(m, XM_CHILD_ADDED);
  _XuiMessageExtra(m, p, 4);
  p->hChild = child;
}

inline void XuiMessageGetBounds(XUIMessage* m, XUIMessageGetBounds* p) {
  XuiMessage(m, XM_GET_BOUNDS);
  _XuiMessageExtra(m, p, 8);
}

// Takes the message id because reading and setting the state share one payload; for a read, show
// is only the starting value.
inline void XuiMessageShowState(XUIMessage* m, XUIMessageShowState* p, std::uint32_t id, std::int32_t show) {
  XuiMessage(m, id);
  _XuiMessageExtra(m, p, 4);
  p->bShow = show;
}
