/*
 * Holds a pixel buffer and draws images into it in software. The RGBA and RGB calls plan a
 * CanvasBlit against the current buffer and size, then walk it with BaseBlend for sources with
 * alpha or BaseOpaque for those without. Initialize must come before drawing, as Plan refuses a
 * null buffer. Destroy must run before deletion, since the destructor does not release the buffer.
 */
#include "Canvas/CanvasLayer.h"

#include <cstring>
#include <new>

#include "Base/WbAssert.h"
#include "Canvas/CanvasBlit.h"

namespace {

// Source order kept: a = 0 leaves the pixel, 255 copies it, else the
// destination's own alpha weighs what shows through.
void BaseBlend(const unsigned char* s, unsigned char* d, unsigned a) {
  if (a == 0) return;
  if (a == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  // k is the weight left for the old pixel. With a = 128 over an opaque pixel k is 127, so 200
  // over 100 gives (25600 + 12700) / 255 = 150. As k is at most 255 - a, neither the colours nor
  // the new alpha can pass 255.
  const unsigned k = (255 - a) * d[3] / 255;
  for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((s[c] * a + d[c] * k) / 255);
  d[3] = static_cast<unsigned char>(k + a);
}

void BaseOpaque(const unsigned char* s, unsigned char* d) {
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
  // The source has no alpha byte; 255 makes later blends count this pixel in full.
  d[3] = 255;
}

}  // namespace

CanvasLayer::~CanvasLayer() = default;

unsigned CanvasLayer::OpacityByte(float alpha) {
  const float scaled = alpha * 255.0f;
  // Written as a negation so that NaN also gives 0; converting it to an integer would be
  // undefined.
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 255.0f ? 255u : static_cast<unsigned>(scaled);
}

void CanvasLayer::Initialize(int x, int y, int w, int h) {
  mPosX = x;
  mPosY = y;
  mWidth = w;
  mHeight = h;
  delete[] mBuffer;
  // A size of zero or less, or a failed allocation, leaves the buffer null while width and height
  // keep the requested values, so test the buffer, not the size. New bytes hold no defined value;
  // Clear sets them before a blend reads them.
  mBuffer = w > 0 && h > 0 ? new (std::nothrow) unsigned char[std::size_t(w) * h * 4] : nullptr;
}

void CanvasLayer::InitFont() {}

void CanvasLayer::Destroy() {
  mWidth = mHeight = 0;
  delete[] mBuffer;
  mBuffer = nullptr;
}

void CanvasLayer::Clear() {
  if (mBuffer) std::memset(mBuffer, 0, std::size_t(mWidth) * mHeight * 4);
}

void CanvasLayer::SetVisible(int visible) { mVisible = visible; }

void CanvasLayer::Draw_Image_RGBA8888(int x, int y, int w, int h, const unsigned char* data, int imageWidth,
                                      int imageHeight, float alpha, EOrientationStatus orientation) {
  CanvasBlit blit;
  if (!blit.Plan(x, y, 0, 0, w, h, data, imageWidth, imageHeight, 4, mBuffer, mWidth, mHeight, orientation)) return;
  const unsigned opacity = OpacityByte(alpha);
  blit.Walk([opacity](const unsigned char* s, unsigned char* d) { BaseBlend(s, d, s[3] * opacity / 255); });
}

void CanvasLayer::Draw_Image_RGBA8888(int x, int y, int sourceX, int sourceY, int w, int h, const unsigned char* data,
                                      int imageWidth, int imageHeight, float alpha, EOrientationStatus orientation) {
  CanvasBlit blit;
  if (!blit.Plan(x, y, sourceX, sourceY, w, h, data, imageWidth, imageHeight, 4, mBuffer, mWidth, mHeight, orientation))
    return;
  const unsigned opacity = OpacityByte(alpha);
  // This scaling differs from the overload above: 255 at full opacity gives 65026 >> 8 = 254, so
  // the pixel is blended, whereas 255 * 255 / 255 stays 255 and is copied.
  blit.Walk([opacity](const unsigned char* s, unsigned char* d) { BaseBlend(s, d, (s[3] * opacity + 1) >> 8); });
}

void CanvasLayer::Draw_Image_RGB888(int x, int y, const unsigned char* data, int imageWidth, int imageHeight,
                                    EOrientationStatus orientation) {
  CanvasBlit blit;
  if (blit.Plan(x, y, 0, 0, CanvasBlit::kWholeImage, CanvasBlit::kWholeImage, data, imageWidth, imageHeight, 3, mBuffer,
                mWidth, mHeight, orientation))
    blit.Walk(BaseOpaque);
}

void CanvasLayer::Draw_Image_RGB888(int x, int y, int sourceX, int sourceY, int w, int h, const unsigned char* data,
                                    int imageWidth, int imageHeight, EOrientationStatus orientation) {
  CanvasBlit blit;
  if (blit.Plan(x, y, sourceX, sourceY, w, h, data, imageWidth, imageHeight, 3, mBuffer, mWidth, mHeight, orientation))
    blit.Walk(BaseOpaque);
}

void CanvasLayer::Draw_Image_RGB565(int, int, const unsigned char*, int, int, EOrientationStatus) {
  WbAssertReport("FALSE");
}

void CanvasLayer::DrawString(int, int, const std::string&, EOrientationStatus) {}

// No caller; it keeps the colour's weight by the pixel's own alpha over the
// rectangle, with the index rule it has always had, and never writes outside.
void CanvasLayer::Draw_Image_WithColor(int x, int y, int w, int h, unsigned char, unsigned char, unsigned char, float,
                                       EOrientationStatus orientation) {
  if (!mBuffer || x + w < 0 || y + h < 0) return;
  if (orientation == eOrientationLandscape ? (x > mHeight || y > mWidth) : (x > mWidth || y > mHeight)) return;
  const long count = long(mWidth) * mHeight;
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      const long px = x + column, py = y + row;
      const long index = orientation == eOrientationLandscape ? px * mWidth + mWidth - py : py * mWidth + px;
      if (index < 0 || index >= count) continue;
      unsigned char* d = mBuffer + index * 4;
      // A channel of 200 at alpha 128 becomes 100, and alpha 255 changes nothing. The alpha byte
      // is kept, so a second call darkens a translucent pixel again.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(d[c] * d[3] / 255);
    }
  }
}
