/*
 * Gives each ResInfo pixel buffers of its own, so that one copy can be destroyed without touching
 * another's. Copy construction runs through the assignment.
 */
#include "MediaCenter/ResInfo.h"

#include <cstring>

namespace {

uint8_t* CopyPixels(const uint8_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return nullptr;
  // Three bytes a pixel: 160 by 120 takes 57600. The cast keeps the product out of int.
  const size_t size = static_cast<size_t>(width) * height * 3;
  uint8_t* copy = new uint8_t[size];
  std::memcpy(copy, pixels, size);
  return copy;
}

}  // namespace

ResInfo::~ResInfo() {
  delete[] mMediaBuf;
  delete[] mThumbBuf;
}

// Both buffers start null by their member initializers, so the assignment's deletes free nothing.
ResInfo::ResInfo(const ResInfo& other) { *this = other; }

ResInfo& ResInfo::operator=(const ResInfo& other) {
  // Self-assignment would otherwise free the pixels before copying them.
  if (this == &other) return *this;
  delete[] mMediaBuf;
  delete[] mThumbBuf;
  mResType = other.mResType;
  mResId = other.mResId;
  mMediaBuf = CopyPixels(other.mMediaBuf, other.mMediaWidth, other.mMediaHeight);
  mThumbBuf = CopyPixels(other.mThumbBuf, other.mThumbWidth, other.mThumbHeight);
  mMediaWidth = other.mMediaWidth;
  mMediaHeight = other.mMediaHeight;
  mThumbWidth = other.mThumbWidth;
  mThumbHeight = other.mThumbHeight;
  mImgWidth = other.mImgWidth;
  mImgHeight = other.mImgHeight;
  mLength = other.mLength;
  mName = other.mName;
  mSrcAudioName = other.mSrcAudioName;
  mViewMode = other.mViewMode;
  mVersion = other.mVersion;
  return *this;
}
