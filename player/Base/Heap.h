#pragma once
#include <cstddef>
#include <new>

// The player's heap: every function takes from the C allocator and answers
// null when memory is exhausted; the `_d` forms ignore their debug arguments.
void* gf_malloc(std::size_t size);
void* gf_malloc_d(std::size_t size, const char* file, const char* function, int line);
void* gfh_malloc(std::size_t size);
void* gfh_malloc_d(std::size_t size, const char* file, const char* function, int line);
void* gf_calloc(std::size_t count, std::size_t size);
void* gf_calloc_d(std::size_t count, std::size_t size, const char* file, const char* function, int line);
void* gfh_calloc(std::size_t count, std::size_t size);
void* gf_realloc(void* pointer, std::size_t size);
void* gf_realloc_d(void* pointer, std::size_t size, const char* file, const char* function, int line);
void* gfh_realloc(void* pointer, std::size_t size);
void* gfh_realloc_d(void* pointer, std::size_t size, const char* file, const char* function, int line);
void gf_free(void* pointer);
void gf_free_d(void* pointer, const char* file, const char* function, int line);
void gfh_free(void* pointer);
void gfh_free_d(void* pointer, const char* file, const char* function, int line);

std::size_t gf_getFreeSize();
std::size_t gf_getMemSize(const void* pointer);
void gf_freeHeap();
void gf_checkMemory();
void gf_dumpMemoryLeak();
void gf_initDbgMemory();
void gf_setBreakAlloc(long allocation);
void gf_showMemoryReport();

// The debug forms of `new`: an extra unsigned argument, the caller's file,
// function and line, or both. They answer null instead of throwing (being
// noexcept, the new-expression tests the result before constructing). The
// plain and nothrow forms stay the C++ runtime's, which take from the same C
// allocator.
void* operator new(std::size_t size, unsigned extra) noexcept;
void* operator new[](std::size_t size, unsigned extra) noexcept;
void* operator new(std::size_t size, const char* file, const char* function, int line) noexcept;
void* operator new[](std::size_t size, const char* file, const char* function, int line) noexcept;
void* operator new(std::size_t size, unsigned extra, const char* file, const char* function, int line) noexcept;
void* operator new[](std::size_t size, unsigned extra, const char* file, const char* function, int line) noexcept;
void operator delete(void* pointer, unsigned extra) noexcept;
void operator delete[](void* pointer, unsigned extra) noexcept;
void operator delete(void* pointer, const char* file, const char* function, int line) noexcept;
void operator delete[](void* pointer, const char* file, const char* function, int line) noexcept;
void operator delete(void* pointer, unsigned extra, const char* file, const char* function, int line) noexcept;
void operator delete[](void* pointer, unsigned extra, const char* file, const char* function, int line) noexcept;
