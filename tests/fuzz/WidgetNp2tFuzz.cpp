// The tiled-picture description ("np2t") over arbitrary bytes: the picture it
// assembles is read whole and scaled. Tiles are looked up in a folder that
// does not exist, so every tile stays transparent.
#include <cstddef>
#include <cstdint>

#include "YGUI/YGUIRawImage.h"

namespace {
volatile unsigned gSink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  YGUIRawImage image;
  if (image.IntegrateNp2Description(data, size, "fuzz", "/nonexistent-np2t-folder/")) {
    unsigned sum = 0;
    const std::size_t bytes = std::size_t(image.GetWidth()) * image.GetHeight() * 4;
    for (std::size_t i = 0; i < bytes; i += 4096) sum += image.GetPixels()[i];
    if (const unsigned char* scaled = image.GetRenderBuffer(7, 5, ESCALE_Stretch)) sum += scaled[7 * 5 * 4 - 1];
    gSink = sum;
  }
  image.Release();
  return 0;
}
