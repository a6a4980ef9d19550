#pragma once
#include <cstddef>

// A fixed-size block pool: one array of blocks taken from the C allocator at
// construction, constant-time Malloc and Free with the links kept in the
// blocks themselves. The variants lay the blocks out.
class FXMemoryPool {
 public:
  // Every user area starts on this boundary, so pooled objects with pointers
  // or virtual tables are properly aligned.
  static constexpr std::size_t kBlockAlign = alignof(std::max_align_t);

  FXMemoryPool(unsigned blockSize, unsigned blockCount);
  virtual ~FXMemoryPool();
  FXMemoryPool(const FXMemoryPool&) = delete;
  FXMemoryPool& operator=(const FXMemoryPool&) = delete;

  // A block's user area, null when none is free.
  virtual void* Malloc() = 0;
  virtual void Free(void* pointer) = 0;
  // How many bytes an object may take in one block.
  virtual unsigned getUserSize() const = 0;

  unsigned getMaxBlockNum() const { return mMaxBlockNum; }
  unsigned getBlockSize() const { return mBlockSize; }
  unsigned getUsedCount() const { return mUsedCount; }

 protected:
  static constexpr std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

  // Takes the array; mMemory stays null when the allocator has no room.
  void allocate(std::size_t bytes);
  bool contains(const void* pointer) const;
  // The refusals of a Free that would corrupt the pool.
  void traceInvalidPointer(const void* pointer, unsigned line) const;
  void traceAlreadyFree(unsigned line) const;

  unsigned mMaxBlockNum;
  unsigned mBlockSize;
  unsigned mUsedCount = 0;
  unsigned char* mMemory = nullptr;
  std::size_t mMemorySize = 0;
};
