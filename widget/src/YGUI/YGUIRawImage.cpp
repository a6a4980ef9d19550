/*
 * Loads pictures into RGBA8888 pixels and makes copies of them at the size a control is drawn.
 * LoadImage tries single files first and then a tile description, whose tiles are loaded the same
 * way one level deeper and copied into one picture. SetImage instead adopts the caller's pixels,
 * which may be RGB888. The object owns both mPixels and mRenderBuffer; the pointer from
 * GetRenderBuffer is overwritten by the next request and ends with a reload or Release.
 */
#include "YGUI/YGUIRawImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "Base/File.h"
#include "RenderSystem/BMPData.h"
#include "RenderSystem/ImageBytes.h"
#include "RenderSystem/ImageData.h"
#include "RenderSystem/UDImage.h"

namespace {

const int32_t kNp2tMagic = 0x4E503254;  // the bytes "T2PN"
// Magic, width, height and tile count, four bytes each. In a tile record only the first eight
// bytes, x and y, are read.
const std::size_t kNp2tHeaderSize = 16;
const std::size_t kNp2tTileRecordSize = 16;
// A 4096 x 4096 picture of 256 x 256 tiles; more is no description of ours.
const unsigned kNp2tMaxTiles = 256;
// Tiles are plain pictures; a tile that is itself tiled is assembled, one
// level deeper at most, so that no chain of descriptions recurses for long.
const int kMaxTileDepth = 2;

using ImageBytes::ReadU16;
using ImageBytes::ReadU32;

int32_t ReadI32(const unsigned char* p) { return static_cast<int32_t>(ReadU32(p)); }

// Cuts at the first dot, so "a.b.tga" gives "a"; a name without a dot stays whole.
std::string BaseName(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

YGUIRawImage::~YGUIRawImage() { Release(); }

void YGUIRawImage::Release() {
  delete[] mPixels;
  mPixels = nullptr;
  delete[] mRenderBuffer;
  mRenderBuffer = nullptr;
  mRenderBufferSize = 0;
  mWidth = mHeight = 0;
}

// Grows the buffer but never shrinks it. The old contents are not carried over, and a failed
// allocation leaves null with size 0.
bool YGUIRawImage::ReserveRenderBuffer(std::size_t bytes) {
  if (mRenderBuffer && mRenderBufferSize >= bytes) return true;
  delete[] mRenderBuffer;
  mRenderBuffer = new (std::nothrow) unsigned char[bytes];
  mRenderBufferSize = mRenderBuffer ? bytes : 0;
  return mRenderBuffer != nullptr;
}

void YGUIRawImage::SetImage(unsigned char* pixels, int w, int h, EYGUIIAMGETYPE type) {
  mType = type;
  // The old pixels are freed at once, so the caller must not pass the array already held here.
  delete[] mPixels;
  mPixels = pixels;
  // Only the pixel count matters: going from 4 x 6 to 6 x 4 keeps the 96-byte buffer. Four bytes
  // per pixel are reserved for RGB888 too.
  if (std::size_t(w) * h != std::size_t(mWidth) * mHeight) {
    delete[] mRenderBuffer;
    mRenderBuffer = nullptr;
    mRenderBufferSize = 0;
    if (w > 0 && h > 0) ReserveRenderBuffer(std::size_t(w) * h * 4);
  }
  mWidth = w;
  mHeight = h;
}

void YGUIRawImage::LoadImage(const std::string& name, const std::string& folder) { LoadImageAtDepth(name, folder, 0); }

void YGUIRawImage::LoadImageAtDepth(const std::string& name, const std::string& folder, int depth) {
  // Emptied first, so a name that cannot be loaded leaves no picture instead of the previous one.
  Release();
  const std::string base = BaseName(name);
  for (const char* extension : {".udi", ".tga", ".bmp"})
    if (LoadTexture(folder + base + extension)) return;
  // The requested picture is depth 0 and its tiles depth 1, which may be tiled themselves; at
  // depth 2 only single files are tried.
  if (depth < kMaxTileDepth) IntegrateFromFolder(name, folder, depth);
}

int YGUIRawImage::LoadTexture(const std::string& path) {
  ImageData image;
  if (!image.Load(path.c_str())) return 0;
  const std::size_t bytes = std::size_t(image.mWidth) * image.mHeight * 4;
  // Zero-filled, so pixels that no conversion writes are transparent black. It is allocated before
  // the old array is freed, so a failure here keeps the current picture.
  unsigned char* pixels = new (std::nothrow) unsigned char[bytes]();
  if (!pixels) return 0;
  delete[] mPixels;
  mPixels = pixels;
  mWidth = static_cast<int>(image.mWidth);
  mHeight = static_cast<int>(image.mHeight);
  delete[] mRenderBuffer;
  mRenderBuffer = nullptr;
  mRenderBufferSize = 0;
  ReserveRenderBuffer(bytes);

  const std::size_t count = std::size_t(mWidth) * mHeight;
  if (image.mPixelFormat != 0) {
    if (image.mPaletteKind != UDImage::kPaletteNone)
      LoadPixelDataWithPalette(image);
    else
      LoadPixelDataNoPalette(image);
  } else if (image.mBitsPerPixel == 24) {
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(mPixels + i * 4, image.mPixels + i * 3, 3);
      mPixels[i * 4 + 3] = 255;
    }
  } else if (image.mBitsPerPixel == 32) {
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char* argb = image.mPixels + i * 4;
      unsigned char* rgba = mPixels + i * 4;
      // Alpha comes first in the source: FF 10 20 30 becomes 10 20 30 FF.
      rgba[0] = argb[1];
      rgba[1] = argb[2];
      rgba[2] = argb[3];
      rgba[3] = argb[0];
    }
  }
  // Other depths have no conversion: the picture stays transparent black.
  return 1;
}

void YGUIRawImage::LoadPixelDataNoPalette(ImageData& image) {
  if (!mPixels || !image.mPixels) return;
  const int w = static_cast<int>(image.mWidth), h = static_cast<int>(image.mHeight);
  // The converters write w x h pixels into mPixels, so the sizes must match what was allocated.
  if (w != mWidth || h != mHeight) return;
  switch (image.mPixelFormat) {
    case 1:
      std::memcpy(mPixels, image.mPixels, std::size_t(w) * h * 4);
      break;
    case 2:
      RGB5551toRGBA8888(mPixels, image.mPixels, w, h);
      break;
    case 3:
      RGB565toRGBA8888(mPixels, image.mPixels, w, h);
      break;
    case 4:
      RGBA4444toRGBA8888(mPixels, image.mPixels, w, h);
      break;
    default:
      break;  // L8A8 and unknown formats have no conversion
  }
}

void YGUIRawImage::LoadPixelDataWithPalette(ImageData& image) {
  if (!mPixels || !image.mPixels) return;
  const unsigned w = image.mWidth, h = image.mHeight;
  if (int(w) != mWidth || int(h) != mHeight) return;
  const unsigned format = image.mPixelFormat;
  const unsigned entries = image.mPaletteKind == UDImage::kPalette16 ? 16 : 256;
  // The loader has checked that palette and indices are all there.
  if (UDImage::PictureDataSize(w, h, format, image.mBitsPerPixel, image.mPaletteKind) == 0) return;
  const unsigned entryBytes = image.mBitsPerPixel / 8;
  const unsigned char* palette = image.mPixels;
  // The palette comes first and the indices follow it: 16 entries of 16 bits put the first index
  // at byte 32.
  const unsigned char* indices = palette + entries * entryBytes;
  const std::size_t count = std::size_t(w) * h;
  auto index = [&](std::size_t i) -> unsigned {
    if (entries == 256) return indices[i];
    // Two pixels share a byte, high half first: 0x3A gives 3, then 10. Counting runs over the
    // whole picture without row padding, so in a picture 3 wide the second row starts in the low
    // half of byte 1.
    const unsigned char b = indices[i / 2];
    return i % 2 == 0 ? b >> 4 : b & 0x0F;
  };
  if (format == 1) {
    for (std::size_t i = 0; i < count; ++i) std::memcpy(mPixels + i * 4, palette + index(i) * 4, 4);
    return;
  }
  // Two-byte palettes are first expanded to one word per pixel, so the unpaletted converters can
  // be reused. If this allocation fails, the picture stays transparent black.
  unsigned char* words = new (std::nothrow) unsigned char[count * 2];
  if (!words) return;
  for (std::size_t i = 0; i < count; ++i) std::memcpy(words + i * 2, palette + index(i) * 2, 2);
  switch (format) {
    case 2:
      RGB5551toRGBA8888(mPixels, words, int(w), int(h));
      break;
    case 3:
      RGB565toRGBA8888(mPixels, words, int(w), int(h));
      break;
    case 4:
      RGBA4444toRGBA8888(mPixels, words, int(w), int(h));
      break;
    default:
      break;
  }
  delete[] words;
}

void YGUIRawImage::RGB5551toRGBA8888(unsigned char* out, const unsigned char* in, int width, int height) {
  for (long i = 0; i < long(width) * height; ++i, in += 2, out += 4) {
    const unsigned v = ReadU16(in);
    // Five-bit channels move to the top of their byte with the low bits left zero, so full red is
    // 248, not 255. 0xF801 becomes 248, 0, 0, 255.
    out[0] = (v >> 8) & 0xF8;
    out[1] = (v >> 3) & 0xF8;
    out[2] = (v << 2) & 0xF8;
    out[3] = v & 1 ? 255 : 0;
  }
}

void YGUIRawImage::RGB565toRGBA8888(unsigned char* out, const unsigned char* in, int width, int height) {
  for (long i = 0; i < long(width) * height; ++i, in += 2, out += 4) {
    const unsigned v = ReadU16(in);
    out[0] = (v >> 8) & 0xF8;
    // Green has six bits here, hence the wider mask: 0x07E0 becomes 0, 252, 0, 255.
    out[1] = (v >> 3) & 0xFC;
    out[2] = (v << 3) & 0xFF;
    out[3] = 255;
  }
}

void YGUIRawImage::RGBA4444toRGBA8888(unsigned char* out, const unsigned char* in, int width, int height) {
  for (long i = 0; i < long(width) * height; ++i, in += 2, out += 4) {
    const unsigned v = ReadU16(in);
    // Each four-bit channel becomes the high half of its byte: 0x1234 gives 0x10, 0x20, 0x30,
    // 0x40. Full alpha therefore ends at 240.
    out[0] = static_cast<unsigned char>((v >> 12) << 4);
    out[1] = (v >> 4) & 0xF0;
    out[2] = v & 0xF0;
    out[3] = (v << 4) & 0xFF;
  }
}

int YGUIRawImage::IntegrateNp2Texture(const std::string& name, const std::string& folder) {
  return IntegrateFromFolder(name, folder, 0);
}

int YGUIRawImage::IntegrateFromFolder(const std::string& name, const std::string& folder, int depth) {
  const std::string base = BaseName(name);
  File description;
  // For the base "Foo" this is "NP2T_Foo/Foo.np2t" under the folder.
  const std::string path = folder + "NP2T_" + base + "/" + base + ".np2t";
  if (!description.open(path.c_str(), "rb")) return 0;
  File::FBuffer buffer;
  if (!description.readFile2Buf(&buffer)) return 0;
  const int result = IntegrateAtDepth(buffer.data, buffer.size, base, folder, depth);
  // Released only after assembly, which reads the tile records straight from this buffer.
  File::releaseFileBuf(&buffer);
  return result;
}

int YGUIRawImage::IntegrateNp2Description(const unsigned char* bytes, std::size_t size, const std::string& base,
                                          const std::string& folder) {
  return IntegrateAtDepth(bytes, size, base, folder, 0);
}

int YGUIRawImage::IntegrateAtDepth(const unsigned char* bytes, std::size_t size, const std::string& base,
                                   const std::string& folder, int depth) {
  if (!bytes || size < kNp2tHeaderSize || ReadI32(bytes) != kNp2tMagic) return 0;
  const int32_t width = ReadI32(bytes + 4);
  const int32_t height = ReadI32(bytes + 8);
  const int32_t count = ReadI32(bytes + 12);
  // Sizes and the tile count must describe a picture the file really lists.
  if (width <= 0 || height <= 0 || width > int32_t(kMaxImageSide) || height > int32_t(kMaxImageSide)) return 0;
  // Dividing the bytes left avoids an overflow from multiplying the count: 48 bytes hold at most
  // (48 - 16) / 16 = 2 tiles. The size check above keeps the subtraction from wrapping.
  if (count < 0 || unsigned(count) > kNp2tMaxTiles || (size - kNp2tHeaderSize) / kNp2tTileRecordSize < unsigned(count))
    return 0;
  const std::size_t bytesTotal = std::size_t(width) * height * 4;
  unsigned char* pixels = new (std::nothrow) unsigned char[bytesTotal]();
  if (!pixels) return 0;
  // Happens only after the checks and the allocation, so a refused description leaves the current
  // picture in place.
  Release();
  mPixels = pixels;
  mWidth = width;
  mHeight = height;
  ReserveRenderBuffer(bytesTotal);

  const std::string directory = "NP2T_" + base;
  const std::string stem = directory + "/" + base + "_Tile";
  for (int32_t i = 0; i < count; ++i) {
    const unsigned char* record = bytes + kNp2tHeaderSize + std::size_t(i) * kNp2tTileRecordSize;
    const int32_t x = ReadI32(record);
    const int32_t y = ReadI32(record + 4);
    char tileName[kTileNameSize];
    // Tile 3 of "Foo" is "NP2T_Foo/Foo_Tile03"; the folder and extension are added while loading.
    const int length = std::snprintf(tileName, sizeof tileName, "%s%02d", stem.c_str(), int(i));
    // A name that does not fit, or a tile outside the picture, leaves its area transparent.
    if (length < 0 || std::size_t(length) >= sizeof tileName) continue;
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    YGUIRawImage tile;
    tile.LoadImageAtDepth(tileName, folder, depth + 1);
    if (!tile.mPixels || tile.mType != EYIT_RGBA8888) {
      tile.Release();
      continue;
    }
    // Tiles are clipped at the right and bottom edges: in a picture 300 wide, a 256-wide tile at x
    // = 256 gives 44 columns.
    const int columns = std::min(tile.mWidth, width - x);
    const int rows = std::min(tile.mHeight, height - y);
    // Rows are copied with their alpha and not blended, so where tiles overlap the later one
    // stays.
    for (int r = 0; r < rows; ++r)
      std::memcpy(mPixels + (std::size_t(y + r) * width + x) * 4, tile.mPixels + std::size_t(r) * tile.mWidth * 4,
                  std::size_t(columns) * 4);
    tile.Release();
  }
  return 1;
}

unsigned char* YGUIRawImage::GetRenderBuffer(int w, int h, ESCALETYPE scale) {
  if (!mPixels || w < 1 || h < 1) return nullptr;
  const int b = mType == EYIT_RGB888 ? 3 : 4;
  if (w == mWidth && h == mHeight) {
    if (!ReserveRenderBuffer(std::size_t(w) * h * 4)) return nullptr;
    std::memcpy(mRenderBuffer, mPixels, std::size_t(w) * h * b);
    return mRenderBuffer;
  }
  // The buffer grows whenever the request needs more than it holds.
  if (!ReserveRenderBuffer(std::size_t(w) * h * 4)) return nullptr;
  // Only stretching can change the size; other scale types get null unless the size already
  // matches above.
  if (scale != ESCALE_Stretch) return nullptr;
  // Ratios are 20.12 fixed point, and the step is their inverse. Stretching 100 pixels to 200
  // gives rx = 8192 and sx = 2048, half a source pixel per output pixel.
  const int64_t rx = (int64_t(w) * 4096) / mWidth;
  const int64_t ry = (int64_t(h) * 4096) / mHeight;
  // Shrinking by more than 4096 times rounds the ratio to 0, which would divide by zero below.
  if (rx <= 0 || ry <= 0) return nullptr;
  const int64_t sx = (int64_t(1) << 24) / rx;
  const int64_t sy = (int64_t(1) << 24) / ry;
  auto source = [](int i, int64_t step, int limit) {
    if (i == 0) return 0;
    const int64_t t = (int64_t(i) * 4096 * step + 2048) >> 12;
    // Rounds to the nearest source pixel: with the step 2048, output 3 lies at 1.5 and takes pixel
    // 2. Output 199 would round to 100, past the last pixel, so the clamp brings it back to 99.
    const int s = static_cast<int>(static_cast<float>(t + 2048) / 4096.0f);
    return std::clamp(s, 0, limit - 1);
  };
  for (int j = 0; j < h; ++j) {
    const unsigned char* row = mPixels + std::size_t(source(j, sy, mHeight)) * mWidth * b;
    // Rows are packed at b bytes per pixel, so an RGB888 result is three bytes wide per pixel
    // although four were reserved.
    unsigned char* out = mRenderBuffer + std::size_t(j) * w * b;
    for (int i = 0; i < w; ++i) std::memcpy(out + std::size_t(i) * b, row + std::size_t(source(i, sx, mWidth)) * b, b);
  }
  return mRenderBuffer;
}
