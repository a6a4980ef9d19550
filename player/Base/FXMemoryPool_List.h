#pragma once
#include "Base/FXMemoryPool.h"

// Nodes of two links and a user area. Free nodes form a last-in-first-out
// list; nodes in use form a list from the newest, which the owner walks from
// `usedHead()` through each node's `mOlder` link, reading `userArea(node)`.
class FXMemoryPool_List : public FXMemoryPool {
 public:
  struct Node {
    Node* mOlder;  // the next older node in use
    Node* mNext;   // in use: the next newer node in use; free: the next free node
    bool mInUse;
  };

  FXMemoryPool_List(unsigned userSize, unsigned count);

  void* Malloc() override;
  // Refuses, with a trace, a pointer that is not the user area of a node in
  // use of this pool.
  void Free(void* pointer) override;
  unsigned getUserSize() const override { return mBlockSize; }

  Node* usedHead() const { return mUsedHead; }
  static void* userArea(Node* node) { return reinterpret_cast<unsigned char*>(node) + kUserOffset; }

 private:
  static constexpr std::size_t kUserOffset = roundUp(sizeof(Node), kBlockAlign);

  std::size_t mStride;
  Node* mUsedHead = nullptr;
  Node* mFreeHead = nullptr;

  Node* node(unsigned index) const { return reinterpret_cast<Node*>(mMemory + index * mStride); }
};
