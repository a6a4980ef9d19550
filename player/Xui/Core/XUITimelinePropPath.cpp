/*
 * Builds, copies and frees paths of property definitions. Unless the shared flag is set, a path
 * owns both its new[] array of pointers and the framework block behind each one, and the two are
 * released by different allocators. Destruct ends by zeroing the struct, so a path can be reused
 * or destructed again afterwards.
 */
#include "Xui/Core/XUITimelinePropPath.h"

#include <cstring>
#include <new>

#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiStatus.h"

namespace {

XUIElementPropDef* CopyRow(XUIElementPropDef const& row) {
  void* block = XuiAllocTaggedFunc(sizeof(XUIElementPropDef), __FILE__, __func__, __LINE__);
  if (!block) return nullptr;
  return new (block) XUIElementPropDef(row);
}

}  // namespace

void XUITimelinePropPath_Construct(XUITimelinePropPath* path) { std::memset(path, 0, sizeof(*path)); }

void XUITimelinePropPath_Destruct(XUITimelinePropPath* path) {
  if (!(path->mFlags & kXUITimelinePropPathShared) && path->mDefinitions) {
    for (std::int32_t i = 0; i < path->mCount; ++i) {
      XuiFree(path->mDefinitions[i]);
      path->mDefinitions[i] = nullptr;
    }
    delete[] path->mDefinitions;
  }
  XUITimelinePropPath_Construct(path);
}

void XUITimelinePropPath_Clear(XUITimelinePropPath* path) { XUITimelinePropPath_Destruct(path); }

std::int32_t XUITimelinePropPath_CopyTo(XUITimelinePropPath const* source, XUITimelinePropPath* destination) {
  if (source == destination) return XUI_S_OK;
  XUITimelinePropPath_Destruct(destination);
  if (source->mCount <= 0 || !source->mDefinitions) return XUI_S_OK;
  // The trailing () nulls every slot, so when a row copy fails, Destruct can walk the whole array
  // and meet only finished copies or null.
  XUIElementPropDef** definitions = new (std::nothrow) XUIElementPropDef*[source->mCount]();
  if (!definitions) return XUI_E_OUTOFMEMORY;
  destination->mDefinitions = definitions;
  destination->mCount = source->mCount;
  for (std::int32_t i = 0; i < source->mCount; ++i) {
    // A null row stays null in the copy, which keeps the other rows at their positions.
    if (!source->mDefinitions[i]) continue;
    definitions[i] = CopyRow(*source->mDefinitions[i]);
    if (!definitions[i]) {
      XUITimelinePropPath_Destruct(destination);
      return XUI_E_OUTOFMEMORY;
    }
  }
  return XUI_S_OK;
}

std::int32_t XUITimelinePropPath_InitSingle(XUITimelinePropPath* path, XUIElementPropDef const& row) {
  // Zeroes without freeing: path may be raw memory, but definitions it already owned would leak.
  XUITimelinePropPath_Construct(path);
  XUIElementPropDef** definitions = new (std::nothrow) XUIElementPropDef*[1]();
  if (!definitions) return XUI_E_OUTOFMEMORY;
  definitions[0] = CopyRow(row);
  if (!definitions[0]) {
    delete[] definitions;
    return XUI_E_OUTOFMEMORY;
  }
  path->mDefinitions = definitions;
  path->mCount = 1;
  return XUI_S_OK;
}
