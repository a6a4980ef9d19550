/*
 * Handles the lifetime, reference count and id lookup of scene-data nodes, which form a tree
 * through their children arrays. Destructing a node works down through the children it owns,
 * guided by the flag bits. The id is not stored separately: it is the text of the node's "Id"
 * property, found on first request and cached as a borrowed pointer. Code that replaces or frees
 * that property must therefore clear the cache.
 */
#include "Xui/Core/XUIObjectData.h"

#include <cstring>

#include "Base/tStringID.h"
#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIElementPropDef.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XUINamedFrame.h"
#include "Xui/Core/XUINamedframeData.h"
#include "Xui/Core/XUIPropertyData.h"
#include "Xui/Core/XUISubtimelineData.h"
#include "Xui/Core/XuiCountedArray.h"
#include "Xui/Core/XuiMemory.h"

namespace {

void DestructProperty(void* element) { XUIPropertyData_Destruct(static_cast<XUIPropertyData*>(element)); }
// Only a string value holds memory of its own; the records and the values go
// with the array right after.
void DestructPropertyInRoom(void* element) {
  XUIPropertyData* record = static_cast<XUIPropertyData*>(element);
  XUIElementPropVal* value = record->mFlags & kXUIPropertyDataOwnsValue ? record->mValue : nullptr;
  if (value && value->mType == kXUIPropValTypeString) XUIElementPropVal_Destruct(value);
}
void DestructChild(void* element) { XUIObjectData_Destruct(static_cast<XUIObjectData*>(element)); }

// Equal pointers settle it without reading any text, which also makes two nulls match; a null
// never matches a text.
bool SameText(char const* a, char const* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

// The node's "Id" property record, or null.
XUIPropertyData* IdProperty(XUIObjectData* node) {
  XUIAllocatedArray* properties = node->mProperties;
  if (!properties) return nullptr;
  for (std::int32_t i = 0; i < properties->mCount; ++i) {
    XUIPropertyData* property = static_cast<XUIPropertyData*>(properties->Element(i));
    XUIElementPropDef const* definition = property->mDefinition;
    // The search ends at the first "Id" record, even if its value is not a string; IdValue then
    // rejects it and the node counts as having no id.
    if (definition && definition->mName && SameText(definition->mName, "Id")) return property;
  }
  return nullptr;
}

// The string value of an "Id" record; only a record that owns a tagged value
// can hold one (a nested array in the same field is not a value).
XUIElementPropVal* IdValue(XUIPropertyData* property) {
  if (!property || !(property->mFlags & kXUIPropertyDataOwnsValue) || !property->mValue) return nullptr;
  return property->mValue->mType == kXUIPropValTypeString ? property->mValue : nullptr;
}

}  // namespace

void XUIObjectData_Construct(XUIObjectData* node) {
  // Zeroed flags mean the node owns neither its properties nor its children until the owner bits
  // are set. The reference count also starts at 0, so a release before the first
  // XUIObjectData_AddRef frees nothing.
  std::memset(node, 0, sizeof(*node));
  node->mClassName = tStringID<char, 1, 512>::s_EmptyString;
}

void XUIObjectData_Destruct(XUIObjectData* node) {
  // A not-owner node also keeps its pointers, and XUIObjectData_Release still frees the node's own
  // block.
  if (!node || (node->mFlags & kXUIObjectDataNotOwner)) return;
  if (node->mFlags & kXUIObjectDataOwnsProperties) {
    XUIAllocatedArray_Free(node->mProperties,
                           node->mFlags & kXUIObjectDataValuesInRoom ? DestructPropertyInRoom : DestructProperty);
    node->mProperties = nullptr;
    // The bit describes the array just freed; if it stayed, a later array with separately
    // allocated values would be released the wrong way.
    node->mFlags &= ~kXUIObjectDataValuesInRoom;
  }
  if (node->mFlags & kXUIObjectDataOwnsChildren) {
    XUIAllocatedArray_Free(node->mChildren, DestructChild);
    node->mChildren = nullptr;
  }
  // Named frames and timelines have no owner bit of their own, so only the not-owner flag above
  // protects them from release.
  Xui::XuiCountedArrayFree(node->mNamedFrames, XUINamedframeData_Destruct);
  node->mNamedFrames = nullptr;
  Xui::XuiCountedArrayFree(node->mResolvedNamedFrames, XUINamedFrame_Destruct);
  node->mResolvedNamedFrames = nullptr;
  Xui::XuiCountedArrayFree(node->mTimelines, XUISubtimelineData_Destruct);
  node->mTimelines = nullptr;
  // The cached id may point into a property text freed above.
  node->mId = nullptr;
}

void XUIObjectData_AddRef(XUIObjectData* node) {
  if (node) ++node->mRefCount;
}

std::uint32_t XUIObjectData_Release(XUIObjectData* node) {
  if (!node || node->mRefCount == 0) return 0;
  // Going from 2 to 1 only answers 1; going from 1 to 0 frees the node. A child lies inside its
  // parent's array and is no block of its own, so it must not be brought to 0 here.
  std::uint32_t const count = --node->mRefCount;
  if (count == 0) {
    XUIObjectData_Destruct(node);
    XuiFree(node);
  }
  return count;
}

void XUIObjectData_GetId(XUIObjectData* node, char const** id) {
  *id = tStringID<char, 1, 512>::s_EmptyString;
  if (!node) return;
  if (node->mId) {
    *id = node->mId;
    return;
  }
  XUIElementPropVal* value = IdValue(IdProperty(node));
  if (value && value->mString) {
    // The text still belongs to the property value, so callers must not free it or keep it past a
    // change of the id. A missing id is not cached and is searched for again on each call.
    node->mId = value->mString;
    *id = node->mId;
  }
}

XUIObjectData* XUIObjectData_FindChildById(XUIObjectData* node, char const* id) {
  if (!node || !node->mChildren) return nullptr;
  XUIAllocatedArray* children = node->mChildren;
  // The scan is linear and does not depend on the sort order. Each child visited also gets its id
  // cached if it has one.
  for (std::int32_t i = 0; i < children->mCount; ++i) {
    XUIObjectData* child = static_cast<XUIObjectData*>(children->Element(i));
    char const* childId = nullptr;
    XUIObjectData_GetId(child, &childId);
    if (SameText(childId, id)) return child;
  }
  return nullptr;
}

bool XUIObjectData_SetId(XUIObjectData* node, char const* id) {
  if (!node) return false;
  if (XUIObjectData_FindChildById(node, id)) return false;
  XUIElementPropVal* value = IdValue(IdProperty(node));
  if (!value) return true;
  // The cached id points into the old text, which the new value releases.
  node->mId = nullptr;
  // If the allocation fails, the old text stays in the value and the next XUIObjectData_GetId
  // caches it again.
  return XUIElementPropVal_SetString(value, id) >= 0;
}
