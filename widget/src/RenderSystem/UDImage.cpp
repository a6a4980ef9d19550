#include "RenderSystem/UDImage.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "Base/File.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/ImageBytes.h"

namespace UDImage {

const PixelFormatName PreDefinePixelFormatTable[6] = {
    {"A8R8G8B8", "Pixel=32,A=8,R=8,G=8,B=8"}, {"R8G8B8A8", "Pixel=32,R=8,G=8,B=8,A=8"},
    {"R5G5B5A1", "Pixel=16,R=5,G=5,B=5,A=1"}, {"R5G6B5", "Pixel=16,R=5,G=6,B=5,A=0"},
    {"R4G4B4A4", "Pixel=16,R=4,G=4,B=4,A=4"}, {"L8A8", "Pixel=16,L=8,A=8"},
};

namespace {

const unsigned char kUdiTag[4] = {'U', 'D', 'I', 0};
// An unpacked size may run a little beyond what the picture needs; far more
// than that is no picture of ours and must not size an allocation.
const std::size_t kUdiMaxTrailingBytes = 0x10000;

using ImageBytes::ReadU16;
using ImageBytes::ReadU32;

// Bits of a pixel (or palette entry) each format is stored with; format 0 by its depth.
bool DepthFits(unsigned format, unsigned bits) {
  switch (format) {
    case 0:
      return bits == 24 || bits == 32;
    case 1:
      return bits == 32;
    default:
      return format < kPixelFormatCount && bits == 16;
  }
}

}  // namespace

std::size_t PictureDataSize(unsigned width, unsigned height, unsigned format, unsigned bits, unsigned paletteKind) {
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return 0;
  if (!DepthFits(format, bits)) return 0;
  const std::size_t pixels = std::size_t(width) * height;
  const std::size_t entryBytes = bits / 8;
  switch (paletteKind) {
    case kPaletteNone:
      return pixels * entryBytes;
    // Only formats 1 to 4 have paletted conversions and uploads.
    case kPalette16:
      return format >= 1 && format <= 4 ? entryBytes * 16 + (pixels + 1) / 2 : 0;
    case kPalette256:
      return format >= 1 && format <= 4 ? entryBytes * 256 + pixels : 0;
    default:
      return 0;
  }
}

void UserDefineImage::Clear() {
  delete[] mData;
  mData = nullptr;
  mDataSize = 0;
}

bool UserDefineImage::Load(const char* file) {
  if (!file) return false;
  File in;
  if (!in.open(file, "rb")) return false;
  if (in.getFileSize() < 4) return false;
  File::FBuffer buffer;
  if (!in.readFile2Buf(&buffer)) return false;
  const bool ok = LoadFromMemory(buffer.data, buffer.size);
  File::releaseFileBuf(&buffer);
  return ok;
}

bool UserDefineImage::LoadFromMemory(const unsigned char* bytes, std::size_t size) {
  Clear();
  if (!bytes || size < kUdiHeaderSize || std::memcmp(bytes, kUdiTag, sizeof kUdiTag) != 0) return false;
  const std::size_t unpackedSize = ReadU32(bytes + 8);
  // The header's file size must be the length of what was read.
  if (ReadU32(bytes + 12) != size) return false;
  const unsigned width = ReadU16(bytes + 16);
  const unsigned height = ReadU16(bytes + 18);
  const unsigned compression = bytes[20];
  const unsigned format = bytes[24];
  const unsigned bits = bytes[25];
  const unsigned paletteKind = bytes[27];
  const std::size_t needed = PictureDataSize(width, height, format, bits, paletteKind);
  if (needed == 0 || unpackedSize < kUdiHeaderSize) return false;
  const std::size_t dataSize = unpackedSize - kUdiHeaderSize;
  if (dataSize < needed || dataSize > needed + kUdiMaxTrailingBytes) return false;
  const unsigned char* stored = bytes + kUdiHeaderSize;
  const std::size_t storedSize = size - kUdiHeaderSize;

  unsigned char* data = new (std::nothrow) unsigned char[dataSize];
  if (!data) return false;
  if (compression == kUdiCompressionRaw) {
    // The stored bytes must cover the picture; any part of the unpacked size
    // the file does not hold is zero.
    if (storedSize < needed) {
      delete[] data;
      return false;
    }
    const std::size_t copied = storedSize < dataSize ? storedSize : dataSize;
    std::memcpy(data, stored, copied);
    std::memset(data + copied, 0, dataSize - copied);
  } else if (compression == kUdiCompressionZlib) {
    uLongf inflated = dataSize;
    if (uncompress(data, &inflated, stored, storedSize) != Z_OK || inflated != dataSize) {
      delete[] data;
      return false;
    }
  } else {
    delete[] data;
    return false;
  }
  mWidth = static_cast<uint16_t>(width);
  mHeight = static_cast<uint16_t>(height);
  mPixelFormat = static_cast<uint8_t>(format);
  mBitsPerPixel = static_cast<uint8_t>(bits);
  mReserved = bytes[26];
  mPaletteKind = static_cast<uint8_t>(paletteKind);
  mHeaderWords[0] = ReadU32(bytes + 28);
  mHeaderWords[1] = ReadU32(bytes + 32);
  mData = data;
  mDataSize = dataSize;
  return true;
}

}  // namespace UDImage
