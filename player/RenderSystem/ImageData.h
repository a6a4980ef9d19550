#pragma once
#include <string>

// One decoded image with its file name, as the texture manager holds it
// while uploading. Owns its pixels and mask.
class ImageData {
 public:
  ImageData() = default;
  virtual ~ImageData();
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  // 1 on success; on failure 0 and what it held stays.
  int Load(const char* file);
  void Unload();
  // Uninitialised pixels, named "noname"; 0 when an argument is 0 or no memory.
  int Create(unsigned width, unsigned height, unsigned bitsPerPixel);
  // 1 on success.
  int SaveBMP(const char* file);

  const std::string& FileName() const { return mFileName; }
  unsigned char* Pixels() const { return mPixels; }
  // Hands the pixels over (the caller frees them with delete[]); the image
  // keeps its size and has none.
  unsigned char* ReleasePixels();
  unsigned Width() const { return mWidth; }
  unsigned Height() const { return mHeight; }
  unsigned BitsPerPixel() const { return mBitsPerPixel; }
  unsigned BytesPerRow() const { return mBytesPerRow; }
  unsigned TotalBytes() const { return mTotalBytes; }
  unsigned PaletteMode() const { return mPaletteMode; }
  unsigned PixelFormat() const { return mPixelFormat; }
  unsigned char* AlphaMask() const { return mAlphaMask; }
  unsigned MaskSize() const { return mMaskSize; }

 private:
  std::string mFileName;
  unsigned char* mPixels = nullptr;
  unsigned mWidth = 0;
  unsigned mHeight = 0;
  unsigned mBitsPerPixel = 0;
  unsigned mBytesPerRow = 0;
  unsigned mTotalBytes = 0;
  unsigned mPaletteMode = 0;
  unsigned mPixelFormat = 0;
  unsigned char* mAlphaMask = nullptr;
  unsigned mMaskSize = 0;
};
