/*
 * Draws and hit-tests a texture handed over by SetImage, using the size and texel rules of
 * XuiImage. It loads and frees nothing: the owner of the texture must keep it alive while it is
 * set here, and pass null before releasing it. SizeMode is read when the texture is set, to size
 * the element, and again at each draw and hit test.
 */
#include "Xui/Class/XuiImagePresenter.h"

#include <cmath>

#include "Base/Math/float/tMath.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RHI.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiImage.h"
#include "Xui/Class/XuiPropDefaults.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiDefaultValues.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiPropertyAccessors.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiRender.h"

namespace Xui {

namespace {
constexpr float kOpacityEpsilon = 1e-6f;
}  // namespace

XUIElementPropDef const* XuiImagePresenter::_GetPropDef(unsigned long* count) {
  typedef XuiImagePresenter P;
  static XUIElementPropDef rows[2] = {
      XuiPropRow<P>("BrushFlags", kXUIPropValTypeUint, XuiPropOffset(&P::BrushFlags), XuiDefault_UnsignedZero(), 0,
                    "dialog unsigned brushflag"),
      XuiPropRow<P>("SizeMode", kXUIPropValTypeUint, XuiPropOffset(&P::SizeMode), XuiDefault_UnsignedZero(), 0,
                    "combobox unsigned sizemode"),
  };
  // Sorts the shared table once, on the first call, before a caller can see it.
  static bool const prepared = [] {
    XuiSortPropDefTable(rows, 2);
    return true;
  }();
  (void)prepared;
  if (count) *count = 2;
  return rows;
}

std::int32_t XuiImagePresenter::OnCreate() {
  XuiRenderDelegate delegate =
      XuiRenderDelegate::Bind<XuiImagePresenter, &XuiImagePresenter::OnRender>(this).QuadsOnly().Tracked();
  // The delegate is bound to this instance, and rendering reaches OnRender through it or through
  // XM_RENDER.
  XuiSetRenderDelegate(m_hObj, &delegate);
  unsigned long count = 0;
  XUIElementPropDef const* rows = _GetPropDef(&count);
  return XuiApplyPropDefaults(this, rows, count);
}

// Null clears the picture and leaves the element's size as it was. With a texture, the size is
// worked out at once from the current SizeMode, so a later change of mode does not resize the
// element until the next call.
void XuiImagePresenter::SetImage(XuiTexture* texture) {
  m_pTexture = texture;
  if (!texture) return;
  XuiTextureAlphaMaskEnable(XuiElementFromHandle(m_hObj)->EnableEffects);
  XuiApplyImageSize(m_hObj, texture, SizeMode);
}

std::int32_t XuiImagePresenter::OnRender(XUIMessageRender* render, int& handled) {
  handled = 1;
  XuiElement* e = XuiElementFromHandle(m_hObj);
  // Besides the visibility tests, a missing texture ends the draw; the message still counts as
  // handled.
  if (!e || !e->Show || !e->m_bShowState || std::fabs(e->Opacity) < kOpacityEpsilon || !m_pTexture) return XUI_S_OK;
  e->UpdateXForm();
  if (!XuiIsElementVisible(render, m_hObj, e)) return XUI_S_OK;
  RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
  GLPort::tglPushMulAlpha(e->Opacity);
  XuiDrawTexture(e->Width, e->Height, m_pTexture, SizeMode, BrushFlags);
  // Undoes the push above, so the opacity does not carry over to what is drawn next.
  GLPort::tglPopAlpha();
  return XUI_S_OK;
}

std::int32_t XuiImagePresenter::OnHittest(XUIMessageHittest* hit) {
  XuiElement* e = XuiElementFromHandle(m_hObj);
  if (!hit || !e || !m_pTexture) return XUI_S_OK;
  float const point[2] = {hit->x, hit->y};
  float local[2];
  XuiElement_GetLocalHotPoint(e, point, local);
  if (local[0] < 0 || local[0] > e->Width || local[1] < 0 || local[1] > e->Height) return XUI_S_OK;
  // Without an alpha mask the hit area is the picture, not the box as in XuiImage: a 100x100
  // texture centred (mode 2) in a 200x200 box maps (10, 10) to (-40, -40), which leaves bHit
  // alone.
  XuiHitTextureMask(m_pTexture, local, SizeMode, e->Width, e->Height, m_pTexture->m_bAlphaMask != 0, hit->bHit);
  return XUI_S_OK;
}

std::int32_t XuiImagePresenter::DispatchMessage(XuiImagePresenter* self, XUIMessage* message) {
  switch (message->dwMessage) {
    case XM_RENDER:
      return self->OnRender(static_cast<XUIMessageRender*>(message->pvData), message->bHandled);
    case XM_HITTEST:
      // Marked as handled whether or not the point hits; the answer is in bHit.
      message->bHandled = 1;
      return self->OnHittest(static_cast<XUIMessageHittest*>(message->pvData));
    default:
      return XUI_S_OK;
  }
}

}  // namespace Xui
