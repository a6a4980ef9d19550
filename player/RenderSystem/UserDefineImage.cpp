/*
 * Turns the bytes of a UDI image into owned buffers of texels and mask bits. Loading from a file
 * and loading from memory both empty the object first and then share one parser, which works
 * through the header, the optional mask block and the texels in that order. The parser writes the
 * members only after the last step that can fail, so a half-read image is not visible. The buffers
 * belong to the object until they are taken or cleared.
 */
#include "RenderSystem/UserDefineImage.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "Base/File.h"
#include "RenderSystem/ImageBytes.h"
#include "RenderSystem/UDImage.h"

namespace UDImage {

namespace {

// A header may claim a few unpacked bytes beyond what the layout needs; far
// more than that is no image of ours and must not size an allocation.
const std::size_t kUdiMaxTrailingBytes = 0x10000;

using ImageBytes::ReadU16;
using ImageBytes::ReadU32;

}  // namespace

void UserDefineImage::Clear() {
  delete[] mData;
  mData = nullptr;
  mDataSize = 0;
  delete[] mMask;
  mMask = nullptr;
  mMaskSize = 0;
  mWidth = mHeight = mFormatWord = 0;
  mHeaderWords[0] = mHeaderWords[1] = 0;
}

// Nulling the member is what passes ownership: a later Clear no longer frees the buffer, and a
// second call returns null.
unsigned char* UserDefineImage::TakeData() {
  unsigned char* data = mData;
  mData = nullptr;
  return data;
}

unsigned char* UserDefineImage::TakeMask() {
  unsigned char* mask = mMask;
  mMask = nullptr;
  return mask;
}

bool UserDefineImage::Load(const char* file) {
  Clear();
  if (!file) return false;
  File in;
  if (!in.open(file, "rb")) return false;
  File::FBuffer buffer;
  if (!in.readFile2Buf(&buffer)) return false;
  // A file must be exactly as long as its header says.
  const bool ok = Parse(buffer.data, buffer.size, buffer.size);
  // Parse copies what it keeps, so the file buffer can go whether or not it succeeded.
  File::releaseFileBuf(&buffer);
  return ok;
}

bool UserDefineImage::LoadFromMemory(const void* data, std::size_t size) {
  Clear();
  if (!data) return false;
  return Parse(static_cast<const unsigned char*>(data), size, 0);
}

// `storedLength` 0: the data may be longer than the file it holds.
bool UserDefineImage::Parse(const unsigned char* bytes, std::size_t size, std::size_t storedLength) {
  if (size < kUdiHeaderSize || std::memcmp(bytes, HEADER_TAG, sizeof HEADER_TAG) != 0) return false;
  const unsigned version = ReadU32(bytes + 4);
  const std::size_t unpackedSize = ReadU32(bytes + 8);
  const std::size_t fileSize = ReadU32(bytes + 12);
  const unsigned width = ReadU16(bytes + 16);
  const unsigned height = ReadU16(bytes + 18);
  const unsigned compression = bytes[20];
  const unsigned formatWord = ReadU32(bytes + 24);
  if (storedLength ? fileSize != storedLength : fileSize > size) return false;
  if (fileSize < kUdiHeaderSize) return false;

  // Bits 16 to 23 are ignored. A word of 0x01002003 gives format 3, depth 32 and palette mode 1.
  const unsigned format = formatWord & 0xFF;
  const unsigned bits = (formatWord >> 8) & 0xFF;
  const unsigned paletteMode = formatWord >> 24;
  const std::size_t needed = TexelDataSize(width, height, format, bits, paletteMode);
  if (needed == 0) return false;

  std::size_t dataStart = kUdiHeaderSize;
  std::size_t maskSize = 0;
  if (version == kUdiMaskVersion) {
    if (fileSize < kUdiHeaderSize + kUdiMaskBlockHeaderSize) return false;
    maskSize = ReadU32(bytes + kUdiHeaderSize);
    dataStart = kUdiHeaderSize + kUdiMaskBlockHeaderSize;
    // fileSize is at least dataStart here, so the subtraction cannot wrap and let a huge mask size
    // through.
    if (maskSize > fileSize - dataStart) return false;
    // Hit tests index the mask by texel, so it must cover the whole image.
    if (maskSize != 0 && maskSize < AlphaMaskSize(width, height)) return false;
    dataStart += maskSize;
  }
  if (unpackedSize < dataStart) return false;
  // The header's unpacked size counts the header and mask too: 1024 texel bytes without a mask are
  // declared as 1060.
  const std::size_t unpackedTexels = unpackedSize - dataStart;
  const std::size_t storedTexels = fileSize - dataStart;
  if (unpackedTexels < needed || unpackedTexels > needed + kUdiMaxTrailingBytes) return false;

  unsigned char* data = new (std::nothrow) unsigned char[unpackedTexels];
  if (!data) return false;
  const unsigned char* stored = bytes + dataStart;
  if (compression == kUdiCompressionRaw) {
    if (storedTexels < needed) {
      delete[] data;
      return false;
    }
    // Raw data may stop short of the declared size as long as the layout is covered; the uncovered
    // tail is zeroed.
    const std::size_t copied = storedTexels < unpackedTexels ? storedTexels : unpackedTexels;
    std::memcpy(data, stored, copied);
    std::memset(data + copied, 0, unpackedTexels - copied);
  } else if (compression == kUdiCompressionZlib) {
    uLongf inflated = unpackedTexels;
    // uncompress replaces inflated with the count it wrote, so a stream that ends early is refused
    // as well as a damaged one.
    if (uncompress(data, &inflated, stored, storedTexels) != Z_OK || inflated != unpackedTexels) {
      delete[] data;
      return false;
    }
  } else {
    delete[] data;
    return false;
  }

  unsigned char* mask = nullptr;
  if (maskSize) {
    mask = new (std::nothrow) unsigned char[maskSize];
    if (!mask) {
      delete[] data;
      return false;
    }
    std::memcpy(mask, bytes + kUdiHeaderSize + kUdiMaskBlockHeaderSize, maskSize);
  }
  mWidth = width;
  mHeight = height;
  mFormatWord = formatWord;
  mHeaderWords[0] = ReadU32(bytes + 28);
  mHeaderWords[1] = ReadU32(bytes + 32);
  mData = data;
  // The size the layout needs is reported, not the allocated one, so trailing bytes stay out of
  // sight.
  mDataSize = needed;
  mMask = mask;
  mMaskSize = static_cast<unsigned>(maskSize);
  return true;
}

}  // namespace UDImage
