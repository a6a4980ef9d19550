#pragma once
#include <cstddef>

class FXMemoryPool;

// Base of objects allocated from a pool. The owner points sCurrentPool at its
// pool immediately before each creation and each destruction.
class FXMPObject {
 public:
  static FXMemoryPool* sCurrentPool;

  // Null (and nothing constructed) when there is no current pool, the pool is
  // exhausted or the object does not fit its blocks.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* pointer) noexcept;
};
