#pragma once
#include <cstdint>

struct XUIAllocatedArray;
struct XUIElementPropDef;
struct XUIElementPropVal;

// The value field holds one owned tagged value.
constexpr std::uint16_t kXUIPropertyDataOwnsValue = 8;
// The value field holds a nested array of property records.
constexpr std::uint16_t kXUIPropertyDataNestedArray = 4;

// One property of a scene-data node, the element of its properties array.
struct XUIPropertyData {
  std::uint16_t mFlags;
  std::uint16_t mReserved;
  // Null when the property name resolved to no row of the node's class.
  XUIElementPropDef const* mDefinition;
  union {
    XUIElementPropVal* mValue;
    XUIAllocatedArray* mNested;
  };
};

void XUIPropertyData_Construct(XUIPropertyData* record);
// Releases the owned value or the nested array, then zeroes the record.
void XUIPropertyData_Destruct(XUIPropertyData* record);
void XUIPropertyData_Reset(XUIPropertyData* record);
