/*
 * Ties a layer to a display handle and draws images into the software buffer in the display's byte
 * order. Initialize creates and registers the handle by layer type, and Destroy gives it back. The
 * drawing calls let CanvasBlit plan the area, then walk it with a pixel function that blends or
 * overwrites. The blend reads gColorBlendTable, so InitColorBlendTable must have run before the
 * first translucent pixel is drawn.
 */
#include "Canvas/MV/WbCanvasLayer.h"

#include <cstdio>
#include <new>

#include "Base/WbAssert.h"
#include "Canvas/CanvasBlit.h"
#include "Canvas/ColorBlendTable.h"
#include "Canvas/MV/ClearYV12Buffer.h"

using namespace Morvanta::Zuli;

namespace {

const int kRGBAZOrder = 1;
const int kYUVZOrder = 2;
const uint8_t kLayerAlphaLevel = 100;

// Source R, G, B, A over the display's B, G, R, A, premultiplied:
// d = d x (1 - a) + s x a, alpha k + a, all by table.
inline void DisplayBlend(const unsigned char* s, unsigned char* d, unsigned a) {
  // A fully transparent source leaves the destination as it is, including its alpha.
  if (a == 0) return;
  if (a == 255) {
    d[0] = s[2];
    d[1] = s[1];
    d[2] = s[0];
    d[3] = s[3];
    return;
  }
  // k is at most 255 - a, so none of the sums below can pass 255. Over an opaque destination with
  // a = 128, k is 127, and white over white gives 127 + 128 = 255.
  const unsigned k = gColorBlendTable[d[3]][255 - a];
  d[0] = static_cast<unsigned char>(gColorBlendTable[d[0]][k] + gColorBlendTable[s[2]][a]);
  d[1] = static_cast<unsigned char>(gColorBlendTable[d[1]][k] + gColorBlendTable[s[1]][a]);
  d[2] = static_cast<unsigned char>(gColorBlendTable[d[2]][k] + gColorBlendTable[s[0]][a]);
  d[3] = static_cast<unsigned char>(k + a);
}

inline void DisplayOpaque(const unsigned char* s, unsigned char* d) {
  d[0] = s[2];
  d[1] = s[1];
  d[2] = s[0];
  d[3] = 255;
}

}  // namespace

WbCanvasLayer::~WbCanvasLayer() = default;

// The type given to the constructor picks pixel format and z-order. The OpenGL layer overrides
// this method, so its type has no case here.
void WbCanvasLayer::Initialize(int x, int y, int w, int h) {
  mDisplayKio = new (std::nothrow) CDisplayKio;
  WB_ASSERT(mDisplayKio);
  mPosX = x;
  mPosY = y;
  mWidth = w;
  mHeight = h;
  switch (mLayerType) {
    case eWbCanvasLayerRGBA:
      mDisplayHandle =
          mDisplayKio->CreateHandle(static_cast<uint16_t>(h), static_cast<uint16_t>(w), kPixelFormatARGB8888, nullptr);
      WB_ASSERT(mDisplayHandle != kInvalidDisplayHandle);
      mDisplayKio->Register(mDisplayHandle, static_cast<int16_t>(x), static_cast<int16_t>(y), kRGBAZOrder,
                            kDisplayAllScreens);
      puts("[WbCanvasLayer][Initialize] Register RGBA layer layer.");
      mDisplayKio->SetAlpha(mDisplayHandle, kLayerAlphaLevel, true);
      break;
    case eWbCanvasLayerYUV:
      mDisplayHandle =
          mDisplayKio->CreateHandle(static_cast<uint16_t>(h), static_cast<uint16_t>(w), kPixelFormatYUV420, nullptr);
      WB_ASSERT(mDisplayHandle != kInvalidDisplayHandle);
      puts("[WbCanvasLayer][Initialize] Register YUV layer.");
      mDisplayKio->Register(mDisplayHandle, static_cast<int16_t>(x), static_cast<int16_t>(y), kYUVZOrder,
                            kDisplayAllScreens);
      mDisplayKio->SetAlpha(mDisplayHandle, kLayerAlphaLevel, true);
      // The pitch and size are asked of the display rather than taken from w and h, since the rows
      // are laid out by its pitch. Clearing makes the overlay start black instead of showing
      // whatever its memory held.
      ClearYV12Buffer(mDisplayKio->GetBuffer(mDisplayHandle), mDisplayKio->GetPitch(mDisplayHandle),
                      mDisplayKio->GetWidth(mDisplayHandle), mDisplayKio->GetHeight(mDisplayHandle));
      break;
    default:
      WB_ASSERT(0);
  }
}

void WbCanvasLayer::InitFont() {}

// The handle is unregistered and destroyed while mDisplayKio still exists, as both calls go
// through it. Nulling the pointer makes a second call harmless. The destructor does none of this,
// so Destroy has to be called before the layer is deleted.
void WbCanvasLayer::Destroy() {
  if (mDisplayKio) {
    mDisplayKio->UnRegister(mDisplayHandle, kDisplayAllScreens);
    mDisplayKio->DestroyHandle(mDisplayHandle, true);
  }
  mDisplayHandle = kInvalidDisplayHandle;
  delete mDisplayKio;
  mDisplayKio = nullptr;
}

// The display call takes position, size and visibility together, so the values kept by Initialize
// are sent again. Without a display object just the flag is stored.
void WbCanvasLayer::SetVisible(int visible) {
  mVisible = visible;
  if (mDisplayKio)
    mDisplayKio->SetWindowPosition(mDisplayHandle, static_cast<int16_t>(mPosX), static_cast<int16_t>(mPosY),
                                   static_cast<uint16_t>(mWidth), static_cast<uint16_t>(mHeight), visible != 0);
}

void WbCanvasLayer::Draw_Image_RGBA8888(int x, int y, int w, int h, const unsigned char* data, int imageWidth,
                                        int imageHeight, float alpha, EOrientationStatus orientation) {
  CanvasBlit blit;
  if (!blit.Plan(x, y, 0, 0, w, h, data, imageWidth, imageHeight, 4, mBuffer, mWidth, mHeight, orientation)) return;
  const unsigned opacity = OpacityByte(alpha);
  // At 255 the scaling would return s[3] unchanged, so it is skipped. Otherwise a source alpha of
  // 200 at opacity 128 gives 25600 / 255 = 100.
  if (opacity == 255) {
    blit.Walk([](const unsigned char* s, unsigned char* d) { DisplayBlend(s, d, s[3]); });
  } else {
    blit.Walk([opacity](const unsigned char* s, unsigned char* d) { DisplayBlend(s, d, s[3] * opacity / 255); });
  }
}

void WbCanvasLayer::Draw_Image_RGBA8888(int x, int y, int sourceX, int sourceY, int w, int h, const unsigned char* data,
                                        int imageWidth, int imageHeight, float alpha, EOrientationStatus orientation) {
  CanvasBlit blit;
  if (!blit.Plan(x, y, sourceX, sourceY, w, h, data, imageWidth, imageHeight, 4, mBuffer, mWidth, mHeight, orientation))
    return;
  const unsigned opacity = OpacityByte(alpha);
  // At full opacity an opaque pixel gives (255 x 255 + 1) >> 8 = 254: blended, not copied.
  blit.Walk([opacity](const unsigned char* s, unsigned char* d) { DisplayBlend(s, d, (s[3] * opacity + 1) >> 8); });
}

void WbCanvasLayer::Draw_Image_RGB888(int x, int y, const unsigned char* data, int imageWidth, int imageHeight,
                                      EOrientationStatus orientation) {
  CanvasBlit blit;
  // Three bytes per source pixel and no alpha: DisplayOpaque overwrites the destination and sets
  // its alpha to 255.
  if (blit.Plan(x, y, 0, 0, CanvasBlit::kWholeImage, CanvasBlit::kWholeImage, data, imageWidth, imageHeight, 3, mBuffer,
                mWidth, mHeight, orientation))
    blit.Walk(DisplayOpaque);
}

void WbCanvasLayer::Draw_Image_RGB888(int x, int y, int sourceX, int sourceY, int w, int h, const unsigned char* data,
                                      int imageWidth, int imageHeight, EOrientationStatus orientation) {
  CanvasBlit blit;
  if (blit.Plan(x, y, sourceX, sourceY, w, h, data, imageWidth, imageHeight, 3, mBuffer, mWidth, mHeight, orientation))
    blit.Walk(DisplayOpaque);
}
