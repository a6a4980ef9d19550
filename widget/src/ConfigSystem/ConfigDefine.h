#pragma once
#include <cstdint>

#include "Base/StringID.h"

// The property records of the configuration tree.
namespace ConfigDefine {

// Type codes, as stored in ".par" files.
enum EConfigType : uint32_t {
  eTypeBool = 1,
  eTypeChar = 2,
  eTypeUChar = 3,
  eTypeShort = 4,
  eTypeUShort = 5,
  eTypeInt = 6,
  eTypeUInt = 7,
  eTypeLong = 8,
  eTypeULong = 9,
  eTypeFloat = 10,
  eTypeVector2 = 11,
  eTypeVector3 = 12,
  eTypeVector4 = 13,
  eTypeMatrix2X2 = 14,
  eTypeMatrix3X3 = 15,
  eTypeMatrix4X4 = 16,
  eTypeString = 17,
};
const uint32_t kFirstType = eTypeBool;
const uint32_t kLastType = eTypeString;

template <class T, int N>
struct tVector {
  T v[N];
};

template <class T, int R, int C>
struct tMatrix {
  T m[R][C];
};

// One named, typed property; `value` is owned (texts as character arrays).
struct ConfigDataNode {
  uint32_t type = 0;
  StringID name;
  void* value = nullptr;

  ConfigDataNode() = default;
  ~ConfigDataNode();
  ConfigDataNode(const ConfigDataNode&) = delete;
  ConfigDataNode& operator=(const ConfigDataNode&) = delete;
};

// How many doubles a vector or matrix type holds; 0 for the other types.
int DoubleCount(uint32_t type);
// The XML word of a type ("unsigned short"), or null.
const char* TypeName(uint32_t type);
// The type of an XML word, or 0.
uint32_t TypeFromName(const char* word);

}  // namespace ConfigDefine
