#pragma once
#include <cstddef>
#include <cstdint>

// The ".udi" picture container: a 36-byte header, then the data raw or as one
// zlib stream; paletted pictures hold their palette before the indices.
namespace UDImage {

struct PixelFormatName {
  const char* name;
  const char* description;
};
// Indexed by pixel format code; data only.
extern const PixelFormatName PreDefinePixelFormatTable[6];

const std::size_t kUdiHeaderSize = 36;
const unsigned kUdiCompressionRaw = 0;
const unsigned kUdiCompressionZlib = 1;
const unsigned kPixelFormatCount = 6;
const unsigned kPaletteNone = 0;
const unsigned kPalette16 = 1;
const unsigned kPalette256 = 2;

// The bytes a picture of this shape needs (palette first when paletted), or 0
// when size, format, depth and palette kind do not make a picture the widget
// can convert or upload.
std::size_t PictureDataSize(unsigned width, unsigned height, unsigned format, unsigned bitsPerPixel,
                            unsigned paletteKind);

class UserDefineImage {
 public:
  UserDefineImage() = default;
  ~UserDefineImage() { Clear(); }
  UserDefineImage(const UserDefineImage&) = delete;
  UserDefineImage& operator=(const UserDefineImage&) = delete;

  // True when the whole file was read and its data covers the picture.
  bool Load(const char* file);
  bool LoadFromMemory(const unsigned char* bytes, std::size_t size);
  void Clear();

  unsigned GetWidth() const { return mWidth; }
  unsigned GetHeight() const { return mHeight; }
  unsigned GetPixelFormat() const { return mPixelFormat; }
  unsigned GetBitsPerPixel() const { return mBitsPerPixel; }
  unsigned GetPaletteKind() const { return mPaletteKind; }
  const unsigned char* GetData() const { return mData; }
  std::size_t GetDataSize() const { return mDataSize; }

 private:
  uint16_t mWidth = 0;
  uint16_t mHeight = 0;
  uint8_t mPixelFormat = 0;           // header byte 24
  uint8_t mBitsPerPixel = 0;          // header byte 25
  uint8_t mReserved = 0;              // header byte 26
  uint8_t mPaletteKind = 0;           // header byte 27
  uint32_t mHeaderWords[2] = {0, 0};  // offsets 28 and 32, kept as read
  unsigned char* mData = nullptr;
  std::size_t mDataSize = 0;
};

}  // namespace UDImage
