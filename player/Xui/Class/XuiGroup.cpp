/*
 * Draws and dispatches messages for a group, which has no picture of its own and renders its
 * children under a common opacity. Position, flags and child list come from the element shared by
 * all levels of the object, looked up by handle.
 */
#include "Xui/Class/XuiGroup.h"

#include <cmath>

#include "Base/Math/float/FloatHack.h"
#include "RenderSystem/GLPort.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace Xui {

namespace {
constexpr float kOpacityEpsilon = 0.000001f;
}  // namespace

std::int32_t XuiGroup::OnCreate() {
  XuiRenderDelegate delegate = XuiRenderDelegate::Bind<XuiGroup, &XuiGroup::OnRender>(this).QuadsOnly().Tracked();
  return XuiSetRenderDelegate(m_hObj, &delegate);
}

std::int32_t XuiGroup::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  XuiElement* e = XuiElementFromHandle(m_hObj);
  // An opacity this close to zero skips the whole subtree. Pending transform bits stay set, so the
  // matrices are caught up when it is drawn again.
  if (!e || !e->Show || !e->m_bShowState || FloatHack::LessThan(std::fabs(e->Opacity), kOpacityEpsilon)) {
    return XUI_S_OK;
  }
  e->UpdateXForm();
  if (!XuiIsElementVisible(render, m_hObj, e)) return XUI_S_OK;
  GLPort::tglPushMulAlpha(e->Opacity);
  std::int32_t status = XUI_S_OK;
  for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) {
    XUIMessage message;
    XUIMessageRender payload;
    // The payload carries the child's blend mode, not the group's.
    XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, c->BlendMode);
    status = Xui::XuiInvokeRenderOfLive(c->m_hObj, &message);
    // Leaves the loop instead of returning, so that the alpha pushed above is still popped.
    if (status < 0) break;
  }
  GLPort::tglPopAlpha();
  return status < 0 ? status : XUI_S_OK;
}

std::int32_t XuiGroup::DispatchMessage(XuiGroup* self, XUIMessage* message) {
  switch (message->dwMessage) {
    // Answers the question with no: a group does not take focus itself.
    case XM_WANT_FOCUS:
      message->bHandled = 1;
      if (message->pvData) static_cast<XUIMessageEnableState*>(message->pvData)->bEnabled = 0;
      return XUI_S_OK;
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    // Always marked handled, whatever becomes of the key after it is handed out.
    case XM_KEY_DOWN:
    case XM_KEY_UP:
      message->bHandled = 1;
      XuiHandOutInputKeyMessage(self->m_hObj, message->pvData, message->dwMessage == XM_KEY_DOWN);
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
