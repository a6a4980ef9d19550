#pragma once
#include <cstdint>

#include "Morvanta/Zuli/ZuliTypes.h"

namespace Morvanta {
namespace Zuli {

struct tDisplayLayer;
typedef tDisplayLayer* tDisplayHandle;
const tDisplayHandle kInvalidDisplayHandle = nullptr;

enum tPixelFormat {
  kPixelFormatError = 0,
  kPixelFormatRGB565 = 1,
  kPixelFormatRGB888 = 2,
  kPixelFormatARGB8888 = 3,  // 32-bit little-endian words: bytes blue, green, red, alpha; colour premultiplied
  kPixelFormatYUV420 = 5,    // per row: width luma bytes, then the row's chroma up to the pitch
};

// All screens.
const uint32_t kDisplayAllScreens = 0xFFFFFFFF;

// Display layers: blocks of pixel memory that the device composes over the
// OpenGL picture, in z order (a lower z-order lies nearer the viewer). A
// layer shows what it held at its last SwapBuffers.
class CDisplayKio {
 public:
  CDisplayKio();
  ~CDisplayKio();

  // `buffer` null: the layer owns its memory.
  tDisplayHandle CreateHandle(uint16_t height, uint16_t width, tPixelFormat format, uint8_t* buffer = nullptr);
  tErrorCode DestroyHandle(tDisplayHandle handle, bool destroyBuffer = true);
  tErrorCode Register(tDisplayHandle handle, int16_t x, int16_t y, int zOrder, uint32_t screen = kDisplayAllScreens);
  tErrorCode UnRegister(tDisplayHandle handle, uint32_t screen = kDisplayAllScreens);
  // Level 0..100 multiplies the layer's own alpha when enabled.
  tErrorCode SetAlpha(tDisplayHandle handle, uint8_t level, bool enable);
  tErrorCode SetWindowPosition(tDisplayHandle handle, int16_t x, int16_t y, uint16_t width, uint16_t height,
                               bool visible);
  uint16_t GetWidth(tDisplayHandle handle) const;
  uint16_t GetHeight(tDisplayHandle handle) const;
  uint16_t GetPitch(tDisplayHandle handle) const;
  tPixelFormat GetPixelFormat(tDisplayHandle handle) const;
  uint8_t* GetBuffer(tDisplayHandle handle) const;
  tErrorCode SwapBuffers(tDisplayHandle handle, bool waitVSync = false);
};

}  // namespace Zuli
}  // namespace Morvanta
