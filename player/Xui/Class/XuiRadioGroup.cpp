/*
 * Passes a touch on the group to the item named by the answer to a query it sends itself, and
 * claims the touch whether or not there is such an item.
 */
#include "Xui/Class/XuiRadioGroup.h"

#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

std::int32_t XuiRadioGroup::OnMouseDown() {
  XUIMessage ask;
  XUIMessageGroupItem item;
  XuiMessage(&ask, XM_GET_GROUP_ITEM);
  _XuiMessageExtra(&ask, &item, 4);
  XuiSendMessage(m_hObj, &ask);
  if (!item.hItem || !XuiHandleIsValid(item.hItem)) return XUI_S_OK;
  XUIMessage down;
  XuiMessage(&down, XM_MOUSE_DOWN);
  return XuiSendMessage(item.hItem, &down);
}

std::int32_t XuiRadioGroup::DispatchMessage(XuiRadioGroup* self, XUIMessage* message) {
  if (message->dwMessage != XM_MOUSE_DOWN) return XUI_S_OK;
  message->bHandled = 1;
  return self->OnMouseDown();
}

}  // namespace Xui
