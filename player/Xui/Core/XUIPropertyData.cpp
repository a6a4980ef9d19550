/*
 * Sets up and releases property records, whose flag bits tell whether the value field owns one
 * value or a nested array; nested records go through the same destruct, so a tree of records is
 * released recursively.
 */
#include "Xui/Core/XUIPropertyData.h"

#include <cstring>

#include "Xui/Core/XUIAllocatedArray.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiMemory.h"

namespace {

void DestructElement(void* element) { XUIPropertyData_Destruct(static_cast<XUIPropertyData*>(element)); }

}  // namespace

void XUIPropertyData_Construct(XUIPropertyData* record) { std::memset(record, 0, sizeof(*record)); }

void XUIPropertyData_Destruct(XUIPropertyData* record) {
  if (record->mFlags & kXUIPropertyDataOwnsValue) {
    if (record->mValue) {
      XUIElementPropVal_Destruct(record->mValue);
      XuiFree(record->mValue);
    }
  } else if (record->mFlags & kXUIPropertyDataNestedArray) {
    XUIAllocatedArray_Free(record->mNested, DestructElement);
  }
  // With the flags cleared, a second destruct finds nothing to release.
  XUIPropertyData_Construct(record);
}

void XUIPropertyData_Reset(XUIPropertyData* record) { XUIPropertyData_Destruct(record); }
