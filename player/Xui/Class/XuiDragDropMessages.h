#pragma once
#include <cstdint>

#include "Xui/Core/XUIClass.h"
#include "Xui/Core/XUIMessage.h"

// Payloads of the drag messages (the device's layouts; the data-size words
// are its 32-bit sizes). Both carry the pointer at the release.

// XM_DRAG_ENTER: an accepting container sets bAccepted and writes itself.
struct XUIMessageDragEnter {
  float x;
  float y;
  std::int32_t bAccepted;
  _XUIOBJ* hItem;
  _XUIOBJ* hContainer;
};
constexpr std::uint32_t kXUIMessageDragEnterSize = 20;

// XM_DRAG_DROP: the item and the container that took it.
struct XUIMessageDragDrop {
  float x;
  float y;
  _XUIOBJ* hItem;
  _XUIOBJ* hContainer;
};
constexpr std::uint32_t kXUIMessageDragDropSize = 16;

inline void XuiMessageDragEnter(XUIMessage* m, XUIMessageDragEnter* p, float x, float y, _XUIOBJ* item) {
  XuiMessage(m, XM_DRAG_ENTER);
  _XuiMessageExtra(m, p, sizeof(*p));
  m->cbData = kXUIMessageDragEnterSize;
  p->x = x;
  p->y = y;
  p->hItem = item;
}

inline void XuiMessageDragDrop(XUIMessage* m, XUIMessageDragDrop* p, float x, float y, _XUIOBJ* item,
                               _XUIOBJ* container) {
  XuiMessage(m, XM_DRAG_DROP);
  _XuiMessageExtra(m, p, sizeof(*p));
  m->cbData = kXUIMessageDragDropSize;
  p->x = x;
  p->y = y;
  p->hItem = item;
  p->hContainer = container;
}
