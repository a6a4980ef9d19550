/*
 * Turns a touch on a back button into a backward navigation of the canvas slot that holds its
 * scene. A mouse-down is sent on to the same handle as XM_PRESS; the press walks up the parents to
 * the canvas, reads the slot from the scene just below it and asks the canvas to go back.
 */
#include "Xui/Class/XuiBackButton.h"

#include "Xui/Class/XuiButtonMessages.h"
#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiStatus.h"

namespace Xui {

std::int32_t XuiFindSceneUnderCanvas(_XUIOBJ* h, XuiCanvas** canvas, _XUIOBJ** scene) {
  *canvas = nullptr;
  *scene = nullptr;
  XuiElement* e = XuiElementFromHandle(h);
  XuiElement* below = nullptr;
  // below trails a by one step: for a button in a panel in a scene, it is the scene when a reaches
  // the canvas. The walk starts at the parent, so h itself is never returned as the scene.
  for (XuiElement* a = e ? e->m_pParent : nullptr; a; below = a, a = a->m_pParent) {
    if (XuiCanvas* found = XuiCanvasFromHandle(a->m_hObj)) {
      if (!below) return XUI_E_NO_CANVAS;
      *canvas = found;
      *scene = XuiGetOuter(below->m_hObj);
      return XUI_S_OK;
    }
  }
  return XUI_E_NO_CANVAS;
}

std::int32_t XuiBackButton::OnPress() {
  XuiCanvas* canvas = nullptr;
  _XUIOBJ* scene = nullptr;
  std::int32_t const status = XuiFindSceneUnderCanvas(m_hObj, &canvas, &scene);
  if (status < 0) return status;
  // Below the canvas only a scene knows its slot.
  XuiScene const* data = XuiSceneFromHandle(scene);
  if (!data) return XUI_E_FAIL;
  // The canvas's answer is not passed on: a press during a transition, which the canvas refuses,
  // still returns XUI_S_OK.
  canvas->NavigateBack(data->m_dwNavSlot);
  return XUI_S_OK;
}

std::int32_t XuiBackButton::DispatchMessage(XuiBackButton* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_MOUSE_DOWN:
      message->bHandled = 1;
      return XuiSendPress(self->m_hObj, XM_PRESS);
    case XM_PRESS:
      message->bHandled = 1;
      return self->OnPress();
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
