/*
 * Allocates and frees keyframe arrays as two blocks: the keyframes themselves and one run of
 * property values that they share in equal slices. The first keyframe's mValues is also the start
 * of the value block, and deletion finds the block through it. The counts given to the delete call
 * must therefore match those of the allocation.
 */
#include "Xui/Core/XUIKeyFrame.h"

#include <cstring>

#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiMemory.h"

namespace {

void* AllocBytes(std::uint64_t bytes) {
  // The allocator takes a 32-bit size, so a larger product is refused here instead of being cut
  // down by the cast.
  if (bytes == 0 || bytes > UINT32_MAX) return nullptr;
  return XuiAllocTaggedFunc(static_cast<std::uint32_t>(bytes), __FILE__, __func__, __LINE__);
}

}  // namespace

XUIKeyFrame* XUIKeyFrame_AllocArray(std::uint32_t count, std::uint32_t valueCount, XUIElementPropVal** valueBlock) {
  if (valueBlock) *valueBlock = nullptr;
  if (count == 0) return nullptr;
  XUIKeyFrame* array = static_cast<XUIKeyFrame*>(AllocBytes(static_cast<std::uint64_t>(count) * sizeof(XUIKeyFrame)));
  if (!array) return nullptr;
  XUIElementPropVal* values = nullptr;
  std::uint64_t const valueTotal = static_cast<std::uint64_t>(count) * valueCount;
  if (valueTotal != 0) {
    values = static_cast<XUIElementPropVal*>(AllocBytes(valueTotal * sizeof(XUIElementPropVal)));
    if (!values) {
      XuiFree(array);
      return nullptr;
    }
    for (std::uint64_t i = 0; i < valueTotal; ++i) XUIElementPropVal_Construct(&values[i]);
  }
  for (std::uint32_t k = 0; k < count; ++k) {
    XUIKeyFrame_Construct(&array[k]);
    // With valueCount 3, keyframe 2 starts at value 6.
    array[k].mValues = values ? values + static_cast<std::uint64_t>(k) * valueCount : nullptr;
  }
  if (valueBlock) *valueBlock = values;
  return array;
}

void XUIKeyFrame_DeleteArray(XUIKeyFrame* array, std::uint32_t count, std::uint32_t valueCount) {
  if (!array) return;
  // Keyframe 0 must still point at the block's start; after XUIKeyFrame_SetPropVals on it, another
  // block would be destructed and freed here.
  if (valueCount != 0 && count != 0 && array[0].mValues) {
    std::uint64_t const valueTotal = static_cast<std::uint64_t>(count) * valueCount;
    for (std::uint64_t i = 0; i < valueTotal; ++i) XUIElementPropVal_Destruct(&array[0].mValues[i]);
    XuiFree(array[0].mValues);
  }
  XuiFree(array);
}

void XUIKeyFrame_Construct(XUIKeyFrame* keyframe) { std::memset(keyframe, 0, sizeof(*keyframe)); }

void XUIKeyFrame_SetPropVals(XUIKeyFrame* keyframe, XUIElementPropVal* values) { keyframe->mValues = values; }

void XUIKeyFrame_Destruct(XUIKeyFrame*) {}
