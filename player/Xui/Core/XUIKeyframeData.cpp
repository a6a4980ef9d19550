/*
 * Manages keyframe records whose values sit in a counted array, owned by the record unless its
 * shared bit is set. A copy builds its new array completely before it touches the destination, so
 * a failure halfway only has to free that new array.
 */
#include "Xui/Core/XUIKeyframeData.h"

#include <cstring>

#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiStatus.h"

void XUIKeyframeData_Construct(XUIKeyframeData* record) { std::memset(record, 0, sizeof(*record)); }

void XUIKeyframeData_Destruct(XUIKeyframeData* record) {
  // A shared record keeps its pointer too, since the array belongs to another holder.
  if (record->mBits & kXUIKeyframeDataShared) return;
  Xui::XuiCountedArrayFree(record->mValues, XUIElementPropVal_Destruct);
  record->mValues = nullptr;
}

void XUIKeyframeData_Reset(XUIKeyframeData* record) {
  std::uint32_t const count = Xui::XuiCountedArrayCount(record->mValues);
  for (std::uint32_t i = 0; i < count; ++i) XUIElementPropVal_Reset(&record->mValues[i]);
}

void XUIKeyframeData_Detach(XUIKeyframeData*, XUIKeyframeData*) {}

std::int32_t XUIKeyframeData_CopyTo(XUIKeyframeData const* source, XUIKeyframeData* destination) {
  if (source == destination) return XUI_S_OK;
  // A negative count is taken as 0, which gives the destination a null array.
  std::uint32_t const count = source->mValueCount > 0 ? static_cast<std::uint32_t>(source->mValueCount) : 0;
  std::uint32_t const stored = Xui::XuiCountedArrayCount(source->mValues);
  XUIElementPropVal* values = nullptr;
  if (count != 0) {
    values = Xui::XuiCountedArrayAlloc<XUIElementPropVal>(count);
    if (!values) return XUI_E_OUTOFMEMORY;
    // Only the values the source really holds are copied; the rest stay empty.
    for (std::uint32_t i = 0; i < count && i < stored; ++i) {
      if (XUIElementPropVal_Copy(&values[i], &source->mValues[i]) < 0) {
        Xui::XuiCountedArrayFree(values, XUIElementPropVal_Destruct);
        return XUI_E_OUTOFMEMORY;
      }
    }
  }
  // This must come before mBits is overwritten: the old shared bit decides whether the old array
  // is freed.
  XUIKeyframeData_Destruct(destination);
  destination->mTime = source->mTime;
  // Source bits 0x5 become 0x4: interpolation 2 is kept and the shared bit dropped.
  destination->mBits = source->mBits & kXUIKeyframeDataInterpolationMask;
  destination->mEaseIn = source->mEaseIn;
  destination->mEaseOut = source->mEaseOut;
  destination->mEaseScale = source->mEaseScale;
  destination->mValueCount = static_cast<std::int32_t>(count);
  destination->mValues = values;
  return XUI_S_OK;
}
