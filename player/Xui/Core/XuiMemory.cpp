/*
 * Passes the framework's allocation calls on to the application heap functions, the tagged forms
 * handing over file, function and line as well.
 */
#include "Xui/Core/XuiMemory.h"

#include "Base/Heap.h"

void* XuiAllocTaggedFunc(std::uint32_t size, char const* file, char const* function, long line) {
  // The heap function takes the line as an int, hence the cast from long.
  return gf_malloc_d(size, file, function, static_cast<int>(line));
}

void* XuiAllocFunc(std::uint32_t size) { return gf_malloc(size); }

void* XuiReallocTaggedFunc(void* block, std::uint32_t size, char const* file, char const* function, long line) {
  return gf_realloc_d(block, size, file, function, static_cast<int>(line));
}

void* XuiReallocFunc(void* block, std::uint32_t size) { return gf_realloc(block, size); }

void XuiFree(void* block) { gf_free(block); }

std::uint32_t XuiGetMemorySize(void*) { return 0; }
