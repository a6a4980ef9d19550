#pragma once
#include <cstddef>

namespace ZuliHost {

// The bytes the application holds on the heap right now. Under the address
// sanitizer this asks its allocator (freed blocks waiting in quarantine do not
// count); otherwise the C library's arena totals.
class HeapMeter {
 public:
  static std::size_t LiveBytes();
};

}  // namespace ZuliHost
