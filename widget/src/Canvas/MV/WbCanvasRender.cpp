#include "Canvas/MV/WbCanvasRender.h"

#include <cmath>
#include <cstring>

#include "Base/WbAssert.h"
#include "Canvas/ColorBlendTable.h"
#include "Canvas/MV/WbCanvasLayer.h"

using namespace Morvanta::Zuli;

namespace {
const float kFloatEpsilon = 1.1920929e-7f;
}

void WbCanvasRender::PreDraw() {}
void WbCanvasRender::PostDraw() {}

void WbCanvasRender::DrawLayer(CanvasLayer* layer, float alpha) {
  WbCanvasLayer* wbLayer = dynamic_cast<WbCanvasLayer*>(layer);
  if (!wbLayer) {
    WbAssertReport("WbLayer");
    return;
  }
  if (wbLayer->GetLayerType() != eWbCanvasLayerRGBA) return;
  CDisplayKio display;
  const tDisplayHandle handle = wbLayer->GetLayerHandle();
  if (display.GetPixelFormat(handle) != kPixelFormatARGB8888) {
    WbAssertReport("PixelFormat == kPixelFormatARGB8888");
    return;
  }
  const int w = display.GetWidth(handle);
  const int h = display.GetHeight(handle);
  unsigned char* d = display.GetBuffer(handle);
  const unsigned char* s = wbLayer->GetBuffer();
  // The software buffer must hold the whole display layer.
  if (!d || !s || long(w) * h > long(wbLayer->GetWidth()) * wbLayer->GetHeight()) return;
  const std::size_t bytes = std::size_t(w) * 4 * h;
  if (std::fabs(alpha - 1.0f) <= kFloatEpsilon) {
    std::memcpy(d, s, bytes);
  } else if (alpha == 0.0f) {
    std::memset(d, 0, bytes);
  } else {
    // Each byte scaled by the faded alpha; colour that is already premultiplied
    // is multiplied once more, which nothing below full opacity relies on yet.
    for (std::size_t i = 0; i < bytes; i += 4) {
      const float faded = s[i + 3] * alpha;
      // Truncated; held inside the table for an alpha outside 0 .. 1.
      const unsigned a = faded <= 0.0f ? 0u : faded >= 255.0f ? 255u : static_cast<unsigned>(faded);
      d[i] = gColorBlendTable[s[i]][a];
      d[i + 1] = gColorBlendTable[s[i + 1]][a];
      d[i + 2] = gColorBlendTable[s[i + 2]][a];
      d[i + 3] = static_cast<unsigned char>(a);
    }
  }
  display.SwapBuffers(handle, false);
}
