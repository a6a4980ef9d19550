/*
 * Keeps a cached upload's buffers and the image cache's memory count in step: filling an item
 * swaps its old sizes for the new ones, and destroying it takes them out again.
 */
#include "RenderSystem/ImgCacheItem.h"

#include <cstring>
#include <new>

#include "RenderSystem/ImageCache.h"

ImgCacheItem::~ImgCacheItem() {
  delete[] texels;
  delete[] mask;
  Imgc_UpdateMemSize(-static_cast<int>(size + maskSize));
}

bool ImgCacheItem::Fill(unsigned internalFormat_, int width_, int height_, unsigned format_, unsigned type_,
                        unsigned char* takenTexels, unsigned size_, const unsigned char* mask_, unsigned maskSize_) {
  unsigned char* maskCopy = nullptr;
  // The copy is made before a member changes, so a failed allocation leaves the old contents and
  // count intact; the taken texels are freed because ownership has already passed here.
  if (mask_ && maskSize_) {
    maskCopy = new (std::nothrow) unsigned char[maskSize_];
    if (!maskCopy) {
      delete[] takenTexels;
      return false;
    }
    std::memcpy(maskCopy, mask_, maskSize_);
  }
  delete[] texels;
  delete[] mask;
  Imgc_UpdateMemSize(-static_cast<int>(size + maskSize));
  level = 0;
  internalFormat = internalFormat_;
  width = width_;
  height = height_;
  border = 0;
  format = format_;
  type = type_;
  texels = takenTexels;
  size = size_;
  mask = maskCopy;
  maskSize = maskCopy ? maskSize_ : 0;
  Imgc_UpdateMemSize(static_cast<int>(size + maskSize));
  return true;
}
