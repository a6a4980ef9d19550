/*
 * Forwards the player's allocation calls to the C allocator, and its debug forms of `new` to the
 * runtime's nothrow operator new. Nothing is recorded or added to a block, so the gf_ and gfh_
 * functions are interchangeable: a block from one group may be resized or freed by the other, with
 * or without `_d`. The two families stay apart, though: what the malloc group hands out goes back
 * through a free function, and what `new` hands out goes back through delete.
 */
#include "Base/Heap.h"

#include <cstdlib>

void* gf_malloc(std::size_t size) { return std::malloc(size); }
void* gf_malloc_d(std::size_t size, const char*, const char*, int) { return std::malloc(size); }
void* gfh_malloc(std::size_t size) { return std::malloc(size); }
void* gfh_malloc_d(std::size_t size, const char*, const char*, int) { return std::malloc(size); }
void* gf_calloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void* gf_calloc_d(std::size_t count, std::size_t size, const char*, const char*, int) {
  return std::calloc(count, size);
}
void* gfh_calloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
// A null pointer makes this a plain allocation. On failure the answer is null and the old block
// stays allocated, so the caller must keep the old pointer until it has tested the result.
void* gf_realloc(void* pointer, std::size_t size) { return std::realloc(pointer, size); }
void* gf_realloc_d(void* pointer, std::size_t size, const char*, const char*, int) {
  return std::realloc(pointer, size);
}
void* gfh_realloc(void* pointer, std::size_t size) { return std::realloc(pointer, size); }
void* gfh_realloc_d(void* pointer, std::size_t size, const char*, const char*, int) {
  return std::realloc(pointer, size);
}
void gf_free(void* pointer) { std::free(pointer); }
void gf_free_d(void* pointer, const char*, const char*, int) { std::free(pointer); }
void gfh_free(void* pointer) { std::free(pointer); }
void gfh_free_d(void* pointer, const char*, const char*, int) { std::free(pointer); }

// A fixed 0, whatever the pointer or the state of the heap: it says neither that memory is
// exhausted nor that a block is empty.
std::size_t gf_getFreeSize() { return 0; }
std::size_t gf_getMemSize(const void*) { return 0; }
// Releases nothing: blocks handed out earlier stay valid and still need their own free.
void gf_freeHeap() {}
void gf_checkMemory() {}
void gf_dumpMemoryLeak() {}
void gf_initDbgMemory() {}
void gf_setBreakAlloc(long) {}
void gf_showMemoryReport() {}

// Objects made by these forms are released by a plain delete-expression, so
// they take from the runtime's operator new rather than from malloc directly.
void* operator new(std::size_t size, unsigned) noexcept { return ::operator new(size, std::nothrow); }
void* operator new[](std::size_t size, unsigned) noexcept { return ::operator new[](size, std::nothrow); }
void* operator new(std::size_t size, const char*, const char*, int) noexcept {
  return ::operator new(size, std::nothrow);
}
void* operator new[](std::size_t size, const char*, const char*, int) noexcept {
  return ::operator new[](size, std::nothrow);
}
void* operator new(std::size_t size, unsigned, const char*, const char*, int) noexcept {
  return ::operator new(size, std::nothrow);
}
void* operator new[](std::size_t size, unsigned, const char*, const char*, int) noexcept {
  return ::operator new[](size, std::nothrow);
}
// The new-expression with the same extra arguments calls the matching form here when a constructor
// throws; without it the memory would stay allocated.
void operator delete(void* pointer, unsigned) noexcept { ::operator delete(pointer); }
void operator delete[](void* pointer, unsigned) noexcept { ::operator delete[](pointer); }
void operator delete(void* pointer, const char*, const char*, int) noexcept { ::operator delete(pointer); }
void operator delete[](void* pointer, const char*, const char*, int) noexcept { ::operator delete[](pointer); }
void operator delete(void* pointer, unsigned, const char*, const char*, int) noexcept { ::operator delete(pointer); }
void operator delete[](void* pointer, unsigned, const char*, const char*, int) noexcept {
  ::operator delete[](pointer);
}
