#pragma once
#include <cstdint>
#include <vector>

#include "Base/Singleton.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Render2D.h"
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
// reference can write by hand. Like an image's, its quad may wait in the
// framework's quad batch.
struct BenchQuad : XuiObjectImplBase<BenchQuad> {
  // The texture every bench quad draws; set before the first frame.
  static inline Xui::XuiTexture* sTexture = nullptr;

  static std::int32_t DispatchMessage(BenchQuad*, XUIMessage*) { return 0; }
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<BenchQuad, &BenchQuad::Render>(this).QuadsOnly();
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

// The texture the bench quads draw: 16 x 16, light grey; null when it does
// not load.
inline Xui::XuiTexture* loadBenchTexture() {
  std::vector<unsigned char> pixels(16 * 16 * 4, 0xC0);
  GLTexture* texture = gxGetTextureManager().LoadTexture(pixels.data(), 16, 16, 32, "bench", nullptr, false);
  return texture ? new Xui::XuiTexture(texture, 0, 0) : nullptr;
}

// The render message sent down the tree from `root`: the framework draws it.
inline void renderXuiTree(_XUIDC* dc, _XUIOBJ* root) {
  XUIMessage m;
  XUIMessageRender payload;
  XuiMessageRender(&m, &payload, dc, 0xFFFFFFFFu, 0);
  XuiInvokeRender(root, &m);
}

// What a reference draws for bench quads: the texture's quads in world
// space, written by hand into one Render2D batch. `quads(put)` calls
// put(x, y, width, height) for each, in drawing order.
template <class Quads>
void drawBenchQuads(Quads&& quads) {
  RHI::SetMatrixIdentity(RHI::eWorld);
  GLPort::tglPushMulAlpha(1.0f);
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();
  batcher.begin(Render2D::kStreamPositions | Render2D::kStreamTexCoords);
  batcher.swapTexture(BenchQuad::sTexture->Texture(), 1, 0.0f);
  quads([&batcher](float x, float y, float width, float height) {
    float const xs[4] = {x, x + width, x + width, x}, ys[4] = {y, y, y + height, y + height};
    float const us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int c = 0; c < 4; ++c) {
      batcher.vertex2(xs[c], ys[c]);
      batcher.tex2(us[c], vs[c]);
    }
  });
  batcher.end();
  GLPort::tglPopAlpha();
}
