#pragma once
#include <cstdint>

#include "RenderSystem/GLPort.h"
#include "RenderSystem/RHI.h"
#include "Xui/Class/XuiElement.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "Xui/Core/XuiRenderDelegate.h"
#include "Xui/XuiElementFunctions.h"
#include "Xui/XuiRender.h"
#include "Xui/XuiTexture.h"

// An element that draws one texture stretched over its box in its own world
// matrix, as image elements do, then its children: a picture whose quad a
// reference can write by hand.
struct BenchQuad : XuiObjectImplBase<BenchQuad> {
  // The texture every bench quad draws; set before the first frame.
  static inline Xui::XuiTexture* sTexture = nullptr;

  static std::int32_t DispatchMessage(BenchQuad*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<BenchQuad, &BenchQuad::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(m_hObj);
    if (e->Show && e->m_bShowState) {
      e->UpdateXForm();
      RHI::SetMatrix(RHI::eWorld, e->m_matFullXForm.data());
      GLPort::tglPushMulAlpha(e->Opacity);
      Xui::XuiDrawTexture(e->Width, e->Height, sTexture, Xui::kXuiSizeStretch, 0);
      GLPort::tglPopAlpha();
    }
    return e->OnRender(render, handled);
  }
};
