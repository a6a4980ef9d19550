#pragma once
#include <string>

// A picture in memory, loaded from a file or created empty. Its fields are
// read directly by the page toolkit and the texture manager.
class ImageData {
 public:
  ImageData() = default;
  virtual ~ImageData();
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  // 1 loaded; 0 failed, and the object is left as it was.
  int Load(const char* file);
  // Uninitialised pixels; 1, or 0 when a value is 0 or memory runs out.
  int Create(unsigned int width, unsigned int height, unsigned int bitsPerPixel);
  void Unload();
  int SaveBMP(const char* file);

  std::string mName;                 // "noname" for a created picture, empty when unloaded
  unsigned char* mPixels = nullptr;  // new[]
  unsigned int mWidth = 0;
  unsigned int mHeight = 0;
  unsigned int mBitsPerPixel = 0;
  unsigned int mLoaded = 0;
  unsigned int mBytesPerRow = 0;
  unsigned int mByteCount = 0;
  unsigned int mPaletteKind = 0;
  unsigned int mPixelFormat = 0;
};
