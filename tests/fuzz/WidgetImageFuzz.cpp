// The widget's picture loaders over arbitrary bytes; WIDGET_IMAGE_FUZZ_KIND
// picks the format. A decoded record is read whole, so that a buffer smaller
// than its claimed layout shows up under AddressSanitizer.
#include <cstddef>
#include <cstdint>

#include "RenderSystem/ImageLoader.h"
#include "RenderSystem/UDImage.h"

namespace {

// Decodes the input with the one loader WIDGET_IMAGE_FUZZ_KIND selects and, if it succeeds, hands
// the pixels to Touch. The byte count comes from the record's own size and depth fields, so a
// wrong allocation turns into a read out of bounds. Bitmaps go further: the raw pixels are read,
// then converted by depth, read again and flipped.
enum Kind { kUdi, kTga, kBmp };

// Volatile, so the compiler must keep the reads that lead to the store.
volatile unsigned gSink;

void Touch(const unsigned char* bytes, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  gSink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  switch (WIDGET_IMAGE_FUZZ_KIND) {
    case kUdi: {
      UDImage::UserDefineImage image;
      if (image.LoadFromMemory(data, size))
        Touch(image.GetData(), UDImage::PictureDataSize(image.GetWidth(), image.GetHeight(), image.GetPixelFormat(),
                                                        image.GetBitsPerPixel(), image.GetPaletteKind()));
      break;
    }
    case kTga: {
      BMPData image;
      // The cast makes the product std::size_t from the first factor; 3 by 2 pixels at 24 bits
      // give 3 * 2 * 3 = 18 bytes.
      if (LoadTGAFromMemory(data, size, &image) == kImageOk)
        Touch(image.pixels, std::size_t(image.width) * image.height * (image.bitsPerPixel / 8));
      break;
    }
    case kBmp: {
      BMPFile file;
      if (LoadBMPFromMemory(data, size, &file) != kImageOk) break;
      Touch(file.pixels, file.pixelSize);
      BMPData image;
      int converted = 0;
      // A depth without a case leaves converted at 0, so the image is neither read nor flipped.
      switch (file.biBitCount) {
        case 8:
          converted = LoadBMPDataBit8_To_24(&file, &image);
          break;
        case 16:
          converted = LoadBMPDataBit16_To_24(&file, &image);
          break;
        case 24:
          converted = LoadBMPDataBit24(&file, &image);
          break;
        case 32:
          converted = LoadBMPDataBit32(&file, &image);
          break;
      }
      if (converted) {
        Touch(image.pixels, std::size_t(image.width) * image.height * (image.bitsPerPixel / 8));
        FlipBMPData(&image);
      }
      break;
    }
  }
  return 0;
}
