/*
 * Checks the type-erased array block that holds XUI property records and child nodes: its layout,
 * insertion and removal, its sort index, and lookups by property name or node id. Elements are raw
 * bytes to the array, so construct and destroy callbacks do the typed work, and the counters here
 * record how often they run. Insert and remove calls return the array to use from then on; a null
 * return means refusal and leaves the old array with the caller. A sort attaches an index of
 * element positions and leaves the elements in place, and a successful insertion drops that index.
 * The lookup fixtures keep their rows and values outside the arrays, so they free those arrays
 * without a destroy callback.
 */
#include "Xui/Core/XUIAllocatedArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Base/tStringID.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUIObjectData.h"
#include "Xui/Core/XUIPropertyData.h"

namespace {

// An element that owns heap memory, so a destroyed kept element or a dropped
// element left alive shows up as a double free or a leak under the sanitizers.
struct Owned {
  // Repeats the number stored behind heap, so that Values can notice an element whose pointer was
  // freed or swapped with another's.
  int value;
  // Freed by DestroyOwned. Plain assignment copies the pointer and not the number behind it, so
  // just one of the copies may ever be destroyed.
  int* heap;
};

// The callbacks are plain functions with no context argument, so their counts live in globals,
// which SetUp clears before each test of the AllocatedArray fixture.
int gConstructed = 0;
int gDestroyed = 0;

// Zeroing leaves heap null, so an element that was constructed but never filled can still go
// through DestroyOwned, where deleting null does nothing.
void ConstructOwned(void* element, std::uint32_t size) {
  ++gConstructed;
  EXPECT_EQ(size, sizeof(Owned));
  std::memset(element, 0, size);
}

// Counts the call even when heap is null, so the totals show how many elements were destroyed and
// not how many allocations were freed.
void DestroyOwned(void* element) {
  ++gDestroyed;
  Owned* owned = static_cast<Owned*>(element);
  delete owned->heap;
  owned->heap = nullptr;
}

// The caller owns the new int until the result is copied into an array, whose destroy callback
// then frees it.
Owned MakeOwned(int value) { return Owned{value, new int(value)}; }

class AllocatedArray : public ::testing::Test {
 protected:
  void SetUp() override { gConstructed = gDestroyed = 0; }

  // Fills the array by assigning over constructed elements. This loses nothing, because
  // ConstructOwned left their heap pointers null. The caller must free the result with
  // DestroyOwned; an empty list gives an array with a count of zero.
  static XUIAllocatedArray* MakeArray(std::vector<int> const& values) {
    XUIAllocatedArray* array =
        XUIAllocatedArray_Allocate(static_cast<std::int32_t>(values.size()), sizeof(Owned), ConstructOwned);
    for (std::size_t i = 0; i < values.size(); ++i) {
      *static_cast<Owned*>(array->Element(static_cast<std::uint32_t>(i))) = MakeOwned(values[i]);
    }
    return array;
  }

  // Also checks that each element still owns its own intact value.
  static std::vector<int> Values(XUIAllocatedArray* array) {
    std::vector<int> values;
    for (std::int32_t i = 0; i < array->mCount; ++i) {
      Owned const* owned = static_cast<Owned const*>(array->Element(static_cast<std::uint32_t>(i)));
      EXPECT_EQ(*owned->heap, owned->value);
      values.push_back(owned->value);
    }
    return values;
  }
};

TEST_F(AllocatedArray, AllocateLaysOutConstructedAlignedElements) {
  XUIAllocatedArray* array = XUIAllocatedArray_Allocate(3, sizeof(Owned), ConstructOwned);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->mCount, 3);
  EXPECT_EQ(array->mElementSize, sizeof(Owned));
  EXPECT_EQ(array->mIndex, nullptr);
  EXPECT_EQ(gConstructed, 3);
  // The array does not know its element type, so the first element has to meet the strictest
  // fundamental alignment.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array->Element(0)) % alignof(std::max_align_t), 0u);
  // Elements lie back to back with no gap: with a 16-byte Owned, element 2 starts 32 bytes after
  // element 0.
  EXPECT_EQ(static_cast<char*>(array->Element(2)) - static_cast<char*>(array->Element(0)),
            static_cast<std::ptrdiff_t>(2 * sizeof(Owned)));
  XUIAllocatedArray_Free(array, DestroyOwned);
  EXPECT_EQ(gDestroyed, 3);

  // A count of zero still yields a real block, which keeps null free to mean failure. Freeing it
  // runs no destroy callback, so the total stays at 3.
  XUIAllocatedArray* empty = XUIAllocatedArray_Allocate(0, 8, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->mCount, 0);
  XUIAllocatedArray_Free(empty, DestroyOwned);
  EXPECT_EQ(gDestroyed, 3);
  XUIAllocatedArray_Free(nullptr, DestroyOwned);
}

TEST_F(AllocatedArray, AllocateRefusesSizesTheAllocatorCannotTake) {
  EXPECT_EQ(XUIAllocatedArray_Allocate(-1, 4, nullptr), nullptr);
  // 1048576 elements of 4096 bytes make 4294967296 bytes, one more than a 32-bit size can hold;
  // wrapped to 32 bits the product would be 0.
  EXPECT_EQ(XUIAllocatedArray_Allocate(1 << 20, 4096, nullptr), nullptr);
  EXPECT_EQ(gConstructed, 0);
}

TEST_F(AllocatedArray, InsertPlacesTheElementAndClampsThePosition) {
  struct Case {
    std::uint32_t position;
    std::vector<int> expected;
  };
  // With three elements, position 3 is the end and appends. Position 7 lies beyond it and is
  // clamped to the same place, so both give 10, 20, 30, 99.
  Case const cases[] = {{0, {99, 10, 20, 30}}, {1, {10, 99, 20, 30}}, {3, {10, 20, 30, 99}}, {7, {10, 20, 30, 99}}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.position);
    XUIAllocatedArray* array = MakeArray({10, 20, 30});
    // A callback that does nothing is enough to get an index attached, which gives the insertion
    // one to drop.
    array->Sort([](XUIAllocatedArray*) {});
    ASSERT_NE(array->mIndex, nullptr);
    // Its bytes go into the array along with the heap pointer, so the array's element becomes the
    // owner and this local must not be destroyed.
    Owned const inserted = MakeOwned(99);
    // Clears what freeing the previous case's array added, so the check after the insertion counts
    // that insertion alone.
    gDestroyed = 0;
    XUIAllocatedArray* grown = XUIAllocatedArray_Insert(array, c.position, &inserted, ConstructOwned, DestroyOwned);
    ASSERT_NE(grown, nullptr);
    // The old index lists positions from before the insertion and has no entry for the new
    // element, so it must not survive.
    EXPECT_EQ(grown->mIndex, nullptr);
    // The existing elements move with their heap pointers. Destroying the old copies would free
    // memory that the grown array still uses.
    EXPECT_EQ(gDestroyed, 0);
    EXPECT_EQ(Values(grown), c.expected);
    XUIAllocatedArray_Free(grown, DestroyOwned);
  }
}

TEST_F(AllocatedArray, PushFrontAndBackAddAtTheEnds) {
  XUIAllocatedArray* array = MakeArray({});
  Owned const first = MakeOwned(1);
  Owned const second = MakeOwned(2);
  Owned const third = MakeOwned(3);
  // The result replaces the variable after each push, because the old pointer may no longer be
  // used once a push succeeds. The contents go from 2 to 1, 2 and then to 1, 2, 3.
  array = XUIAllocatedArray_PushBack(array, &second, ConstructOwned, DestroyOwned);
  array = XUIAllocatedArray_PushFront(array, &first, ConstructOwned, DestroyOwned);
  array = XUIAllocatedArray_PushBack(array, &third, ConstructOwned, DestroyOwned);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3}));
  XUIAllocatedArray_Free(array, DestroyOwned);
}

TEST_F(AllocatedArray, RemoveDestroysOnlyTheDroppedElement) {
  XUIAllocatedArray* array = MakeArray({10, 20, 30, 40});
  array = XUIAllocatedArray_Remove(array, 1, ConstructOwned, DestroyOwned);
  ASSERT_NE(array, nullptr);
  // The element holding 20 is destroyed and the other three are carried over alive.
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(array->mIndex, nullptr);
  EXPECT_EQ(Values(array), (std::vector<int>{10, 30, 40}));
  array = XUIAllocatedArray_PopFront(array, ConstructOwned, DestroyOwned);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(Values(array), (std::vector<int>{30, 40}));
  array = XUIAllocatedArray_PopBack(array, ConstructOwned, DestroyOwned);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(Values(array), (std::vector<int>{30}));
  // Removing the last element gives an empty array, not null, so a caller can tell success from
  // refusal.
  array = XUIAllocatedArray_PopBack(array, ConstructOwned, DestroyOwned);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->mCount, 0);
  // One call for each of the four removals, counted before the empty array is freed.
  EXPECT_EQ(gDestroyed, 4);
  XUIAllocatedArray_Free(array, DestroyOwned);
}

TEST_F(AllocatedArray, RefusedOperationsLeaveTheArrayAlone) {
  XUIAllocatedArray* array = MakeArray({10, 20});
  // Index 2 equals the count, so it is the first position past the end.
  EXPECT_EQ(XUIAllocatedArray_Remove(array, 2, ConstructOwned, DestroyOwned), nullptr);
  // Read as a signed number this index is -1, which would slip through a signed "less than count"
  // check.
  EXPECT_EQ(XUIAllocatedArray_Remove(array, 0xFFFFFFFFu, ConstructOwned, DestroyOwned), nullptr);
  // After a refusal the caller still owns the array, so it can be read here and has to be freed
  // below.
  EXPECT_EQ(Values(array), (std::vector<int>{10, 20}));
  XUIAllocatedArray_Free(array, DestroyOwned);

  XUIAllocatedArray* empty = MakeArray({});
  EXPECT_EQ(XUIAllocatedArray_PopBack(empty, ConstructOwned, DestroyOwned), nullptr);
  EXPECT_EQ(XUIAllocatedArray_PopFront(empty, ConstructOwned, DestroyOwned), nullptr);
  EXPECT_EQ(empty->mCount, 0);
  XUIAllocatedArray_Free(empty, DestroyOwned);
  EXPECT_EQ(gDestroyed, 2);

  // A block that cannot grow any further answers null and stays usable.
  XUIAllocatedArray* full = XUIAllocatedArray_Allocate(INT32_MAX, 0, nullptr);
  // Zero-sized elements let the count reach 2147483647 without storage for them, so the next push
  // fails on the count and not on memory.
  ASSERT_NE(full, nullptr);
  int const element = 0;
  EXPECT_EQ(XUIAllocatedArray_PushBack(full, &element, nullptr, nullptr), nullptr);
  EXPECT_EQ(full->mCount, INT32_MAX);
  XUIAllocatedArray_Free(full, nullptr);

  EXPECT_EQ(XUIAllocatedArray_PushBack(nullptr, &element, nullptr, nullptr), nullptr);
  EXPECT_EQ(XUIAllocatedArray_PopFront(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(AllocatedArray, SortKeepsAnExistingIndex) {
  XUIAllocatedArray* array = MakeArray({3, 1, 2});
  // Without a callback no index is created, so a later Sort with one still does its work.
  array->Sort(nullptr);
  EXPECT_EQ(array->mIndex, nullptr);
  // Static storage lets the lambdas reach the counter without a capture; a capturing lambda would
  // not convert to a function pointer.
  static int calls;
  calls = 0;
  // The callback receives an index already filled with 0, 1, 2 and has only to reorder it.
  // Swapping the ends gives 2, 1, 0.
  array->Sort([](XUIAllocatedArray* sorted) {
    ++calls;
    EXPECT_EQ(sorted->mIndex[0], 0u);
    EXPECT_EQ(sorted->mIndex[2], 2u);
    sorted->mIndex[0] = 2;
    sorted->mIndex[2] = 0;
  });
  std::uint32_t* const index = array->mIndex;
  // The index is already there, so this callback does not run: calls stays at 1 and both the
  // pointer and the order remain.
  array->Sort([](XUIAllocatedArray*) { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(array->mIndex, index);
  EXPECT_EQ(index[0], 2u);
  XUIAllocatedArray_Free(array, DestroyOwned);
}

// Receives element positions, not values, and reads the values through the array. Comparing
// instead of subtracting avoids overflow for ints that are far apart.
int CompareInts(XUIAllocatedArray* array, std::uint32_t a, std::uint32_t b) {
  int const x = *static_cast<int const*>(array->Element(a));
  int const y = *static_cast<int const*>(array->Element(b));
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Both the insertion sort alone (10 entries or fewer) and the partitioning
// (11 or more) must give ascending order over every shape of input.
TEST(AllocatedArrayQuickSort, OrdersTheIndexAscending) {
  // The fixed seed makes each run sort the same values, so a failure can be repeated.
  std::mt19937 random(7);
  int const sizes[] = {1, 2, 3, 10, 11, 12, 13, 31, 100, 1000};
  for (int size : sizes) {
    // The five shapes are ascending, descending, all equal, random with many duplicates, and
    // rising then falling. For size 5 the last one is 0, 1, 2, 1, 0.
    std::vector<std::vector<int>> shapes(5, std::vector<int>(size));
    std::iota(shapes[0].begin(), shapes[0].end(), 0);
    // Filling from the back puts 0 in the last place and size - 1 in the first, which gives
    // descending input.
    std::iota(shapes[1].rbegin(), shapes[1].rend(), 0);
    std::fill(shapes[2].begin(), shapes[2].end(), 5);
    for (int& v : shapes[3]) v = static_cast<int>(random() % 7);
    for (int i = 0; i < size; ++i) shapes[4][i] = std::min(i, size - 1 - i);
    for (std::size_t shape = 0; shape < shapes.size(); ++shape) {
      SCOPED_TRACE("size " + std::to_string(size) + " shape " + std::to_string(shape));
      XUIAllocatedArray* array = XUIAllocatedArray_Allocate(size, sizeof(int), nullptr);
      ASSERT_NE(array, nullptr);
      std::memcpy(array->Element(0), shapes[shape].data(), size * sizeof(int));
      // Both bounds are inclusive, hence mCount - 1 for the last entry.
      array->Sort([](XUIAllocatedArray* unsorted) { QuickSort(unsorted, 0, unsorted->mCount - 1, CompareInts); });
      ASSERT_NE(array->mIndex, nullptr);
      std::vector<std::uint32_t> index(array->mIndex, array->mIndex + size);
      std::vector<std::uint32_t> sortedIndex = index;
      std::sort(sortedIndex.begin(), sortedIndex.end());
      // Proves that the index is a permutation of all positions. Without this, an index repeating
      // one position would pass the ascending check below.
      for (int i = 0; i < size; ++i) ASSERT_EQ(sortedIndex[i], static_cast<std::uint32_t>(i));
      // Equal neighbours are allowed, since several shapes contain duplicates and no order among
      // equals is promised.
      for (int i = 1; i < size; ++i) ASSERT_LE(CompareInts(array, index[i - 1], index[i]), 0);
      // The elements themselves never move.
      EXPECT_EQ(std::memcmp(array->Element(0), shapes[shape].data(), size * sizeof(int)), 0);
      XUIAllocatedArray_Free(array, nullptr);
    }
  }
}

// Provides twelve property records in unsorted name order, each pointing at a definition row held
// by the fixture.
class PropertySearch : public ::testing::Test {
 protected:
  void SetUp() override {
    char const* const names[] = {"Width",   "Id",   "Anchor", "Position", "Height",   "Visible",
                                 "Opacity", "Text", "Blend",  "Scale",    "Rotation", "Pivot"};
    for (std::size_t i = 0; i < kRows; ++i) {
      mRows[i] = XUIElementPropDef{};
      mRows[i].mName = names[i];
    }
    mArray = XUIAllocatedArray_Allocate(kRows, sizeof(XUIPropertyData), nullptr);
    // The value pointers stay null because a search by name needs just the definition's name.
    for (std::uint32_t i = 0; i < kRows; ++i) Property(i) = XUIPropertyData{8, 0, &mRows[i], {nullptr}};
  }
  // No destroy callback is needed: the records point at rows that belong to the fixture and own
  // nothing.
  void TearDown() override { XUIAllocatedArray_Free(mArray, nullptr); }

  XUIPropertyData& Property(std::uint32_t i) { return *static_cast<XUIPropertyData*>(mArray->Element(i)); }

  // Must not exceed the number of names listed in SetUp, which are read by this index.
  static constexpr std::size_t kRows = 12;
  XUIElementPropDef mRows[kRows];
  XUIAllocatedArray* mArray = nullptr;
};

TEST_F(PropertySearch, FindsEveryRowByPointerOrText) {
  for (std::uint32_t i = 0; i < kRows; ++i) {
    SCOPED_TRACE(mRows[i].mName);
    // This passes the very pointer stored in the row. The copy below has the same text at another
    // address, so it can match by content alone.
    EXPECT_EQ(XUIAllocatedArray_SearchByPropName(mRows[i].mName, mArray), &Property(i));
    std::string const copy = mRows[i].mName;
    EXPECT_EQ(XUIAllocatedArray_SearchByPropName(copy.c_str(), mArray), &Property(i));
  }
  // The searches have left an index sorted by name. The names are all different, so the order must
  // be strict.
  for (std::int32_t i = 1; i < mArray->mCount; ++i) {
    EXPECT_LT(
        std::strcmp(Property(mArray->mIndex[i - 1]).mDefinition->mName, Property(mArray->mIndex[i]).mDefinition->mName),
        0);
  }
  // "Colour" would fall between "Blend" and "Height", and "Zoom" after "Width", so misses inside
  // and past the end of the order are covered.
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Colour", mArray), nullptr);
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("", mArray), nullptr);
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Zoom", mArray), nullptr);
}

TEST_F(PropertySearch, PropertiesWithoutARowSortFirstAndAreSkipped) {
  // Rows are removed before the first search, because that search builds the index and later ones
  // would keep its order. Records 3 and 7 were "Position" and "Text".
  Property(3).mDefinition = nullptr;
  Property(7).mDefinition = nullptr;
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Pivot", mArray), &Property(11));
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Position", mArray), nullptr);
  // Records without a row gather at the front of the index, so the named ones stay in one sorted
  // run behind them.
  EXPECT_EQ(Property(mArray->mIndex[0]).mDefinition, nullptr);
  EXPECT_EQ(Property(mArray->mIndex[1]).mDefinition, nullptr);
}

TEST(AllocatedArraySearch, SmallAndEmptyArrays) {
  XUIElementPropDef row{};
  row.mName = "Id";
  XUIAllocatedArray* single = XUIAllocatedArray_Allocate(1, sizeof(XUIPropertyData), nullptr);
  *static_cast<XUIPropertyData*>(single->Element(0)) = XUIPropertyData{8, 0, &row, {nullptr}};
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Id", single), single->Element(0));
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Width", single), nullptr);
  XUIAllocatedArray_Free(single, nullptr);

  XUIAllocatedArray* empty = XUIAllocatedArray_Allocate(0, sizeof(XUIPropertyData), nullptr);
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Id", empty), nullptr);
  EXPECT_EQ(XUIAllocatedArray_SearchByObjDataId("", empty), nullptr);
  EXPECT_EQ(empty->mIndex, nullptr);
  XUIAllocatedArray_Free(empty, nullptr);
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Id", nullptr), nullptr);

  // Elements smaller than a record are not read as records.
  XUIAllocatedArray* bytes = XUIAllocatedArray_Allocate(4, 1, nullptr);
  // These elements are one byte wide, so reading one as a property record would run past the
  // four-byte array. The search gives up before it builds an index.
  EXPECT_EQ(XUIAllocatedArray_SearchByPropName("Id", bytes), nullptr);
  EXPECT_EQ(XUIAllocatedArray_SearchByObjDataId("Id", bytes), nullptr);
  EXPECT_EQ(bytes->mIndex, nullptr);
  XUIAllocatedArray_Free(bytes, nullptr);
}

// Children keyed by their "Id" string property, read through the node's
// properties array and cached on the node.
char const* const kEmptyId = tStringID<char, 1, 512>::s_EmptyString;

class ChildSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    mIdRow = XUIElementPropDef{};
    mIdRow.mName = "Id";
    mWidthRow = XUIElementPropDef{};
    mWidthRow.mName = "Width";
    // The null entry at position 3 makes a child whose "Id" property holds no string.
    char const* const ids[] = {"page", "button", "title", nullptr, "zebra", "apple", "mid",
                               "k",    "b2",     "b1",    "q",     "r",     "s"};
    mChildren = XUIAllocatedArray_Allocate(kChildren, sizeof(XUIObjectData), nullptr);
    for (std::uint32_t i = 0; i < kChildren; ++i) {
      mValues[i] = XUIElementPropVal{};
      if (ids[i]) {
        mValues[i].mType = kXUIPropValTypeString;
        // The value borrows a string literal. The fixture never destructs these values, so nothing
        // tries to free it.
        mValues[i].mString = const_cast<char*>(ids[i]);
      }
      // "Width" comes first, so finding the id means going past a property with another name.
      mProperties[i] = XUIAllocatedArray_Allocate(2, sizeof(XUIPropertyData), nullptr);
      *static_cast<XUIPropertyData*>(mProperties[i]->Element(0)) = XUIPropertyData{8, 0, &mWidthRow, {nullptr}};
      *static_cast<XUIPropertyData*>(mProperties[i]->Element(1)) = XUIPropertyData{8, 0, &mIdRow, {&mValues[i]}};
      Child(i) = XUIObjectData{};
      Child(i).mProperties = mProperties[i];
    }
  }
  // The zeroed nodes carry no ownership flags, and freeing the child array runs no callback, so
  // the property arrays have to be freed one by one.
  void TearDown() override {
    for (XUIAllocatedArray* properties : mProperties) XUIAllocatedArray_Free(properties, nullptr);
    XUIAllocatedArray_Free(mChildren, nullptr);
  }

  XUIObjectData& Child(std::uint32_t i) { return *static_cast<XUIObjectData*>(mChildren->Element(i)); }

  static constexpr std::uint32_t kChildren = 13;
  XUIElementPropDef mIdRow;
  XUIElementPropDef mWidthRow;
  XUIElementPropVal mValues[kChildren];
  XUIAllocatedArray* mProperties[kChildren];
  XUIAllocatedArray* mChildren = nullptr;
};

TEST_F(ChildSearch, FindsChildrenByIdAndCachesIt) {
  EXPECT_EQ(XUIAllocatedArray_SearchByObjDataId("title", mChildren), &Child(2));
  EXPECT_EQ(XUIAllocatedArray_SearchByObjDataId("apple", mChildren), &Child(5));
  EXPECT_EQ(XUIAllocatedArray_SearchByObjDataId("b1", mChildren), &Child(9));
  EXPECT_EQ(XUIAllocatedArray_SearchByObjDataId("missing", mChildren), nullptr);
  // The cache holds the value's own string pointer and not a copy, so it is valid just as long as
  // that value keeps its string.
  EXPECT_EQ(Child(2).mId, mValues[2].mString);
  // A child without a string "Id" has the empty id and is found by it.
  EXPECT_EQ(XUIAllocatedArray_SearchByObjDataId("", mChildren), &Child(3));
  // The empty id is a fallback answer and is not stored, so the cache stays null.
  EXPECT_EQ(Child(3).mId, nullptr);
}

TEST_F(ChildSearch, IdOfANodeReadsOnlyOwnedStringValues) {
  char const* id = nullptr;
  mValues[0].mType = 2;  // an int "Id" is not an id
  XUIObjectData_GetId(&Child(0), &id);
  EXPECT_EQ(id, kEmptyId);
  EXPECT_EQ(Child(0).mId, nullptr);

  static_cast<XUIPropertyData*>(mProperties[1]->Element(1))->mFlags = 4;  // value field holds an array
  XUIObjectData_GetId(&Child(1), &id);
  EXPECT_EQ(id, kEmptyId);

  XUIObjectData_GetId(&Child(4), &id);
  EXPECT_STREQ(id, "zebra");
  // The property still says "zebra", so getting "cached" back shows that the cache wins without
  // another look at the properties. Code that changes an id must therefore drop the cached one.
  Child(4).mId = "cached";
  XUIObjectData_GetId(&Child(4), &id);
  EXPECT_STREQ(id, "cached");
}

}  // namespace
