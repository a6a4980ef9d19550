#pragma once
#include <cstdint>

// The scene framework's allocator: every framework block comes from the
// application heap through these and goes back with XuiFree, whichever of
// them produced it. Tags are accepted for call sites and not kept.
void* XuiAllocTaggedFunc(std::uint32_t size, char const* file, char const* function, long line);
void* XuiAllocFunc(std::uint32_t size);
void* XuiReallocTaggedFunc(void* block, std::uint32_t size, char const* file, char const* function, long line);
void* XuiReallocFunc(void* block, std::uint32_t size);
void XuiFree(void* block);
// Block sizes are not tracked, so this always answers 0.
std::uint32_t XuiGetMemorySize(void* block);
