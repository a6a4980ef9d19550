#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Morvanta/Zuli/CDisplayKio.h"

namespace Morvanta {
namespace Zuli {

// One display layer (behind a tDisplayHandle).
struct tDisplayLayer {
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t pitch = 0;
  tPixelFormat format = kPixelFormatError;
  uint8_t* buffer = nullptr;
  bool ownsBuffer = false;
  std::vector<uint8_t> shown;  // the content at the last SwapBuffers
  bool registered = false;
  int zOrder = 0;
  uint64_t order = 0;  // registration order, for equal z
  int16_t x = 0;
  int16_t y = 0;
  bool visible = true;
  uint8_t alphaLevel = 100;
  bool alphaEnabled = false;
};

}  // namespace Zuli
}  // namespace Morvanta

namespace ZuliHost {

// The screen's display layers, composed over the OpenGL picture.
class DisplayCompositor {
 public:
  static DisplayCompositor& Get();

  Morvanta::Zuli::tDisplayLayer* Create(uint16_t width, uint16_t height, Morvanta::Zuli::tPixelFormat format,
                                        uint8_t* buffer);
  bool Destroy(Morvanta::Zuli::tDisplayLayer* layer, bool destroyBuffer);
  bool Owns(const Morvanta::Zuli::tDisplayLayer* layer) const;
  void Register(Morvanta::Zuli::tDisplayLayer* layer, int16_t x, int16_t y, int zOrder);
  size_t LayerCount() const { return mLayers.size(); }

  // Draws the registered, visible layers over `rgba` (width x height, rows
  // from the top). ARGB layers hold colour premultiplied by alpha.
  void Compose(std::vector<uint8_t>& rgba, int width, int height) const;

 private:
  DisplayCompositor() = default;
  std::vector<Morvanta::Zuli::tDisplayLayer*> mLayers;
  uint64_t mNextOrder = 0;
};

}  // namespace ZuliHost
