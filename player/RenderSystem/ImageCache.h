#pragma once
#include <string>

#include "RenderSystem/ImgCacheItem.h"

// The image data cache: the GL-ready texels of recently loaded files, so that
// an evicted texture uploads again without decoding.

extern unsigned GImgMaxMemory;  // budget in bytes, 8 MiB at start-up
extern int GImgMemoryUsed;      // bytes of texels and masks counted

// Brackets a texture load that may use the cache.
class ImgCacheGuard {
 public:
  static bool s_bCaching;
  ImgCacheGuard() : mSaved(s_bCaching) { s_bCaching = true; }
  ~ImgCacheGuard() { s_bCaching = mSaved; }
  ImgCacheGuard(const ImgCacheGuard&) = delete;
  ImgCacheGuard& operator=(const ImgCacheGuard&) = delete;

 private:
  bool mSaved;
};

unsigned Imgc_Hash(const std::string& key);
void Imgc_SetEnable(int on);
// Only while nothing is counted.
void Imgc_SetMaxMemory(unsigned bytes);
void Imgc_UpdateMemSize(int delta);
// Makes the item of `file` current: 0 when the cache is off, else 1.
int Imgc_Cache(const std::string& file);
// The current item while the cache is on and a guarded load runs; *isNew: it
// still has to be filled.
ImgCacheItem* Imgc_GetCurrent(int* isNew);
// Whether a picture decoded ahead for `file` may be kept: the cache is on,
// below its budget and holds nothing for it yet.
bool Imgc_Wants(const std::string& file);
// Keeps texels decoded ahead as `file`'s item when Imgc_Wants and they fit
// the budget without evicting anything; else frees them. Takes `texels`
// (new[]) and copies the mask.
bool Imgc_Keep(const std::string& file, unsigned internalFormat, int width, int height, unsigned format, unsigned type,
               unsigned char* texels, unsigned size, const unsigned char* mask, unsigned maskSize);
void Imgc_Sweep();
void Imgc_Clear();
// Number of entries (for checks and the tool).
unsigned Imgc_Count();
