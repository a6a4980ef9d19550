/*
 * Clears and releases the record of one loaded track, together with the runtime keyframes built
 * from it and lent to bindings, so those bindings must be done with them before the record goes.
 */
#include "Xui/Core/XUISubtimelineData.h"

#include <cstring>

#include "Base/Heap.h"
#include "Xui/Core/XUIKeyFrame.h"
#include "Xui/Core/XUIKeyframeData.h"
#include "Xui/Core/XUITimelinePropPath.h"
#include "Xui/Core/XuiCountedArray.h"

void XUISubtimelineData_Construct(XUISubtimelineData* record) { std::memset(record, 0, sizeof(*record)); }

void XUISubtimelineData_Destruct(XUISubtimelineData* record) {
  if (record->mFlags & kXUISubtimelineDataShared) return;
  Xui::XuiCountedArrayFree(record->mPaths, XUITimelinePropPath_Destruct);
  record->mPaths = nullptr;
  gf_free(record->mPathWords);
  record->mPathWords = nullptr;
  Xui::XuiCountedArrayFree(record->mKeyframes, XUIKeyframeData_Destruct);
  record->mKeyframes = nullptr;
  std::uint32_t const keyframes = record->mKeyframeCount > 0 ? static_cast<std::uint32_t>(record->mKeyframeCount) : 0;
  std::uint32_t const paths = record->mPathCount > 0 ? static_cast<std::uint32_t>(record->mPathCount) : 0;
  // Each runtime keyframe holds one value per path, so the path count is passed along; negative
  // counts were turned into 0 above.
  XUIKeyFrame_DeleteArray(record->mRuntimeKeyframes, keyframes, paths);
  record->mRuntimeKeyframes = nullptr;
}
