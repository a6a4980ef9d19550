#pragma once
#include "Base/FXMemoryPool.h"

// Blocks of a 4-byte tag and a user area, handed out first freed, first
// reused. One block more than asked is kept back as the sentinel at the end of
// the free chain, so `count` blocks can be out at once.
class FXMemoryPool_Simple : public FXMemoryPool {
 public:
  static constexpr unsigned kTagSize = 4;
  // "CLLA" as a little-endian word: the tag of a block that is handed out.
  static constexpr unsigned kAllocatedTag = 0x414C4C43u;

  FXMemoryPool_Simple(unsigned userSize, unsigned count);

  void* Malloc() override;
  // Refuses, with a trace, a pointer that is not a block of this pool or a
  // block that is not handed out.
  void Free(void* pointer) override;
  unsigned getUserSize() const override { return mBlockSize - kTagSize; }

  unsigned getBlocksInUse() const { return mBlocksInUse; }

 private:
  // The in-memory distance between blocks: the block size rounded up to the
  // alignment, the tag sitting in the 4 bytes before each aligned user area.
  std::size_t mStride;
  void* mFreeHead = nullptr;
  void* mFreeTail = nullptr;
  unsigned mBlocksInUse = 0;

  unsigned char* userArea(unsigned index) const { return mMemory + kBlockAlign + index * mStride; }
  static void* linkOf(const void* userArea);
  static void setLink(void* userArea, void* next);
  static unsigned tagOf(const void* userArea);
  static void setTag(void* userArea, unsigned tag);
};
