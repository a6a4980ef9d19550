#pragma once
#include <cstddef>

namespace UDImage {

// One UDI image as read from a file or memory: every size in the header is
// checked against the bytes present and against the image's layout before
// anything is allocated, so what it holds can be trusted.
class UserDefineImage {
 public:
  UserDefineImage() = default;
  ~UserDefineImage() { Clear(); }
  UserDefineImage(const UserDefineImage&) = delete;
  UserDefineImage& operator=(const UserDefineImage&) = delete;

  // True on success; on failure the object is empty.
  bool Load(const char* file);
  // A whole file in memory; `size` bytes are present.
  bool LoadFromMemory(const void* data, std::size_t size);
  void Clear();

  unsigned Width() const { return mWidth; }
  unsigned Height() const { return mHeight; }
  unsigned PixelFormat() const { return mFormatWord & 0xFF; }
  unsigned BitsPerPixel() const { return (mFormatWord >> 8) & 0xFF; }
  unsigned PaletteMode() const { return mFormatWord >> 24; }
  unsigned FormatWord() const { return mFormatWord; }
  unsigned HeaderWord(int i) const { return mHeaderWords[i]; }
  const unsigned char* Data() const { return mData; }
  // The texel bytes the layout needs; the buffer holds at least these.
  std::size_t DataSize() const { return mDataSize; }
  const unsigned char* Mask() const { return mMask; }
  unsigned MaskSize() const { return mMaskSize; }
  // Hand the buffers over (new[]); the object keeps its sizes.
  unsigned char* TakeData();
  unsigned char* TakeMask();

 private:
  unsigned mWidth = 0;
  unsigned mHeight = 0;
  unsigned mFormatWord = 0;
  unsigned mHeaderWords[2] = {0, 0};
  unsigned char* mData = nullptr;
  std::size_t mDataSize = 0;
  unsigned char* mMask = nullptr;
  unsigned mMaskSize = 0;

  bool Parse(const unsigned char* bytes, std::size_t size, std::size_t storedLength);
};

}  // namespace UDImage
