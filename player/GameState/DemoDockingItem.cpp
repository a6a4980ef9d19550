/*
 * Makes a draggable item snap onto the container it is dropped on, by copying the container's
 * position to itself. Drops of other items, or without a valid container, are passed over, and the
 * handler returns XUI_S_OK in each case.
 */
#include "GameState/DemoDockingItem.h"

#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace {
constexpr char kClassName[] = "DemoDockingItem";
}  // namespace

std::int32_t DemoDockingItem::DispatchMessage(DemoDockingItem* self, XUIMessage* message) {
  if (message->dwMessage != XM_DRAG_DROP || !message->pvData) return XUI_S_OK;
  XUIMessageDragDrop const* drop = static_cast<XUIMessageDragDrop const*>(message->pvData);
  // The drop bubbles from the item itself first.
  if (XuiGetOuter(drop->hItem) != XuiGetOuter(self->m_hObj) || !XuiHandleIsValid(drop->hContainer)) return XUI_S_OK;
  float at[3] = {0, 0, 0};
  // If the position cannot be read, the item stays put.
  if (XuiElementGetPosition(drop->hContainer, at) >= 0) XuiElementSetPosition(self->m_hObj, at);
  return XUI_S_OK;
}

std::int32_t DemoDockingItem::Register() {
  XUIClass const record = ClassRecord(kClassName, "XuiDragableItem");
  return XuiRegisterClass(&record, &s_hClass);
}

void DemoDockingItem::Unregister() {
  if (s_hClass) XuiUnregisterClass(kClassName);
  s_hClass = nullptr;
}
