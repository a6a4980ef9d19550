/*
 * Draws the group in two steps on every render. GetSortedElement first walks the shown
 * descendants, filing each child under its summed z in m_depthMap and the alpha above it in
 * m_alphaMap. OnRender then goes through the depths from largest to smallest and draws the leaves
 * with those recorded alphas. A parent's alpha entry has to exist before its children are walked,
 * because theirs are multiplied from it.
 */
#include "IStage/Elements/ISSortedRenderGroup.h"

#include "IStage/Core/IStageClassTable.h"
#include "Base/Math/float/ttyper.h"
#include "RenderSystem/GLPort.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiFocus.h"

namespace IStage {

namespace {

// The engine module registers the class with the other page elements.
ISClassRegistration const kClass(ISSortedRenderGroup::BuiltInClass("ISSortedRenderGroup", "XuiRadioGroup"));

// Asks by message instead of reading the element's fields; a failed send counts as hidden.
bool IsShown(Xui::XuiElement* e) {
  XUIMessage message;
  XUIMessageShowState shown;
  XuiMessageShowState(&message, &shown, XM_GET_SHOW_STATE, 0);
  return XuiSendMessage(XuiGetOuter(e->m_hObj), &message) >= 0 && shown.bShow;
}

std::int32_t RenderOne(Xui::XuiElement* e, XUIMessageRender* render) {
  XUIMessage message;
  XUIMessageRender payload;
  XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, 0, e->BlendMode);
  return XuiInvokeRender(XuiGetOuter(e->m_hObj), &message);
}

// A control counts even without children, since its picture hangs off its visual, which the walk
// enters separately.
bool IsContainer(Xui::XuiElement* e) { return e->m_pFirstChild || Xui::XuiControlFromHandle(e->m_hObj); }

}  // namespace

// The delegate and the XM_RENDER case below both lead to OnRender, so either route draws sorted.
std::int32_t ISSortedRenderGroup::OnCreate() {
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISSortedRenderGroup, &ISSortedRenderGroup::OnRender>(this);
  return XuiSetRenderDelegate(m_hObj, &d);
}

// The depth passed in already includes e's own z. A child at z 10 under depth 0 gets key 10 and
// its child at z -4 gets key 6, so the grandchild is drawn later, on top.
void ISSortedRenderGroup::GetSortedElement(Xui::XuiElement* e, XUIMessageRender* render, float depth) {
  if (!e || !IsShown(e)) return;
  // Containers draw nothing themselves in the sorted pass; rendered without
  // alpha they still bring their state (transforms, timelines) up to date.
  if (IsContainer(e) && e != Xui::XuiElementFromHandle(m_hObj)) {
    GLPort::tglPushAlpha(0.0f);
    std::int32_t const status = RenderOne(e, render);
    GLPort::tglPopAlpha();
    // A container that fails to render drops its whole subtree from this frame; the alpha is
    // already popped by then.
    if (status < 0) return;
  }
  // An entry leaves out the element's own opacity: 0.8 above e and an opacity of 0.5 give its
  // children 0.4.
  float const alpha = m_alphaMap[e] * e->Opacity;
  for (Xui::XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) {
    if (!IsShown(c)) continue;
    float const key = depth + c->Position[2];
    m_depthMap[key].push_back(c);
    m_alphaMap[c] = alpha;
    GetSortedElement(c, render, key);
  }
  Xui::XuiControl* control = Xui::XuiControlFromHandle(e->m_hObj);
  Xui::XuiElement* visual = control ? Xui::XuiElementFromHandle(control->m_hVisual) : nullptr;
  if (visual) {
    float const key = depth + visual->Position[2];
    m_alphaMap[visual] = alpha;
    GetSortedElement(visual, render, key);
  }
}

std::int32_t ISSortedRenderGroup::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  Xui::XuiElement* group = Xui::XuiElementFromHandle(m_hObj);
  if (!group || !group->Show || !group->m_bShowState) return XUI_S_OK;
  if (GLPort::tglGetAlpha() * group->Opacity < ttyper<float>::Epsilon) return XUI_S_OK;
  group->UpdateXForm();
  if (!Xui::XuiIsElementVisible(render, m_hObj, group)) return XUI_S_OK;
  // The group's entry is the alpha above it: its own opacity is applied once,
  // when its children's entries are formed.
  m_alphaMap[group] = GLPort::tglGetAlpha();
  GLPort::tglPushMulAlpha(group->Opacity);
  // The walk appends to the lists, so entries left from the last frame would be drawn again.
  m_depthMap.clear();
  GetSortedElement(group, render, 0.0f);
  for (auto level = m_depthMap.rbegin(); level != m_depthMap.rend(); ++level) {
    for (Xui::XuiElement* e : level->second) {
      if (IsContainer(e)) continue;
      // The entry already holds the whole chain of opacities, so it is pushed as it is;
      // multiplying it in would count the group's opacity twice.
      GLPort::tglPushAlpha(m_alphaMap[e]);
      RenderOne(e, render);
      GLPort::tglPopAlpha();
    }
  }
  GLPort::tglPopAlpha();
  return XUI_S_OK;
}

std::int32_t ISSortedRenderGroup::DispatchMessage(ISSortedRenderGroup* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_KEY_DOWN:
    case XM_KEY_UP:
      message->bHandled = 1;
      Xui::XuiHandOutInputKeyMessage(self->m_hObj, message->pvData, message->dwMessage == XM_KEY_DOWN);
      return XUI_S_OK;
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
