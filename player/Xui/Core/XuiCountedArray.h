#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Xui/Core/XuiMemory.h"

namespace Xui {

// A counted array: one framework block with a header (element size, element
// count) in front of the elements; the owner keeps the first element's
// address and the destroy functions read the count from the header. The
// header is padded so the elements stay aligned for pointers.
struct alignas(alignof(std::max_align_t)) XuiCountedArrayHeader {
  std::uint32_t mElementSize;
  std::uint32_t mCount;
};

inline XuiCountedArrayHeader* XuiCountedArrayHeaderOf(void const* first) {
  return first ? reinterpret_cast<XuiCountedArrayHeader*>(
                     const_cast<unsigned char*>(static_cast<unsigned char const*>(first))) -
                     1
               : nullptr;
}

// count zero-filled elements; null when count is 0 or the block cannot be had.
template <class T>
T* XuiCountedArrayAlloc(std::uint32_t count) {
  if (count == 0) return nullptr;
  std::uint64_t const bytes = sizeof(XuiCountedArrayHeader) + static_cast<std::uint64_t>(count) * sizeof(T);
  if (bytes > UINT32_MAX) return nullptr;
  void* block = XuiAllocTaggedFunc(static_cast<std::uint32_t>(bytes), __FILE__, __func__, __LINE__);
  if (!block) return nullptr;
  std::memset(block, 0, static_cast<std::size_t>(bytes));
  XuiCountedArrayHeader* header = static_cast<XuiCountedArrayHeader*>(block);
  header->mElementSize = sizeof(T);
  header->mCount = count;
  return reinterpret_cast<T*>(header + 1);
}

inline std::uint32_t XuiCountedArrayCount(void const* first) {
  return first ? XuiCountedArrayHeaderOf(first)->mCount : 0;
}

// Destroys the elements from last to first, then frees the block.
template <class T, class Destroy>
void XuiCountedArrayFree(T* first, Destroy destroy) {
  if (!first) return;
  for (std::uint32_t i = XuiCountedArrayCount(first); i > 0; --i) destroy(&first[i - 1]);
  XuiFree(XuiCountedArrayHeaderOf(first));
}

}  // namespace Xui
