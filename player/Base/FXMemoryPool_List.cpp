/*
 * Moves fixed-stride nodes between a free stack and a doubly linked list of nodes in use. Malloc
 * pops the free head and makes it the newest in use; Free unlinks a node from any place in that
 * list and pushes it back.
 */
#include "Base/FXMemoryPool_List.h"

#include <new>

FXMemoryPool_List::FXMemoryPool_List(unsigned userSize, unsigned count)
    : FXMemoryPool(userSize, count), mStride(roundUp(kUserOffset + userSize, kBlockAlign)) {
  allocate(mStride * mMaxBlockNum);
  // mFreeHead stays null here, so Malloc returns null.
  if (!mMemory) return;
  for (unsigned i = 0; i < mMaxBlockNum; ++i) {
    Node* next = i + 1 < mMaxBlockNum ? node(i + 1) : nullptr;
    new (node(i)) Node{nullptr, next, false};
  }
  mFreeHead = mMaxBlockNum ? node(0) : nullptr;
}

void* FXMemoryPool_List::Malloc() {
  if (!mFreeHead || mUsedCount >= mMaxBlockNum) return nullptr;
  Node* taken = mFreeHead;
  mFreeHead = taken->mNext;
  ++mUsedCount;
  taken->mOlder = mUsedHead;
  taken->mNext = nullptr;
  taken->mInUse = true;
  if (mUsedHead) mUsedHead->mNext = taken;
  mUsedHead = taken;
  return userArea(taken);
}

void FXMemoryPool_List::Free(void* pointer) {
  if (!pointer) return;
  const unsigned char* p = static_cast<const unsigned char*>(pointer);
  // The lower bound is tested before the remainder, as a negative difference would wrap when cast
  // to unsigned.
  if (!contains(pointer) || p < mMemory + kUserOffset ||
      static_cast<std::size_t>(p - mMemory - kUserOffset) % mStride != 0) {
    traceInvalidPointer(pointer, __LINE__);
    return;
  }
  Node* freed = reinterpret_cast<Node*>(static_cast<unsigned char*>(pointer) - kUserOffset);
  if (!freed->mInUse) {
    traceAlreadyFree(__LINE__);
    return;
  }
  if (freed == mUsedHead) {
    mUsedHead = freed->mOlder;
    if (mUsedHead) mUsedHead->mNext = nullptr;
  } else {
    if (freed->mNext) freed->mNext->mOlder = freed->mOlder;
    if (freed->mOlder) freed->mOlder->mNext = freed->mNext;
  }
  freed->mOlder = nullptr;
  freed->mInUse = false;
  freed->mNext = mFreeHead;
  mFreeHead = freed;
  --mUsedCount;
}
