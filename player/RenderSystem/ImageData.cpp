/*
 * Holds one decoded image and passes it between the decoders, the caller and the BMP writer. Load
 * and Create obtain the new pixels before they call Unload, so a failure leaves the old image
 * whole. After that the object owns the arrays until Unload or ReleasePixels.
 */
#include "RenderSystem/ImageData.h"

#include <new>

#include "RenderSystem/ImageDecoders.h"

ImageData::~ImageData() { Unload(); }

int ImageData::Load(const char* file) {
  BMPData record;
  if (LoadImageFromFile(file, &record) != kImageOk) return 0;
  Unload();
  mFileName = file;
  mPixels = record.pixels;
  mWidth = record.width;
  mHeight = record.height;
  mBitsPerPixel = record.bitsPerPixel;
  mBytesPerRow = mWidth * mBitsPerPixel / 8;
  mTotalBytes = mHeight * mBytesPerRow;
  mPaletteMode = record.paletteMode;
  mPixelFormat = record.pixelFormat;
  mAlphaMask = record.alphaMask;
  mMaskSize = record.maskSize;
  // Both arrays now belong to this object; the record must let go of them to leave a single owner.
  record.pixels = nullptr;
  record.alphaMask = nullptr;
  return 1;
}

unsigned char* ImageData::ReleasePixels() {
  unsigned char* pixels = mPixels;
  // Cleared so that Unload does not free what the caller now owns. The mask stays here.
  mPixels = nullptr;
  return pixels;
}

void ImageData::Unload() {
  delete[] mPixels;
  delete[] mAlphaMask;
  mPixels = mAlphaMask = nullptr;
  mFileName.clear();
  mWidth = mHeight = mBitsPerPixel = mBytesPerRow = mTotalBytes = 0;
  mPaletteMode = mPixelFormat = mMaskSize = 0;
}

int ImageData::Create(unsigned width, unsigned height, unsigned bitsPerPixel) {
  if (width == 0 || height == 0 || bitsPerPixel == 0 || width > kMaxImageSide || height > kMaxImageSide ||
      bitsPerPixel > 32)
    return 0;
  unsigned char* pixels = new (std::nothrow) unsigned char[std::size_t(width) * height * (bitsPerPixel / 8)];
  if (!pixels) return 0;
  Unload();
  mFileName = "noname";
  mPixels = pixels;
  mWidth = width;
  mHeight = height;
  mBitsPerPixel = bitsPerPixel;
  mBytesPerRow = width * bitsPerPixel / 8;
  mTotalBytes = height * mBytesPerRow;
  return 1;
}

// SaveBMPData takes only 24- or 32-bit pixels of format 0, so images decoded from PNG or JPEG give
// 0.
int ImageData::SaveBMP(const char* file) {
  BMPData record;
  record.width = mWidth;
  record.height = mHeight;
  record.bitsPerPixel = mBitsPerPixel;
  record.pixelFormat = mPixelFormat;
  record.paletteMode = mPaletteMode;
  record.pixels = mPixels;
  const int result = SaveBMPData(file, &record);
  record.pixels = nullptr;  // still ours
  return result == kImageOk ? 1 : 0;
}
