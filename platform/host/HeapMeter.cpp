#include "HeapMeter.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZULI_HOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZULI_HOST_ASAN 1
#endif
#endif

#ifdef ZULI_HOST_ASAN
// The sanitizer runtime's own count; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ZuliHost {

std::size_t HeapMeter::LiveBytes() {
#ifdef ZULI_HOST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace ZuliHost
