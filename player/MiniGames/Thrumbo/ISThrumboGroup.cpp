#include "MiniGames/Thrumbo/ISThrumboGroup.h"

#include <utility>
#include <vector>

#include "IStage/Core/IStageClassTable.h"
#include "MiniGames/Thrumbo/ISThrumboScene.h"
#include "RenderSystem/GLPort.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"

namespace IStage {

namespace {

ISClassRegistration const kClass(ISThrumboGroup::BuiltInClass("ISThrumboGroup", "XuiRadioGroup"));

}  // namespace

std::int32_t ISThrumboGroup::OnCreate() {
  // The robots' drawing only sorts, pushes the group's opacity and renders
  // each robot through the framework, so their quads may be drawn together.
  XuiRenderDelegate const d = XuiRenderDelegate::Bind<ISThrumboGroup, &ISThrumboGroup::OnRender>(this).QuadsOnly();
  return XuiSetRenderDelegate(m_hObj, &d);
}

void ISThrumboGroup::SortChildren(Xui::XuiElement* group) {
  std::size_t n = 0;
  bool same = mSorted;
  for (Xui::XuiElement* c = group->m_pFirstChild; c; c = c->m_pNext, ++n)
    same = same && n < mListed.size() && mListed[n] == c;
  same = same && n == mListed.size();
  // The sort's result depends only on which y's are below which: while the
  // children and the order of their y's stay, so does the drawing order.
  for (std::size_t k = 0; same && k + 1 < n; ++k) {
    float const a = mDrawn[k]->Position[1], b = mDrawn[k + 1]->Position[1];
    same = mTied[k] ? a == b : a < b;
  }
  if (same) return;
  mListed.clear();
  for (Xui::XuiElement* c = group->m_pFirstChild; c; c = c->m_pNext) mListed.push_back(c);
  mDrawn = mListed;
  // Lower robots (larger y) are drawn later, over the higher ones; this
  // exchange sort decides which of two robots at one height is drawn over
  // the other.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i; j < n; ++j)
      if (mDrawn[j]->Position[1] < mDrawn[i]->Position[1]) std::swap(mDrawn[i], mDrawn[j]);
  mTied.assign(n, 0);
  mSorted = true;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    float const a = mDrawn[k]->Position[1], b = mDrawn[k + 1]->Position[1];
    mTied[k] = a == b;
    // A y that is no number leaves the order unsorted: sorted again next time.
    mSorted = mSorted && (a == b || a < b);
  }
}

std::int32_t ISThrumboGroup::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  XUIMessage shown;
  XUIMessageShowState state;
  XuiMessageShowState(&shown, &state, XM_GET_SHOW_STATE, 0);
  if (XuiSendMessage(XuiGetOuter(m_hObj), &shown) < 0 || !state.bShow) return XUI_S_OK;
  Xui::XuiElement* group = Xui::XuiElementFromHandle(m_hObj);
  if (!group) return XUI_S_OK;
  group->UpdateXForm();
  SortChildren(group);
  GLPort::tglPushMulAlpha(group->Opacity);
  std::int32_t status = XUI_S_OK;
  for (Xui::XuiElement* c : mDrawn) {
    XUIMessage message;
    XUIMessageRender payload;
    XuiMessageRender(&message, &payload, render ? render->hDC : nullptr, render ? render->dwColorFactor : 0,
                     c->BlendMode);
    status = Xui::XuiInvokeRenderOfLive(c->m_hObj, &message);
    if (status < 0) break;
  }
  GLPort::tglPopAlpha();
  return status;
}

std::int32_t ISThrumboGroup::OnMouseDown(XUIMessage* message) {
  _XUIOBJ* scene = Xui::XuiFindParent(m_hObj, ISThrumboScene::s_hClass);
  if (!scene) return XUI_S_OK;
  XUIMessage forward;
  XuiMessage(&forward, XM_MOUSE_DOWN);
  forward.pvData = message->pvData;
  forward.cbData = message->cbData;
  XuiSendMessage(XuiGetOuter(scene), &forward);
  return XUI_S_OK;
}

std::int32_t ISThrumboGroup::DispatchMessage(ISThrumboGroup* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_MOUSE_DOWN:
      return self->OnMouseDown(message);
    default:
      return XUI_S_OK;
  }
}

}  // namespace IStage
