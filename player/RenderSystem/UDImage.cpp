/*
 * Converts texels between RGBA bytes and the packed pixel formats, and writes and reads image
 * files built from a header, an optional alpha mask and raw or zlib-packed texels. TexelBytes and
 * TexelDataSize decide which combinations of format, depth and palette are valid, with 0 meaning
 * refused, and SaveUDIFile relies on them before it writes. The two loaders let UserDefineImage
 * parse the data, then hand pixels and mask to a BMPData record: LoadUDIFile copies them,
 * LoadUDIFromMemory takes them over.
 */
#include "RenderSystem/UDImage.h"

#include <zlib.h>

#include <cstring>
#include <new>
#include <vector>

#include "RenderSystem/ImageBytes.h"
#include "RenderSystem/ImageDecoders.h"
#include "RenderSystem/UserDefineImage.h"

namespace UDImage {

const char HEADER_TAG[4] = {'U', 'D', 'I', 0};

const PixelFormatName PreDefinePixelFormatTable[8] = {
    {"A8R8G8B8", "Pixel=32,A=8,R=8,G=8,B=8"}, {"R8G8B8A8", "Pixel=32,R=8,G=8,B=8,A=8"},
    {"R5G5B5A1", "Pixel=16,R=5,G=5,B=5,A=1"}, {"R5G6B5", "Pixel=16,R=5,G=6,B=5,A=0"},
    {"R4G4B4A4", "Pixel=16,R=4,G=4,B=4,A=4"}, {"L8A8", "Pixel=16,L=8,A=8"},
    {"R8G8B8", "Pixel=16,R=8,G=8,B=8"},       {"L8", "Pixel=16,L=8"},
};

namespace {

const unsigned kPaletteEntries16 = 16;
const unsigned kPaletteEntries256 = 256;
// Bytes per texel of formats 1 to 7 (format 0 follows its depth).
const unsigned kFormatTexelBytes[kPixelFormatCount] = {0, 4, 2, 2, 2, 2, 3, 1};

using ImageBytes::PutU16;
using ImageBytes::PutU32;

}  // namespace

// The depth has to agree with the format: format 3 gives 2 bytes at 16 bits and 0 at 32. Only
// format 0 accepts two depths.
unsigned TexelBytes(unsigned format, unsigned bitsPerPixel) {
  if (format == 0) return bitsPerPixel == 24 || bitsPerPixel == 32 ? bitsPerPixel / 8 : 0;
  if (format >= kPixelFormatCount) return 0;
  return bitsPerPixel == kFormatTexelBytes[format] * 8 ? kFormatTexelBytes[format] : 0;
}

// The palette comes first, then the indices, packed without row padding. For 5 x 3 texels in
// format 3, a 16-entry palette takes 32 + 8 = 40 bytes, the odd last index using half a byte, and
// a 256-entry one 512 + 15 = 527.
std::size_t TexelDataSize(unsigned width, unsigned height, unsigned format, unsigned bitsPerPixel,
                          unsigned paletteMode) {
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return 0;
  const unsigned texelBytes = TexelBytes(format, bitsPerPixel);
  if (texelBytes == 0) return 0;
  const std::size_t texels = std::size_t(width) * height;
  switch (paletteMode) {
    case kPaletteNone:
      return texels * texelBytes;
    case kPalette16:
    case kPalette256:
      // Palettes hold texels of formats 1 to 5 only.
      if (format < 1 || format > 5) return 0;
      return paletteMode == kPalette16 ? kPaletteEntries16 * texelBytes + (texels + 1) / 2
                                       : kPaletteEntries256 * texelBytes + texels;
    default:
      return 0;
  }
}

namespace {

// Rounds to the nearest step, while Widen rounds down: 128 in 5 bits is 16, which widens to 131
// and scales back to 16. At the 4 to 6 bits used here a stored value survives unpacking and
// repacking.
unsigned Scale(unsigned value, unsigned bits) { return (value * ((1u << bits) - 1) + 127) / 255; }
unsigned char Widen(unsigned value, unsigned bits) {
  return static_cast<unsigned char>(value * 255 / ((1u << bits) - 1));
}

// Copies in the host's byte order; memcpy is used because a texel need not lie on an even address.
void PutWord(unsigned char* out, unsigned word) {
  const unsigned short w = static_cast<unsigned short>(word);
  std::memcpy(out, &w, 2);
}

unsigned GetWord(const unsigned char* in) {
  unsigned short w;
  std::memcpy(&w, in, 2);
  return w;
}

}  // namespace

// The caller provides room for TexelBytes bytes. Formats 5 and 7 keep red as the single brightness
// value, so grey input is expected there.
void PackTexel(unsigned format, unsigned bitsPerPixel, const unsigned char rgba[4], unsigned char* out) {
  const unsigned r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
  switch (format) {
    case 0:
      if (bitsPerPixel == 32) {
        out[0] = a, out[1] = r, out[2] = g, out[3] = b;
      } else {
        out[0] = r, out[1] = g, out[2] = b;
      }
      break;
    case 1:
      out[0] = r, out[1] = g, out[2] = b, out[3] = a;
      break;
    case 2:
      // One bit is left for alpha, so 128 and above become opaque and the rest transparent.
      PutWord(out, Scale(r, 5) << 11 | Scale(g, 5) << 6 | Scale(b, 5) << 1 | (a >= 128 ? 1 : 0));
      break;
    case 3:
      PutWord(out, Scale(r, 5) << 11 | Scale(g, 6) << 5 | Scale(b, 5));
      break;
    case 4:
      PutWord(out, Scale(r, 4) << 12 | Scale(g, 4) << 8 | Scale(b, 4) << 4 | Scale(a, 4));
      break;
    case 5:
      out[0] = r, out[1] = a;
      break;
    case 6:
      out[0] = r, out[1] = g, out[2] = b;
      break;
    case 7:
      out[0] = r;
      break;
    default:
      break;
  }
}

void UnpackTexel(unsigned format, unsigned bitsPerPixel, const unsigned char* in, unsigned char rgba[4]) {
  // Starting from opaque black gives formats without alpha a value of 255 and an unknown format a
  // defined result.
  rgba[0] = rgba[1] = rgba[2] = 0;
  rgba[3] = 255;
  unsigned w = 0;
  switch (format) {
    case 0:
      if (bitsPerPixel == 32) {
        rgba[3] = in[0], rgba[0] = in[1], rgba[1] = in[2], rgba[2] = in[3];
      } else {
        rgba[0] = in[0], rgba[1] = in[1], rgba[2] = in[2];
      }
      break;
    case 1:
      std::memcpy(rgba, in, 4);
      break;
    case 2:
      w = GetWord(in);
      rgba[0] = Widen(w >> 11 & 0x1F, 5), rgba[1] = Widen(w >> 6 & 0x1F, 5), rgba[2] = Widen(w >> 1 & 0x1F, 5);
      rgba[3] = (w & 1) ? 255 : 0;
      break;
    case 3:
      w = GetWord(in);
      rgba[0] = Widen(w >> 11 & 0x1F, 5), rgba[1] = Widen(w >> 5 & 0x3F, 6), rgba[2] = Widen(w & 0x1F, 5);
      break;
    case 4:
      w = GetWord(in);
      rgba[0] = Widen(w >> 12 & 0xF, 4), rgba[1] = Widen(w >> 8 & 0xF, 4), rgba[2] = Widen(w >> 4 & 0xF, 4);
      rgba[3] = Widen(w & 0xF, 4);
      break;
    case 5:
      rgba[0] = rgba[1] = rgba[2] = in[0], rgba[3] = in[1];
      break;
    case 6:
      rgba[0] = in[0], rgba[1] = in[1], rgba[2] = in[2];
      break;
    case 7:
      rgba[0] = rgba[1] = rgba[2] = in[0];
      break;
    default:
      break;
  }
}

// One bit per pixel, rounded up once for the whole image and not per row: 5 x 3 needs 15 bits, so
// 2 bytes.
std::size_t AlphaMaskSize(unsigned width, unsigned height) { return (std::size_t(width) * height + 7) / 8; }

int SaveUDIFile(const char* file, const BMPData& image, bool compress) {
  const std::size_t texelSize =
      TexelDataSize(image.width, image.height, image.pixelFormat, image.bitsPerPixel, image.paletteMode);
  if (!file || !image.pixels || texelSize == 0) return kImageBadArgument;
  const bool hasMask = image.alphaMask && image.maskSize > 0;
  if (hasMask && image.maskSize < AlphaMaskSize(image.width, image.height)) return kImageBadArgument;
  // The texels start after the header and, if there is a mask, after its block header and bytes.
  // The mask itself is stored unpacked even when the texels are compressed.
  const std::size_t dataStart = kUdiHeaderSize + (hasMask ? kUdiMaskBlockHeaderSize + image.maskSize : 0);

  std::vector<unsigned char> packed;
  const unsigned char* body = image.pixels;
  std::size_t bodySize = texelSize;
  if (compress) {
    // compressBound gives the worst case for the buffer; compress2 then lowers packedSize to the
    // bytes really written, and only those go to the file.
    uLongf packedSize = compressBound(texelSize);
    packed.resize(packedSize);
    if (compress2(packed.data(), &packedSize, image.pixels, texelSize, Z_BEST_COMPRESSION) != Z_OK)
      return kImageNoMemory;
    body = packed.data();
    bodySize = packedSize;
  }

  // Zero filling matters because the header bytes not set below, such as 21 to 23 and 26, are
  // written too.
  std::vector<unsigned char> head(dataStart, 0);
  std::memcpy(head.data(), HEADER_TAG, sizeof HEADER_TAG);
  PutU32(&head[4], hasMask ? kUdiMaskVersion : kUdiPlainVersion);
  // Offset 8 holds the file's total size with unpacked texels, offset 12 the size as stored.
  // Without compression both are equal.
  PutU32(&head[8], static_cast<unsigned>(dataStart + texelSize));
  PutU32(&head[12], static_cast<unsigned>(dataStart + bodySize));
  PutU16(&head[16], image.width);
  PutU16(&head[18], image.height);
  head[20] = compress ? kUdiCompressionZlib : kUdiCompressionRaw;
  head[24] = static_cast<unsigned char>(image.pixelFormat);
  head[25] = static_cast<unsigned char>(image.bitsPerPixel);
  head[27] = static_cast<unsigned char>(image.paletteMode);
  if (hasMask) {
    PutU32(&head[kUdiHeaderSize], image.maskSize);
    std::memcpy(&head[kUdiHeaderSize + kUdiMaskBlockHeaderSize], image.alphaMask, image.maskSize);
  }

  return WriteImageFile(file, head.data(), dataStart, body, bodySize);
}

}  // namespace UDImage

namespace {

const int kUdiFailed = -2;

void FillRecordHeader(const UDImage::UserDefineImage& image, BMPData* out) {
  out->width = image.Width();
  out->height = image.Height();
  out->bitsPerPixel = image.BitsPerPixel();
  out->paletteMode = image.PaletteMode();
  out->pixelFormat = image.PixelFormat();
}

}  // namespace

int LoadUDIFile(const char* file, BMPData* out) {
  if (!out) return kUdiFailed;
  UDImage::UserDefineImage image;
  if (!image.Load(file)) return kUdiFailed;
  unsigned char* pixels = new (std::nothrow) unsigned char[image.DataSize()];
  unsigned char* mask = image.MaskSize() ? new (std::nothrow) unsigned char[image.MaskSize()] : nullptr;
  // A missing mask is an error only when the image has one. Both buffers are obtained before out
  // is cleared, so a failure leaves the old record intact.
  if (!pixels || (image.MaskSize() && !mask)) {
    delete[] pixels;
    delete[] mask;
    return kUdiFailed;
  }
  std::memcpy(pixels, image.Data(), image.DataSize());
  if (mask) std::memcpy(mask, image.Mask(), image.MaskSize());
  out->Clear();
  FillRecordHeader(image, out);
  out->pixels = pixels;
  out->alphaMask = mask;
  out->maskSize = image.MaskSize();
  return 0;
}

int LoadUDIFromMemory(const void* data, std::size_t size, BMPData* out) {
  if (!out || !data) return kUdiFailed;
  UDImage::UserDefineImage image;
  if (!image.LoadFromMemory(data, size)) return kUdiFailed;
  out->Clear();
  FillRecordHeader(image, out);
  // Sizes and header fields are read before the Take calls move the buffers out of image, which is
  // destroyed on return.
  out->maskSize = image.MaskSize();
  out->pixels = image.TakeData();
  out->alphaMask = image.TakeMask();
  return 0;
}
