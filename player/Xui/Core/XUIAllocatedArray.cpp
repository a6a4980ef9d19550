/*
 * Packs a counted run of equally sized elements into one heap block and finds records in it by
 * text key. An insert or remove allocates a fresh block, copies the elements over bitwise and
 * releases the old block, so pointers into the old one die with it. A lookup sorts a list of
 * element numbers on first use, then halves its way through that list; the elements themselves
 * stay where they are. The sort and the search share one key comparison, which is what keeps the
 * order valid for the halving.
 */
#include "Xui/Core/XUIAllocatedArray.h"

#include <cstring>
#include <utility>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"

namespace {

// Negative when the element sorts before the key, zero on a match, positive when it sorts after.
typedef int (*SearchCompare)(XUIAllocatedArray* array, std::uint32_t element, char const* key);

// Drops the index and the block; the elements are the caller's business.
void ReleaseBlock(XUIAllocatedArray* array) {
  // IndexRoom works out the address again from the count and element size, so neither may change
  // during the life of a block. An index at that address is part of the block and must not be
  // freed by itself; one allocated separately by Sort must be.
  if (array->mIndex != array->IndexRoom()) XuiFree(array->mIndex);
  XuiFree(array);
}

// A property whose name matched no row has no definition; its key is null,
// which sorts before every text instead of being dereferenced.
char const* PropNameKey(XUIAllocatedArray* array, std::uint32_t element) {
  XUIPropertyData const* property = static_cast<XUIPropertyData const*>(array->Element(element));
  return property->mDefinition ? property->mDefinition->mName : nullptr;
}

// The status of the call is ignored. Because id starts as null, an object for which the call
// writes nothing gets a null key.
char const* ObjDataIdKey(XUIAllocatedArray* array, std::uint32_t element) {
  char const* id = nullptr;
  XUIObjectData_GetId(static_cast<XUIObjectData*>(array->Element(element)), &id);
  return id;
}

// The pointer test comes first, so two null keys are equal and strcmp is not reached with a null.
// Text is compared byte by byte, so case matters.
int CompareKeys(char const* a, char const* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return std::strcmp(a, b);
}

// The keyed operations read whole records; an array of smaller elements is
// not one of the record arrays and is left alone.
bool HoldsRecords(XUIAllocatedArray const* array, std::size_t recordSize) {
  // Elements larger than the record also pass, since the step between elements is mElementSize and
  // not the record size.
  return array && array->mCount > 0 && array->mElementSize >= recordSize;
}

// The two callbacks must order by the same key. Sort keeps an index that is already there, so keys
// must not change after the first lookup, or the halving would follow a stale order.
void* Search(XUIAllocatedArray* array, char const* key, XUIAllocatedArraySortCallback sortBy, SearchCompare compare) {
  array->Sort(sortBy);
  if (!array->mIndex) {
    // Without memory for an index the element is still there to be found.
    for (std::int32_t i = 0; i < array->mCount; ++i) {
      // This walk goes in element order and so finds the first of several equal keys; the halving
      // below may return another one of them.
      if (compare(array, static_cast<std::uint32_t>(i), key) == 0) return array->Element(i);
    }
    return nullptr;
  }
  std::int32_t low = 0;
  std::int32_t high = array->mCount;
  // Entries before low sort below the key and entries from high on sort above it, so the match can
  // only lie in between. With 5 entries mid is 2; if that one is too small, low becomes 3 and the
  // next mid is 4.
  while (high > low) {
    std::int32_t const mid = (low + high) / 2;
    int const order = compare(array, array->mIndex[mid], key);
    if (order == 0) return array->Element(array->mIndex[mid]);
    if (order < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return nullptr;
}

}  // namespace

XUIAllocatedArray* XUIAllocatedArray_Allocate(std::int32_t count, std::uint32_t elementSize,
                                              XUIAllocatedArrayConstructor constructor, std::uint32_t room) {
  if (count < 0) return nullptr;
  // For 3 elements of 6 bytes, the elements take 18 bytes, the index starts at offset 20 and takes
  // 12, so 32 bytes follow the header.
  bool const indexRoom = XUIAllocatedArray::HasIndexRoom(count, elementSize);
  // The room lies past the index room: an array without one has none.
  if (room && !indexRoom) return nullptr;
  // The elements, then room for the index of count entries when it fits.
  std::uint64_t const bytes =
      room        ? sizeof(XUIAllocatedArray) + XUIAllocatedArray::RoomOffset(count, elementSize) + room
      : indexRoom ? sizeof(XUIAllocatedArray) + XUIAllocatedArray::IndexOffset(count, elementSize) +
                        static_cast<std::uint64_t>(count) * sizeof(std::uint32_t)
                  : sizeof(XUIAllocatedArray) + static_cast<std::uint64_t>(count) * elementSize;
  // The sum is made in 64 bits, where it cannot wrap, and is only narrowed for the allocator after
  // this test.
  if (bytes > UINT32_MAX) return nullptr;
  XUIAllocatedArray* array = static_cast<XUIAllocatedArray*>(
      XuiAllocTaggedFunc(static_cast<std::uint32_t>(bytes), __FILE__, __func__, __LINE__));
  if (!array) return nullptr;
  array->mCount = count;
  array->mElementSize = elementSize;
  array->mIndex = nullptr;
  if (constructor) {
    for (std::int32_t i = 0; i < count; ++i) constructor(array->Element(i), elementSize);
  }
  return array;
}

// Destructors run while the block is still whole. Without one, whatever the elements own is left
// to the caller.
void XUIAllocatedArray_Free(XUIAllocatedArray* array, XUIAllocatedArrayDestructor destructor) {
  if (!array) return;
  if (destructor) {
    for (std::int32_t i = 0; i < array->mCount; ++i) destructor(array->Element(i));
  }
  ReleaseBlock(array);
}

// A position past the end appends. The new element is copied bitwise before the old block goes, so
// it may even point into the old array.
XUIAllocatedArray* XUIAllocatedArray_Insert(XUIAllocatedArray* array, std::uint32_t position, void const* element,
                                            XUIAllocatedArrayConstructor constructor, XUIAllocatedArrayDestructor) {
  if (!array || !element || array->mCount < 0 || array->mCount == INT32_MAX) return nullptr;
  std::uint32_t const count = static_cast<std::uint32_t>(array->mCount);
  std::size_t const size = array->mElementSize;
  if (position > count) position = count;
  XUIAllocatedArray* grown = XUIAllocatedArray_Allocate(array->mCount + 1, array->mElementSize, constructor);
  if (!grown) return nullptr;
  // With 3 elements and position 1, this copies one element, then the new one goes to slot 1, then
  // the last two go to slots 2 and 3. When appending, the last copy has zero bytes.
  std::memcpy(grown->Element(0), array->Element(0), position * size);
  std::memcpy(grown->Element(position), element, size);
  std::memcpy(grown->Element(position + 1), array->Element(position), (count - position) * size);
  // Every old element now lives on bitwise in the new block, so the old copies
  // are not destroyed: that would free what the kept elements still own.
  ReleaseBlock(array);
  return grown;
}

XUIAllocatedArray* XUIAllocatedArray_PushFront(XUIAllocatedArray* array, void const* element,
                                               XUIAllocatedArrayConstructor constructor,
                                               XUIAllocatedArrayDestructor destructor) {
  return XUIAllocatedArray_Insert(array, 0, element, constructor, destructor);
}

XUIAllocatedArray* XUIAllocatedArray_PushBack(XUIAllocatedArray* array, void const* element,
                                              XUIAllocatedArrayConstructor constructor,
                                              XUIAllocatedArrayDestructor destructor) {
  if (!array) return nullptr;
  return XUIAllocatedArray_Insert(array, static_cast<std::uint32_t>(array->mCount), element, constructor, destructor);
}

// Unlike an insert, a position out of range is refused rather than clamped. Removing the last
// remaining element gives a valid empty block, so null still means failure.
XUIAllocatedArray* XUIAllocatedArray_Remove(XUIAllocatedArray* array, std::uint32_t position,
                                            XUIAllocatedArrayConstructor constructor,
                                            XUIAllocatedArrayDestructor destructor) {
  if (!array || array->mCount <= 0 || position >= static_cast<std::uint32_t>(array->mCount)) return nullptr;
  std::uint32_t const count = static_cast<std::uint32_t>(array->mCount);
  std::size_t const size = array->mElementSize;
  XUIAllocatedArray* shrunk = XUIAllocatedArray_Allocate(array->mCount - 1, array->mElementSize, constructor);
  if (!shrunk) return nullptr;
  std::memcpy(shrunk->Element(0), array->Element(0), position * size);
  // With 4 elements and position 1, elements 2 and 3 move to slots 1 and 2.
  std::memcpy(shrunk->Element(position), array->Element(position + 1), (count - position - 1) * size);
  // Only the dropped element is destroyed; the others moved to the new block.
  if (destructor) destructor(array->Element(position));
  ReleaseBlock(array);
  return shrunk;
}

XUIAllocatedArray* XUIAllocatedArray_PopFront(XUIAllocatedArray* array, XUIAllocatedArrayConstructor constructor,
                                              XUIAllocatedArrayDestructor destructor) {
  return XUIAllocatedArray_Remove(array, 0, constructor, destructor);
}

XUIAllocatedArray* XUIAllocatedArray_PopBack(XUIAllocatedArray* array, XUIAllocatedArrayConstructor constructor,
                                             XUIAllocatedArrayDestructor destructor) {
  if (!array || array->mCount <= 0) return nullptr;
  return XUIAllocatedArray_Remove(array, static_cast<std::uint32_t>(array->mCount - 1), constructor, destructor);
}

// Takes element numbers, not places in the index; QuickSort passes the values it reads from the
// index.
int SrtComparePropName(XUIAllocatedArray* array, std::uint32_t a, std::uint32_t b) {
  return CompareKeys(PropNameKey(array, a), PropNameKey(array, b));
}

int SchComparePropName(XUIAllocatedArray* array, std::uint32_t element, char const* name) {
  return CompareKeys(PropNameKey(array, element), name);
}

int SrtCompareObjDataId(XUIAllocatedArray* array, std::uint32_t a, std::uint32_t b) {
  return CompareKeys(ObjDataIdKey(array, a), ObjDataIdKey(array, b));
}

int SchCompareObjDataId(XUIAllocatedArray* array, std::uint32_t element, char const* id) {
  return CompareKeys(ObjDataIdKey(array, element), id);
}

// Reorders only the index. Ranges of 11 or more entries are partitioned around a median of three;
// shorter ones fall through to the insertion sort at the end.
void QuickSort(XUIAllocatedArray* array, std::int32_t low, std::int32_t high, XUIAllocatedArraySortCompare compare) {
  std::uint32_t* index = array->mIndex;
  while (low + 9 < high) {
    std::int32_t const mid = (low + high) / 2;
    if (compare(array, index[mid], index[low]) < 0) std::swap(index[low], index[mid]);
    if (compare(array, index[high], index[low]) < 0) std::swap(index[low], index[high]);
    if (compare(array, index[high], index[mid]) < 0) std::swap(index[mid], index[high]);
    // The three entries are now in order, so high already belongs on the right side. The median is
    // parked at high - 1, out of the way of the partition.
    std::swap(index[mid], index[high - 1]);
    std::uint32_t const pivot = index[high - 1];
    // The entries at low and high - 1 stop both scans, so neither leaves the range.
    std::int32_t i = low;
    std::int32_t j = high - 1;
    for (;;) {
      // Both scans also stop on keys equal to the pivot, so a run of equal keys is split near the
      // middle instead of piling up on one side.
      while (compare(array, index[++i], pivot) < 0) {
      }
      while (compare(array, pivot, index[--j]) < 0) {
      }
      if (i >= j) break;
      std::swap(index[i], index[j]);
    }
    // Puts the pivot in its final place; nothing before it sorts higher and nothing after it sorts
    // lower, so both later parts leave it out.
    std::swap(index[i], index[high - 1]);
    // Recursing into the smaller part bounds the depth whatever order the
    // elements of a file arrive in.
    if (i - low < high - i) {
      // With low 0, high 100 and i 30, this call sorts 0 to 29 and the loop carries on with 31 to
      // 100.
      QuickSort(array, low, i - 1, compare);
      low = i + 1;
    } else {
      QuickSort(array, i + 1, high, compare);
      high = i - 1;
    }
  }
  // Shifts larger entries up one place until the gap fits the current one. A range of one entry,
  // or an empty one, skips the loop.
  for (std::int32_t k = low + 1; k <= high; ++k) {
    std::uint32_t const entry = index[k];
    std::int32_t j = k;
    for (; j > low && compare(array, index[j - 1], entry) > 0; --j) index[j] = index[j - 1];
    index[j] = entry;
  }
}

// Meant as the callback of Sort, which has filled the index by then; called on an array without an
// index, it does nothing.
void XUIAllocatedArray_SortByPropName(XUIAllocatedArray* array) {
  if (!HoldsRecords(array, sizeof(XUIPropertyData)) || !array->mIndex) return;
  QuickSort(array, 0, array->mCount - 1, SrtComparePropName);
}

void XUIAllocatedArray_SortByObjDataId(XUIAllocatedArray* array) {
  if (!HoldsRecords(array, sizeof(XUIObjectData)) || !array->mIndex) return;
  QuickSort(array, 0, array->mCount - 1, SrtCompareObjDataId);
}

// A null name matches a property without a definition, because two null keys compare equal.
void* XUIAllocatedArray_SearchByPropName(char const* name, XUIAllocatedArray* array) {
  if (!HoldsRecords(array, sizeof(XUIPropertyData))) return nullptr;
  return Search(array, name, XUIAllocatedArray_SortByPropName, SchComparePropName);
}

void* XUIAllocatedArray_SearchByObjDataId(char const* id, XUIAllocatedArray* array) {
  if (!HoldsRecords(array, sizeof(XUIObjectData))) return nullptr;
  return Search(array, id, XUIAllocatedArray_SortByObjDataId, SchCompareObjDataId);
}
