#pragma once
#include <cstddef>
#include <cstdint>

#include "Xui/Core/XuiMemory.h"

struct XUIAllocatedArray;

typedef void (*XUIAllocatedArrayConstructor)(void* element, std::uint32_t elementSize);
typedef void (*XUIAllocatedArrayDestructor)(void* element);
typedef void (*XUIAllocatedArraySortCallback)(XUIAllocatedArray* array);
// Orders two elements given by their element numbers.
typedef int (*XUIAllocatedArraySortCompare)(XUIAllocatedArray* array, std::uint32_t a, std::uint32_t b);

// One block holding a header and its elements inline, so a scene node's
// properties or children cost one allocation. The optional index lists the
// element numbers in key order and is built by the first lookup, in room the
// block keeps after the elements, so sorting allocates nothing; structural
// operations replace the block and return one without an index. Aligned so
// that the elements, which start right after the header, may hold pointers.
struct alignas(alignof(std::max_align_t)) XUIAllocatedArray {
  std::int32_t mCount;
  std::uint32_t mElementSize;
  std::uint32_t* mIndex;  // null until sorted; the block's own room or, if not, owned

  void* Element(std::uint32_t number) {
    return reinterpret_cast<unsigned char*>(this + 1) + static_cast<std::size_t>(number) * mElementSize;
  }
  void const* Element(std::uint32_t number) const {
    return reinterpret_cast<unsigned char const*>(this + 1) + static_cast<std::size_t>(number) * mElementSize;
  }
  // Where the index of a block made by XUIAllocatedArray_Allocate goes: after
  // the elements, at the next multiple of four bytes, unless the block would
  // then exceed the allocator's 32-bit size (many empty elements); such an
  // array allocates its index when it is sorted.
  static std::uint64_t IndexOffset(std::int32_t count, std::uint32_t elementSize) {
    std::uint64_t const elements = static_cast<std::uint64_t>(count) * elementSize;
    return (elements + alignof(std::uint32_t) - 1) / alignof(std::uint32_t) * alignof(std::uint32_t);
  }
  static bool HasIndexRoom(std::int32_t count, std::uint32_t elementSize) {
    return sizeof(XUIAllocatedArray) + IndexOffset(count, elementSize) +
               static_cast<std::uint64_t>(count) * sizeof(std::uint32_t) <=
           UINT32_MAX;
  }
  std::uint32_t* IndexRoom() {
    if (!HasIndexRoom(mCount, mElementSize)) return nullptr;
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(this + 1) +
                                            IndexOffset(mCount, mElementSize));
  }
  // Where the room asked of XUIAllocatedArray_Allocate starts: after the
  // index room, aligned as the block is.
  static std::uint64_t RoomOffset(std::int32_t count, std::uint32_t elementSize) {
    std::uint64_t const end =
        IndexOffset(count, elementSize) + static_cast<std::uint64_t>(count) * sizeof(std::uint32_t);
    return (end + alignof(XUIAllocatedArray) - 1) / alignof(XUIAllocatedArray) * alignof(XUIAllocatedArray);
  }
  void* Room() { return reinterpret_cast<unsigned char*>(this + 1) + RoomOffset(mCount, mElementSize); }
  // Gives an array without an index the identity index and lets the callback
  // order it; an existing index is kept as it is.
  void Sort(XUIAllocatedArraySortCallback callback) {
    if (!callback || mIndex || mCount < 0) return;
    mIndex = IndexRoom();
    if (!mIndex) {
      // The index size must fit the allocator's 32-bit size.
      std::uint64_t const bytes = static_cast<std::uint64_t>(mCount) * sizeof(std::uint32_t);
      if (bytes > UINT32_MAX) return;
      mIndex = static_cast<std::uint32_t*>(
          XuiAllocTaggedFunc(static_cast<std::uint32_t>(bytes), __FILE__, __func__, __LINE__));
      if (!mIndex) return;
    }
    for (std::int32_t i = 0; i < mCount; ++i) mIndex[i] = static_cast<std::uint32_t>(i);
    callback(this);
  }
};

// With `room`, the block also keeps that many bytes at Room() for what its
// elements point to, freed with the block: the structural operations below
// do not carry the room over, so such an array is not changed structurally.
XUIAllocatedArray* XUIAllocatedArray_Allocate(std::int32_t count, std::uint32_t elementSize,
                                              XUIAllocatedArrayConstructor constructor, std::uint32_t room = 0);
void XUIAllocatedArray_Free(XUIAllocatedArray* array, XUIAllocatedArrayDestructor destructor);

// Structural operations answer a new block, which the caller stores in place
// of the old one, or null with the old one untouched.
XUIAllocatedArray* XUIAllocatedArray_Insert(XUIAllocatedArray* array, std::uint32_t position, void const* element,
                                            XUIAllocatedArrayConstructor constructor,
                                            XUIAllocatedArrayDestructor destructor);
XUIAllocatedArray* XUIAllocatedArray_PushFront(XUIAllocatedArray* array, void const* element,
                                               XUIAllocatedArrayConstructor constructor,
                                               XUIAllocatedArrayDestructor destructor);
XUIAllocatedArray* XUIAllocatedArray_PushBack(XUIAllocatedArray* array, void const* element,
                                              XUIAllocatedArrayConstructor constructor,
                                              XUIAllocatedArrayDestructor destructor);
XUIAllocatedArray* XUIAllocatedArray_Remove(XUIAllocatedArray* array, std::uint32_t position,
                                            XUIAllocatedArrayConstructor constructor,
                                            XUIAllocatedArrayDestructor destructor);
XUIAllocatedArray* XUIAllocatedArray_PopFront(XUIAllocatedArray* array, XUIAllocatedArrayConstructor constructor,
                                              XUIAllocatedArrayDestructor destructor);
XUIAllocatedArray* XUIAllocatedArray_PopBack(XUIAllocatedArray* array, XUIAllocatedArrayConstructor constructor,
                                             XUIAllocatedArrayDestructor destructor);

// Index sorts: elements are XUIPropertyData keyed by their row's name, or
// XUIObjectData keyed by their "Id" text.
void XUIAllocatedArray_SortByPropName(XUIAllocatedArray* array);
void XUIAllocatedArray_SortByObjDataId(XUIAllocatedArray* array);
// The matching element, or null; builds the index on first use.
void* XUIAllocatedArray_SearchByPropName(char const* name, XUIAllocatedArray* array);
void* XUIAllocatedArray_SearchByObjDataId(char const* id, XUIAllocatedArray* array);

// Keys compare equal when they are one pointer, otherwise by text.
int SrtComparePropName(XUIAllocatedArray* array, std::uint32_t a, std::uint32_t b);
int SchComparePropName(XUIAllocatedArray* array, std::uint32_t element, char const* name);
int SrtCompareObjDataId(XUIAllocatedArray* array, std::uint32_t a, std::uint32_t b);
int SchCompareObjDataId(XUIAllocatedArray* array, std::uint32_t element, char const* id);

// Sorts index entries low..high (both inclusive) in ascending order.
void QuickSort(XUIAllocatedArray* array, std::int32_t low, std::int32_t high, XUIAllocatedArraySortCompare compare);
