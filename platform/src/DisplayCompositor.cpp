/*
 * Keeps the list of display layers and blends the visible ones into an RGBA picture. Create
 * allocates a layer and Destroy frees it; a layer takes part only after Register has given it a
 * position and z-order. Compose reads the `shown` bytes and not `buffer`, so drawing into the
 * buffer has no effect on the picture until the bytes reach `shown`.
 */
#include "ZuliHost/DisplayCompositor.h"

#include <algorithm>
#include <cstring>

namespace ZuliHost {

using namespace Morvanta::Zuli;

namespace {

// Luma row, then chroma: blue difference in the first half of the rest of
// the row, red difference in the second half, one pair per two pixels.
void YuvToRgb(const tDisplayLayer& l, int x, int y, uint8_t out[3]) {
  const uint8_t* row = l.shown.data() + static_cast<size_t>(y) * l.pitch;
  const int luma = row[x];
  // For width 320, Create picks a pitch of 1024, leaving 704 bytes: 352 for each chroma half. Blue
  // difference then starts at byte 320 and red difference at 672.
  const int chromaWidth = (l.pitch - l.width) / 2;
  // 128 is neutral chroma, so a row without room for chroma comes out grey.
  int u = 128, v = 128;
  if (chromaWidth > 0) {
    const int cx = std::min(x / 2, chromaWidth - 1);
    u = row[l.width + cx];
    v = row[l.width + chromaWidth + cx];
  }
  // Video-range YUV in fixed point scaled by 256, where adding 128 rounds before the shift. With
  // neutral chroma, luma 16 gives 0 and luma 235 gives (298 * 219 + 128) >> 8 = 255. Values beyond
  // that range are clamped.
  const int c = luma - 16, d = u - 128, e = v - 128;
  auto clamp = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
  out[0] = clamp((298 * c + 409 * e + 128) >> 8);
  out[1] = clamp((298 * c - 100 * d - 208 * e + 128) >> 8);
  out[2] = clamp((298 * c + 516 * d + 128) >> 8);
}

}  // namespace

DisplayCompositor& DisplayCompositor::Get() {
  static DisplayCompositor compositor;
  return compositor;
}

// Returns nullptr for an empty size, an unknown format or a row too long to describe. A buffer
// passed in stays the caller's and is only pointed to; otherwise a zeroed one is allocated and
// owned by the layer.
tDisplayLayer* DisplayCompositor::Create(uint16_t width, uint16_t height, tPixelFormat format, uint8_t* buffer) {
  if (width == 0 || height == 0) return nullptr;
  uint32_t pitch = 0;
  switch (format) {
    case kPixelFormatARGB8888:
      pitch = width * 4u;
      break;
    case kPixelFormatRGB888:
      pitch = width * 3u;
      break;
    case kPixelFormatRGB565:
      pitch = width * 2u;
      break;
    case kPixelFormatYUV420:
      // Room for the luma and the chroma of a row, rounded up to a power of two.
      pitch = 1;
      while (pitch < width * 2u) pitch <<= 1;
      break;
    default:
      return nullptr;
  }
  // The layer stores its pitch in 16 bits. An ARGB width of 16383 gives 65532 and fits; 16384
  // gives 65536 and is refused.
  if (pitch > 0xFFFF) return nullptr;
  auto* layer = new tDisplayLayer;
  layer->width = width;
  layer->height = height;
  layer->pitch = static_cast<uint16_t>(pitch);
  layer->format = format;
  layer->shown.assign(static_cast<size_t>(pitch) * height, 0);
  if (buffer) {
    layer->buffer = buffer;
  } else {
    layer->buffer = new uint8_t[static_cast<size_t>(pitch) * height]();
    layer->ownsBuffer = true;
  }
  mLayers.push_back(layer);
  return layer;
}

bool DisplayCompositor::Owns(const tDisplayLayer* layer) const {
  return layer && std::find(mLayers.begin(), mLayers.end(), layer) != mLayers.end();
}

// The pointer is looked up before it is used, so an unknown or already destroyed layer just
// returns false. With destroyBuffer false, an owned buffer outlives the layer and its pointer must
// have been taken beforehand.
bool DisplayCompositor::Destroy(tDisplayLayer* layer, bool destroyBuffer) {
  auto it = std::find(mLayers.begin(), mLayers.end(), layer);
  if (it == mLayers.end()) return false;
  mLayers.erase(it);
  if (layer->ownsBuffer && destroyBuffer) delete[] layer->buffer;
  delete layer;
  return true;
}

void DisplayCompositor::Register(tDisplayLayer* layer, int16_t x, int16_t y, int zOrder) {
  layer->registered = true;
  layer->x = x;
  layer->y = y;
  layer->zOrder = zOrder;
  // A growing number settles ties in z-order: registering a layer again puts it in front of others
  // with the same z-order.
  layer->order = mNextOrder++;
}

// `rgba` must already hold width * height * 4 bytes. It is not cleared, so layers blend over what
// it contains. Layers in other formats than the two tested below are left out.
void DisplayCompositor::Compose(std::vector<uint8_t>& rgba, int width, int height) const {
  std::vector<const tDisplayLayer*> shown;
  for (const tDisplayLayer* l : mLayers)
    if (l->registered && l->visible && (l->format == kPixelFormatARGB8888 || l->format == kPixelFormatYUV420))
      shown.push_back(l);
  // Far layers first: higher z-order, then the older of equal ones.
  std::sort(shown.begin(), shown.end(), [](const tDisplayLayer* a, const tDisplayLayer* b) {
    // Drawing order is far to near, so z-order 5 is painted before z-order 1, which ends up on
    // top.
    return a->zOrder != b->zOrder ? a->zOrder > b->zOrder : a->order < b->order;
  });
  for (const tDisplayLayer* l : shown) {
    const int level = l->alphaEnabled ? l->alphaLevel : 100;
    for (int ly = 0; ly < l->height; ++ly) {
      const int sy = l->y + ly;
      // Layer positions may be negative or reach past the picture, so each row and pixel outside
      // it is skipped.
      if (sy < 0 || sy >= height) continue;
      for (int lx = 0; lx < l->width; ++lx) {
        const int sx = l->x + lx;
        if (sx < 0 || sx >= width) continue;
        uint8_t* d = &rgba[(static_cast<size_t>(sy) * width + sx) * 4];
        if (l->format == kPixelFormatARGB8888) {
          // Colour already multiplied by its alpha: out = src + dst x (255 - a) / 255,
          // the layer level scaling colour and alpha alike.
          const uint8_t* p = &l->shown[static_cast<size_t>(ly) * l->pitch + static_cast<size_t>(lx) * 4];
          const int alpha = p[3] * level / 100;
          // Pixels lie in memory as blue, green, red, alpha, while the output wants red first.
          const int src[3] = {p[2] * level / 100, p[1] * level / 100, p[0] * level / 100};
          // Zero alpha alone is no reason to skip: a premultiplied colour with no alpha still adds
          // its light. The sum can then pass 255, hence the min below.
          if (alpha == 0 && (src[0] | src[1] | src[2]) == 0) continue;
          for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, src[c] + d[c] * (255 - alpha) / 255));
        } else {
          uint8_t rgb[3];
          YuvToRgb(*l, lx, ly, rgb);
          // Video has no alpha per pixel, so the level alone decides. Level 50 gives 127, and 200
          // over 100 becomes (200 * 127 + 100 * 128) / 255 = 149.
          const int alpha = 255 * level / 100;
          if (alpha == 0) continue;
          for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((rgb[c] * alpha + d[c] * (255 - alpha)) / 255);
        }
        d[3] = 255;
      }
    }
  }
}

}  // namespace ZuliHost
