#pragma once

// One cached upload: the texels exactly as handed to glTexImage2D, the upload
// parameters and the texture's alpha mask. Both sizes count in the image
// cache's memory while the item lives.
class ImgCacheItem {
 public:
  int level = 0;
  unsigned internalFormat = 0;
  int width = 0;
  int height = 0;
  int border = 0;
  unsigned format = 0;
  unsigned type = 0;
  unsigned char* texels = nullptr;  // new[]
  unsigned size = 0;
  unsigned char* mask = nullptr;  // new[]
  unsigned maskSize = 0;

  ImgCacheItem() = default;
  ~ImgCacheItem();
  ImgCacheItem(const ImgCacheItem&) = delete;
  ImgCacheItem& operator=(const ImgCacheItem&) = delete;

  bool IsFilled() const { return texels != nullptr; }
  // Takes `takenTexels` (new[]); copies the mask when one is given. Adds both
  // sizes to the cache's memory count. False, and nothing kept, when the mask
  // copy cannot be made.
  bool Fill(unsigned internalFormat, int width, int height, unsigned format, unsigned type, unsigned char* takenTexels,
            unsigned size, const unsigned char* mask, unsigned maskSize);
};
