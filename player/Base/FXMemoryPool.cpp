/*
 * Holds what the pool variants share: the memory array, its bounds test and the traces for refused
 * frees. The constructor only records sizes; a derived constructor calls allocate once it knows
 * its layout, then checks mMemory before touching blocks. The destructor frees the array without
 * destroying objects still in it.
 */
#include "Base/FXMemoryPool.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"

namespace {
const char kTraceSource[] = "Base/MemoryPool";

unsigned long addressOf(const void* pointer) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(pointer));
}
}  // namespace

FXMemoryPool::FXMemoryPool(unsigned blockSize, unsigned blockCount) : mMaxBlockNum(blockCount), mBlockSize(blockSize) {
  assert(mBlockSize && mMaxBlockNum);
}

FXMemoryPool::~FXMemoryPool() {
  std::free(mMemory);
  mMemory = nullptr;
}

void FXMemoryPool::allocate(std::size_t bytes) {
  mMemory = static_cast<unsigned char*>(std::malloc(bytes));
  mMemorySize = mMemory ? bytes : 0;
}

// The end is exclusive. A pointer inside the array need not start a block, so the variants test
// that themselves.
bool FXMemoryPool::contains(const void* pointer) const {
  const unsigned char* p = static_cast<const unsigned char*>(pointer);
  return mMemory && p >= mMemory && p < mMemory + mMemorySize;
}

void FXMemoryPool::traceInvalidPointer(const void* pointer, unsigned line) const {
  TraceCategoryGuard all(kTraceCategoryAll);
  // The traced bound is the last byte: 256 bytes at 0x1000 end at 0x10ff.
  const unsigned char* last = mMemorySize ? mMemory + mMemorySize - 1 : mMemory;
  trace(kTraceSource, line, false, false, false,
        "[FXMemoryPool] Invalid pointer address 0x%.8lx, MemoryPool bound 0x%.8lx - 0x%.8lx.\n", addressOf(pointer),
        addressOf(mMemory), addressOf(last));
}

void FXMemoryPool::traceAlreadyFree(unsigned line) const {
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(kTraceSource, line, false, false, false, "[FXMemoryPool] Free memory which is already in pool.\n");
}
