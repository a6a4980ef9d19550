/*
 * Holds image items under their file names and weighs the bytes they count against one budget, so
 * that a reload can find its texels again. A load calls Imgc_Cache to make an item current, and
 * Imgc_GetCurrent hands that item out while the cache is on and an ImgCacheGuard lives. Imgc_Keep
 * inserts an already decoded picture without making it current. Imgc_Sweep and Imgc_Clear forget
 * the current item first, because they may release it.
 */
#include "RenderSystem/ImageCache.h"

#include "Base/sys.h"
#include "RenderSystem/ImgcGcCacheManager.h"

unsigned GImgMaxMemory = 0x800000;
int GImgMemoryUsed = 0;
bool ImgCacheGuard::s_bCaching = false;

namespace {

// Timed sweeps run at most this often, and only from three quarters of the budget on.
const int kSweepIntervalFrames = 1000;

ImgCacheItem* sCurrentItem = nullptr;
bool sCurrentIsNew = false;
bool sForceSweep = false;
bool sSweepFrameNoted = false;
int sLastSweepFrame = 0;

ImgcGcCacheManager& manager() { return ImgcGcCacheManager::instance(); }

void forgetCurrent() {
  sCurrentItem = nullptr;
  sCurrentIsNew = false;
}

}  // namespace

// A forced sweep passes once and uses up its flag. Otherwise usage must reach three quarters of
// the budget, 6291456 of 8388608 bytes, and the first such call only notes its frame: noted at
// frame 500, the next timed sweep can run from frame 1501.
bool GcImgcSweepingStrategy::sweepable() {
  if (sForceSweep) {
    sForceSweep = false;
    return true;
  }
  const long long threeQuarters = static_cast<long long>(GImgMaxMemory) * 3 / 4;
  if (GImgMemoryUsed < threeQuarters) return false;
  const int now = sys::getFrameCount();
  if (!sSweepFrameNoted) {
    sSweepFrameNoted = true;
    sLastSweepFrame = now;
    return false;
  }
  if (now - sLastSweepFrame <= kSweepIntervalFrames) return false;
  sLastSweepFrame = now;
  return true;
}

// The arithmetic wraps modulo 2^32. Two names with one hash do no harm, since find also compares
// the keys.
unsigned Imgc_Hash(const std::string& key) {
  unsigned h = 0;
  for (unsigned char c : key) h = 399283u * (h + 193951u * c);
  return h;
}

void Imgc_SetEnable(int on) { manager().enabled = on != 0; }

void Imgc_SetMaxMemory(unsigned bytes) {
  if (GImgMemoryUsed == 0) GImgMaxMemory = bytes;
}

void Imgc_UpdateMemSize(int delta) { GImgMemoryUsed += delta; }

int Imgc_Cache(const std::string& file) {
  forgetCurrent();
  ImgcGcCacheManager& m = manager();
  if (!m.enabled) return 0;
  const unsigned hash = Imgc_Hash(file);
  const int now = sys::getFrameCount();
  if (ImgcCache::Block* block = m.cache.find(hash, file)) {
    m.cache.touch(block, now);
    sCurrentItem = block->value;
    // An item found but not yet filled still counts as new, so that the caller fills it.
    sCurrentIsNew = !block->value->IsFilled();
    return 1;
  }
  // Only bytes counted so far are tested, because the size of the coming picture is not known
  // here.
  if (static_cast<long long>(GImgMemoryUsed) < static_cast<long long>(GImgMaxMemory)) {
    ImgCacheItem* item = new ImgCacheItem;
    m.cache.insert(hash, file, item, now);
    m.cache.trySweep(now);
    sCurrentItem = item;
    sCurrentIsNew = true;
    return 1;
  }
  // Full: nothing is cached for this load, but room is made for the next.
  sForceSweep = true;
  // The result is still 1, but with no current item Imgc_GetCurrent returns null.
  m.cache.trySweep(now);
  return 1;
}

bool Imgc_Wants(const std::string& file) {
  ImgcGcCacheManager& m = manager();
  return m.enabled && GImgMemoryUsed >= 0 && static_cast<unsigned>(GImgMemoryUsed) < GImgMaxMemory &&
         !m.cache.find(Imgc_Hash(file), file);
}

bool Imgc_Keep(const std::string& file, unsigned internalFormat, int width, int height, unsigned format, unsigned type,
               unsigned char* texels, unsigned size, const unsigned char* mask, unsigned maskSize) {
  // Summed in 64 bits so that a large size cannot wrap below the budget. With 8000000 bytes
  // counted, 1048576 more make 9048576, over 8388608, and are refused.
  const long long after = static_cast<long long>(GImgMemoryUsed) + size + (mask ? maskSize : 0);
  if (!Imgc_Wants(file) || after > static_cast<long long>(GImgMaxMemory)) {
    delete[] texels;
    return false;
  }
  ImgCacheItem* item = new ImgCacheItem;
  if (!item->Fill(internalFormat, width, height, format, type, texels, size, mask, maskSize)) {
    delete item;
    return false;
  }
  manager().cache.insert(Imgc_Hash(file), file, item, sys::getFrameCount());
  return true;
}

ImgCacheItem* Imgc_GetCurrent(int* isNew) {
  if (!manager().enabled || !ImgCacheGuard::s_bCaching || !sCurrentItem) {
    forgetCurrent();
    if (isNew) *isNew = 0;
    return nullptr;
  }
  if (isNew) *isNew = sCurrentIsNew ? 1 : 0;
  return sCurrentItem;
}

void Imgc_Sweep() {
  ImgcGcCacheManager& m = manager();
  if (!m.enabled) return;
  // The current item may be among those removed.
  forgetCurrent();
  m.cache.trySweep(sys::getFrameCount());
}

void Imgc_Clear() {
  ImgcGcCacheManager& m = manager();
  if (!m.enabled) return;
  forgetCurrent();
  m.cache.clear();
}

unsigned Imgc_Count() { return static_cast<unsigned>(manager().cache.size()); }
