/*
 * Keeps free blocks in a queue: Malloc takes the head and Free appends at the tail, so a freed
 * block waits behind those already queued. A tag before each user area tells handed-out blocks
 * from free ones. The link lies in the user area itself, so writing to a block after freeing it
 * breaks the chain.
 */
#include "Base/FXMemoryPool_Simple.h"

#include <cstring>

namespace {
const unsigned kMinimumBlockSize = 8;
const unsigned kInvalidPointerLine = 84;
const unsigned kAlreadyFreeLine = 91;

unsigned simpleBlockSize(unsigned userSize) {
  // A user size of 3 becomes 7 with the tag and is raised to 8, while 20 becomes 24.
  const unsigned withTag = userSize + FXMemoryPool_Simple::kTagSize;
  return withTag > kMinimumBlockSize ? withTag : kMinimumBlockSize;
}
}  // namespace

// The free link is a pointer kept in a free block's user area, which always
// has room for it: at least kBlockAlign - kTagSize bytes.
static_assert(FXMemoryPool::kBlockAlign - FXMemoryPool_Simple::kTagSize >= sizeof(void*),
              "a free block must hold its link");

FXMemoryPool_Simple::FXMemoryPool_Simple(unsigned userSize, unsigned count)
    : FXMemoryPool(simpleBlockSize(userSize), count + 1), mStride(roundUp(mBlockSize, kBlockAlign)) {
  // The leading bytes put the first tag just before an aligned address. With an alignment of 16
  // and blocks of 24, the stride is 32 and user areas start at offsets 16, 48 and 80.
  allocate(kBlockAlign - kTagSize + mStride * mMaxBlockNum);
  if (!mMemory) return;
  // Cleared tags make a block that was never handed out refusable, whatever
  // the allocator's memory held before.
  for (unsigned i = 0; i < mMaxBlockNum; ++i) setTag(userArea(i), 0);
  // The last block gets no link; Malloc stops at the tail and so never reads it.
  for (unsigned i = 0; i + 1 < mMaxBlockNum; ++i) setLink(userArea(i), userArea(i + 1));
  mFreeHead = userArea(0);
  mFreeTail = userArea(mMaxBlockNum - 1);
}

void* FXMemoryPool_Simple::Malloc() {
  // The tail is never handed out, because Free needs it to link the next block. A pool made for 2
  // has 3 blocks, and a third Malloc in a row returns null.
  if (mFreeHead == mFreeTail) return nullptr;
  void* block = mFreeHead;
  // The link must be read before the caller gets the block and overwrites it.
  mFreeHead = linkOf(block);
  ++mBlocksInUse;
  setTag(block, kAllocatedTag);
  return block;
}

void FXMemoryPool_Simple::Free(void* pointer) {
  if (!pointer) return;
  const unsigned char* p = static_cast<const unsigned char*>(pointer);
  if (!contains(pointer) || p < userArea(0) || static_cast<std::size_t>(p - userArea(0)) % mStride != 0) {
    traceInvalidPointer(pointer, kInvalidPointerLine);
    return;
  }
  if (tagOf(pointer) != kAllocatedTag) {
    traceAlreadyFree(kAlreadyFreeLine);
    return;
  }
  setTag(pointer, 0);
  // The old tail gets its link here and can now be handed out, while the freed block takes over as
  // sentinel.
  setLink(mFreeTail, pointer);
  mFreeTail = pointer;
  --mBlocksInUse;
}

void* FXMemoryPool_Simple::linkOf(const void* userArea) {
  void* next;
  std::memcpy(&next, userArea, sizeof next);
  return next;
}

void FXMemoryPool_Simple::setLink(void* userArea, void* next) { std::memcpy(userArea, &next, sizeof next); }

unsigned FXMemoryPool_Simple::tagOf(const void* userArea) {
  unsigned tag;
  std::memcpy(&tag, static_cast<const unsigned char*>(userArea) - kTagSize, sizeof tag);
  return tag;
}

void FXMemoryPool_Simple::setTag(void* userArea, unsigned tag) {
  std::memcpy(static_cast<unsigned char*>(userArea) - kTagSize, &tag, sizeof tag);
}
