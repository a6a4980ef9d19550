// The image decoders over arbitrary bytes; IMAGE_FUZZ_KIND picks the format.
// A decoded record is read whole, so that a buffer smaller than its claimed
// layout shows up under AddressSanitizer.
#include <cstddef>
#include <cstdint>

#include "Base/Trace.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/UDImage.h"

namespace {

enum Kind { kUdi, kTga, kBmp, kPng, kJpeg };

// A record with a pixel format or palette mode gets its size from UDImage. A plain one is counted
// in whole bytes per pixel, so 4 by 4 at 24 bits gives 4 * 4 * 3 = 48. Width is widened to size_t
// first so the product is not computed in a narrower type.
std::size_t RecordBytes(const BMPData& image) {
  if (image.pixelFormat || image.paletteMode)
    return UDImage::TexelDataSize(image.width, image.height, image.pixelFormat, image.bitsPerPixel, image.paletteMode);
  return std::size_t(image.width) * image.height * (image.bitsPerPixel / 8);
}

// Volatile, so the sums in Touch have a visible use and the reads behind them cannot be dropped.
volatile unsigned gSink;

void Touch(const BMPData& image) {
  unsigned sum = 0;
  const std::size_t bytes = RecordBytes(image);
  for (std::size_t i = 0; i < bytes; ++i) sum += image.pixels[i];
  for (unsigned i = 0; i < image.maskSize; ++i) sum += image.alphaMask[i];
  gSink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The comma expression runs once, on the first input, and silences tracing for the rest of the
  // process.
  static const bool quiet = (setTraceCategory(0), true);
  (void)quiet;
  BMPData image;
  // Starts as a failure, so a kind that matches no case never reaches Touch with an unfilled
  // image.
  int result = -1;
  switch (IMAGE_FUZZ_KIND) {
    case kUdi:
      result = LoadUDIFromMemory(data, size, &image);
      break;
    case kTga:
      result = LoadTGAFromMemory(data, size, &image);
      break;
    case kPng:
      result = LoadPNGFromMemory(data, size, &image);
      break;
    case kJpeg:
      result = LoadJPGFromMemory(data, size, &image);
      break;
    case kBmp: {
      BMPFile file;
      result = LoadBMPFromMemory(data, size, &file);
      if (result == 0) {
        // A second step turns the parsed file into image data and replaces result, so both steps
        // must succeed before Touch. Depths other than 24, 32 and 8 all take the 16-bit converter.
        if (file.biBitCount == 24)
          result = LoadBMPDataBit24(&file, &image);
        else if (file.biBitCount == 32)
          result = LoadBMPDataBit32(&file, &image);
        else if (file.biBitCount == 8)
          result = LoadBMPDataBit8_To_24(&file, &image);
        else
          result = LoadBMPDataBit16_To_24(&file, &image);
      }
      break;
    }
  }
  if (result == 0) Touch(image);
  return 0;
}
