/*
 * Holds one picture's pixels and the sizes derived from them, taking file reading and BMP writing
 * from the image loader. Load and Create obtain the new pixels before they delete the old ones, so
 * a failure leaves the previous picture usable. Rows are packed without padding.
 */
#include "RenderSystem/ImageData.h"

#include <new>

#include "RenderSystem/BMPData.h"
#include "RenderSystem/ImageLoader.h"

ImageData::~ImageData() { Unload(); }

int ImageData::Load(const char* file) {
  BMPData image;
  if (LoadImageFromFile(file, &image) != kImageOk || !image.pixels) return 0;
  delete[] mPixels;
  mPixels = image.pixels;
  // Ownership has moved to mPixels; clearing the record's pointer keeps a single owner for the
  // array.
  image.pixels = nullptr;
  mWidth = image.width;
  mHeight = image.height;
  mBitsPerPixel = image.bitsPerPixel;
  mPaletteKind = image.paletteKind;
  mPixelFormat = image.pixelFormat;
  // For example, 10 pixels of 24 bits give 30 bytes per row, and 4 rows give 120 bytes.
  mBytesPerRow = mWidth * mBitsPerPixel / 8;
  mByteCount = mHeight * mBytesPerRow;
  mName = file;
  mLoaded = 1;
  return 1;
}

int ImageData::Create(unsigned int width, unsigned int height, unsigned int bitsPerPixel) {
  if (width == 0 || height == 0 || bitsPerPixel == 0) return 0;
  if (width > kMaxImageSide || height > kMaxImageSide || bitsPerPixel > 32) return 0;
  unsigned char* pixels = new (std::nothrow) unsigned char[std::size_t(bitsPerPixel / 8) * width * height];
  if (!pixels) return 0;
  delete[] mPixels;
  mPixels = pixels;
  mName = "noname";
  mWidth = width;
  mHeight = height;
  mBitsPerPixel = bitsPerPixel;
  mBytesPerRow = width * bitsPerPixel / 8;
  mByteCount = height * mBytesPerRow;
  mLoaded = 1;
  return 1;
}

void ImageData::Unload() {
  delete[] mPixels;
  mPixels = nullptr;
  mName.clear();
  mWidth = mHeight = mBitsPerPixel = mLoaded = mBytesPerRow = mByteCount = 0;
}

int ImageData::SaveBMP(const char* file) {
  BMPData image;
  image.width = mWidth;
  image.height = mHeight;
  image.bitsPerPixel = mBitsPerPixel;
  image.pixels = mPixels;
  const int result = SaveBMPData(file, &image);
  image.pixels = nullptr;  // still ours
  return result;
}
