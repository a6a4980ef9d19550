#pragma once
#include <string>

#include "Base/Singleton.h"
#include "RenderSystem/GcCache.h"
#include "RenderSystem/ImgCacheItem.h"

struct GcCompareStrategy {
  static bool equal(const std::string& a, const std::string& b) { return a == b; }
};

// An entry's generation grows with how long it has been in use; it may stay
// idle for generation * 30 frames.
struct GcImgcGenerationStrategy {
  static const int kFramesPerGeneration = 30;
  static const int kMaxGeneration = 32;
  template <class Block>
  static void touch(Block& block, int now) {
    block.age += now - block.lastUse;
    block.lastUse = now;
    if (block.age > block.generation * kFramesPerGeneration && block.generation < kMaxGeneration) ++block.generation;
  }
  template <class Block>
  static bool expired(const Block& block, int now) {
    return now - block.lastUse > block.generation * kFramesPerGeneration;
  }
};

struct GcImgcSweepingStrategy {
  static bool sweepable();
};

struct GcReleaseImgcStrategy {
  static void release(ImgCacheItem*& item) {
    delete item;
    item = nullptr;
  }
};

typedef GcCache<std::string, ImgCacheItem*, unsigned int, GcCompareStrategy, GcImgcGenerationStrategy,
                GcImgcSweepingStrategy, GcReleaseImgcStrategy>
    ImgcCache;

// The store of the image cache; destroyed at process exit with every item.
class ImgcGcCacheManager : public Singleton<ImgcGcCacheManager, Tag_Singleton_Auto> {
 public:
  ImgcCache cache;
  bool enabled = true;
};
