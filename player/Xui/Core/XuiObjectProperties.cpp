/*
 * Finds, reads and writes object properties through the tables of their classes. An id is a row's
 * position in the table of the level the handle names, so an id obtained at one level must be used
 * with that level. Names are resolved by FindByName from maps that IndexNames fills, which counts
 * on the order XuiSortPropDefTable gives. A row of type kXUIPropValTypePropObj stands for a nested
 * table: definition and count queries follow it, while get and set refuse it.
 */
#include "Xui/Core/XuiObjectProperties.h"

#include <cstdlib>
#include <cstring>

#include "Base/StillScene.h"
#include "Xui/Core/IXUIPropObj.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassInfo.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"

using Xui::XuiClassInfo;
using Xui::XuiClassNode;

namespace {

// The row of a level's class by id, or the status that says why there is none.
std::int32_t RowOf(_XUIOBJ* object, std::uint32_t id, XUIElementPropDef const** row) {
  // Only the node has to be live here; callers that touch the instance check for it themselves.
  _XUICLASS* handle = XuiGetObjectClass(object);
  if (!handle) return XUI_E_INVALID_HANDLE;
  XuiClassInfo const* info = XuiClassNode(handle);
  // A class without properties has count 0, so each id stops here before mPropDefs is indexed.
  if (id >= info->mPropDefCount) return XUI_E_PROPERTY_NOT_FOUND;
  *row = &info->mPropDefs[id];
  return XUI_S_OK;
}

// The property object a type 9 row keeps at its offset in the instance.
std::int32_t EmbeddedPropObj(_XUIOBJ* object, XUIElementPropDef const* row, IXUIPropObj** out) {
  void* instance = nullptr;
  if (XuiObjectFromHandle(object, &instance) < 0) return XUI_E_INVALID_HANDLE;
  IXUIPropObj* embedded = nullptr;
  // The offset is in bytes from the start of this level's instance. Copying the bytes reads the
  // pointer without treating that address as a typed object.
  std::memcpy(&embedded, static_cast<unsigned char*>(instance) + row->mValueOffset, sizeof(embedded));
  if (!embedded) return XUI_E_NO_PROPERTY_OBJECT;
  *out = embedded;
  return XUI_S_OK;
}

// The way to a nested table when there is only a class and no instance to ask. The row count is
// dropped, so the caller receives just the first row's address.
std::int32_t SubTableOf(XUIElementPropDef const* row, XUIElementPropDef const** out) {
  if (!row->mSubTable) return XUI_E_FAIL;
  unsigned long count = 0;
  *out = row->mSubTable(&count);
  return XUI_S_OK;
}

}  // namespace

// Null names compare as empty text and so sort to the front.
int _propDefSrtCmpFunc(void const* a, void const* b) {
  char const* nameA = static_cast<XUIElementPropDef const*>(a)->mName;
  char const* nameB = static_cast<XUIElementPropDef const*>(b)->mName;
  if (nameA == nameB) return 0;
  return std::strcmp(nameA ? nameA : "", nameB ? nameB : "");
}

// bsearch passes the key first and the row second. The order must agree with _propDefSrtCmpFunc,
// or the search misses rows that are present.
int _propDefSchCmpFunc(void const* name, void const* row) {
  char const* key = static_cast<char const*>(name);
  char const* rowName = static_cast<XUIElementPropDef const*>(row)->mName;
  if (key == rowName) return 0;
  return std::strcmp(key ? key : "", rowName ? rowName : "");
}

namespace Xui {

void XuiSortPropDefTable(XUIElementPropDef* rows, std::uint32_t count) {
  if (!rows || count == 0) return;
  std::qsort(rows, count, sizeof(XUIElementPropDef), _propDefSrtCmpFunc);
  // Sorting moves whole rows, so mIndex is rewritten to match the new positions. Rows Width, Id,
  // Height end as Height 0, Id 1, Width 2, and ids taken before the sort no longer hold.
  for (std::uint32_t i = 0; i < count; ++i) rows[i].mIndex = i;
}

// Run once the table is in its final order, since both maps store row positions.
void XuiClassInfo::IndexNames() {
  mRowByPointer.reserve(mPropDefCount);
  mRowByText.reserve(mPropDefCount);
  for (std::uint32_t i = 0; i < mPropDefCount; ++i) {
    char const* name = mPropDefs[i].mName;
    // emplace keeps the first entry, so a name pointer shared by several rows stays with the
    // lowest one.
    if (name) mRowByPointer.emplace(name, i);
    // A text the search misses (a table not sorted by name) stays missed.
    char const* text = name ? name : "";
    // Stores the row the search lands on, not i, so rows with equal text all lead to one result.
    void const* found = std::bsearch(text, mPropDefs, mPropDefCount, sizeof(XUIElementPropDef), _propDefSchCmpFunc);
    if (found)
      mRowByText.emplace(text, static_cast<std::uint32_t>(static_cast<XUIElementPropDef const*>(found) - mPropDefs));
  }
}

std::int32_t XuiClassInfo::FindByName(char const* name, std::uint32_t* id) const {
  if (!name || !mPropDefs) return XUI_E_PROPERTY_NOT_FOUND;
  // The pointer is tried first, which finds names taken from the table itself without comparing
  // text. When two rows hold equal text at different addresses, this gives the row that owns the
  // pointer, while the text map gives the one bsearch chose.
  auto const byPointer = mRowByPointer.find(name);
  if (byPointer != mRowByPointer.end()) {
    *id = byPointer->second;
    return XUI_S_OK;
  }
  auto const byText = mRowByText.find(name);
  if (byText == mRowByText.end()) return XUI_E_PROPERTY_NOT_FOUND;
  *id = byText->second;
  return XUI_S_OK;
}

}  // namespace Xui

// On a dead handle the result is null and count is left as it was, so callers should test the
// pointer first.
XUIElementPropDef const* XuiObjectGetPropDef(_XUIOBJ* object, std::uint32_t* count) {
  _XUICLASS* handle = XuiGetObjectClass(object);
  if (!handle) return nullptr;
  if (count) *count = XuiClassNode(handle)->mPropDefCount;
  return XuiClassNode(handle)->mPropDefs;
}

// A level without an instance still resolves names, as only its class is consulted.
std::int32_t XuiObjectGetPropertyId(_XUIOBJ* object, char const* name, std::uint32_t* id) {
  if (!id) return XUI_E_POINTER;
  _XUICLASS* handle = XuiGetObjectClass(object);
  if (!handle) return XUI_E_INVALID_HANDLE;
  return XuiClassNode(handle)->FindByName(name, id);
}

std::int32_t XuiObjectGetPropertyDef(_XUIOBJ* object, char const* name, XUIElementPropDef const** out) {
  if (!out) return XUI_E_POINTER;
  std::uint32_t id = 0;
  std::int32_t status = XuiObjectGetPropertyId(object, name, &id);
  if (status < 0) return status;
  // The class cannot be null here, because the lookup above has just succeeded through the same
  // handle.
  XUIElementPropDef const* row = &XuiClassNode(XuiGetObjectClass(object))->mPropDefs[id];
  if (row->mType != kXUIPropValTypePropObj) {
    *out = row;
    return XUI_S_OK;
  }
  // The nested table comes from the object stored in the instance, so this branch fails where a
  // plain row would succeed if the instance or the stored pointer is null.
  IXUIPropObj* embedded = nullptr;
  status = EmbeddedPropObj(object, row, &embedded);
  if (status < 0) return status;
  unsigned long count = 0;
  *out = embedded->GetPropDef(&count);
  return XUI_S_OK;
}

// Works from the class alone: a nested row is answered by its mSubTable function and not by a live
// property object.
std::int32_t XuiClassGetPropertyDef(_XUICLASS* handle, char const* name, XUIElementPropDef const** out) {
  if (!out) return XUI_E_POINTER;
  if (!handle) return XUI_E_INVALID_HANDLE;
  XuiClassInfo const* info = XuiClassNode(handle);
  std::uint32_t id = 0;
  std::int32_t const status = info->FindByName(name, &id);
  if (status < 0) return status;
  XUIElementPropDef const* row = &info->mPropDefs[id];
  if (row->mType == kXUIPropValTypePropObj) return SubTableOf(row, out);
  *out = row;
  return XUI_S_OK;
}

std::int32_t XuiClassGetPropertyDefById(_XUICLASS* handle, std::uint32_t id, XUIElementPropDef const** out) {
  if (!out) return XUI_E_POINTER;
  if (!handle) return XUI_E_INVALID_HANDLE;
  XuiClassInfo const* info = XuiClassNode(handle);
  // Checked against this class's own count; ids do not run on into the base class's table.
  if (id >= info->mPropDefCount) return XUI_E_PROPERTY_NOT_FOUND;
  XUIElementPropDef const* row = &info->mPropDefs[id];
  if (row->mType == kXUIPropValTypePropObj) return SubTableOf(row, out);
  *out = row;
  return XUI_S_OK;
}

// Goes through the class, so even a nested row is resolved without reading the instance, unlike in
// XuiObjectGetPropertyDef.
std::int32_t XuiObjectGetPropertyDefById(_XUIOBJ* object, std::uint32_t id, XUIElementPropDef const** out) {
  _XUICLASS* handle = XuiGetObjectClass(object);
  if (!handle) return XUI_E_INVALID_HANDLE;
  return XuiClassGetPropertyDefById(handle, id, out);
}

std::int32_t XuiObjectGetPropertyRef(_XUIOBJ* object, std::uint32_t id, void** out) {
  if (!out) return XUI_E_POINTER;
  // Checked, so a bad id never yields an address outside the instance.
  XUIElementPropDef const* row = nullptr;
  std::int32_t const status = RowOf(object, id, &row);
  if (status < 0) return status;
  void* instance = nullptr;
  if (XuiObjectFromHandle(object, &instance) < 0) return XUI_E_INVALID_HANDLE;
  *out = static_cast<unsigned char*>(instance) + row->mValueOffset;
  return XUI_S_OK;
}

// A plain property counts as 1; a nested one gives the number of rows in its embedded object's
// table.
std::int32_t XuiObjectGetPropertyCount(_XUIOBJ* object, std::uint32_t id, std::uint32_t* count) {
  if (!count) return XUI_E_POINTER;
  XUIElementPropDef const* row = nullptr;
  std::int32_t status = RowOf(object, id, &row);
  if (status < 0) return status;
  if (row->mType != kXUIPropValTypePropObj) {
    *count = 1;
    return XUI_S_OK;
  }
  IXUIPropObj* embedded = nullptr;
  status = EmbeddedPropObj(object, row, &embedded);
  if (status < 0) return status;
  unsigned long rows = 0;
  // Called for the count alone; the returned table is not needed.
  embedded->GetPropDef(&rows);
  *count = static_cast<std::uint32_t>(rows);
  return XUI_S_OK;
}

// The unnamed third argument is ignored. A row without a getter gives XUI_E_FAIL before the
// instance is looked at, so that status can also come from a level that has none.
std::int32_t XuiObjectGetProperty(_XUIOBJ* object, std::uint32_t id, std::uint32_t, XUIElementPropVal* out) {
  if (!out) return XUI_E_POINTER;
  XUIElementPropDef const* row = nullptr;
  std::int32_t const status = RowOf(object, id, &row);
  if (status < 0) return status;
  if (!row->mGetter) return XUI_E_FAIL;
  void* instance = nullptr;
  if (XuiObjectFromHandle(object, &instance) < 0) return XUI_E_INVALID_HANDLE;
  // Nested rows are refused even when they have a getter; their values belong to the embedded
  // object.
  if (row->mType == kXUIPropValTypePropObj) return XUI_E_FAIL;
  return row->mGetter(id, instance, out);
}

std::int32_t XuiObjectSetProperty(_XUIOBJ* object, std::uint32_t id, std::uint32_t, XUIElementPropVal const* value) {
  if (!value) return XUI_E_POINTER;
  XUIElementPropDef const* row = nullptr;
  std::int32_t const status = RowOf(object, id, &row);
  if (status < 0) return status;
  if (!row->mSetter) return XUI_E_FAIL;
  void* instance = nullptr;
  if (XuiObjectFromHandle(object, &instance) < 0) return XUI_E_INVALID_HANDLE;
  // Here a nested row gives XUI_E_PROPERTY_TYPE, where the getter side answers XUI_E_FAIL.
  if (row->mType == kXUIPropValTypePropObj) return XUI_E_PROPERTY_TYPE;
  // Placed after the checks, so a rejected call marks nothing, but before the setter, so the mark
  // is made even if the setter then fails.
  StillScene::Mark();
  return row->mSetter(id, instance, value);
}
