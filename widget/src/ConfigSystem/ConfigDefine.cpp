/*
 * Maps property type codes to their XML words and back, and frees property values. A value is held
 * through a void pointer, so the type code decides how it is deleted and must match the way
 * ConfigFile allocated it.
 */
#include "ConfigSystem/ConfigDefine.h"

#include <cstring>

namespace ConfigDefine {

namespace {
// Indexed by type code, so the order must follow EConfigType; entry 0 fills the place of the
// unused code 0.
const char* const kTypeNames[] = {nullptr,          "bool",      "char",         "unsigned char", "short",
                                  "unsigned short", "int",       "unsigned int", "long",          "unsigned long",
                                  "float",          "vector2",   "vector3",      "vector4",       "matrix2X2",
                                  "matrix3X3",      "matrix4X4", "string"};
}  // namespace

ConfigDataNode::~ConfigDataNode() {
  switch (type) {
    case eTypeChar:
    case eTypeUChar:
    case eTypeString:
      delete[] static_cast<char*>(value);
      break;
    case eTypeBool:
      delete static_cast<unsigned char*>(value);
      break;
    case eTypeShort:
      delete static_cast<int16_t*>(value);
      break;
    case eTypeUShort:
      delete static_cast<uint16_t*>(value);
      break;
    case eTypeInt:
    case eTypeLong:
      delete static_cast<int32_t*>(value);
      break;
    case eTypeUInt:
    case eTypeULong:
      delete static_cast<uint32_t*>(value);
      break;
    case eTypeFloat:
      delete static_cast<float*>(value);
      break;
    // Vectors and matrices are arrays of doubles. A node still at type 0 has a null value, for
    // which delete[] does nothing.
    default:
      delete[] static_cast<double*>(value);
      break;
  }
}

int DoubleCount(uint32_t type) {
  switch (type) {
    case eTypeVector2:
      return 2;
    case eTypeVector3:
      return 3;
    case eTypeVector4:
    case eTypeMatrix2X2:
      return 4;
    case eTypeMatrix3X3:
      return 9;
    case eTypeMatrix4X4:
      return 16;
    default:
      return 0;
  }
}

// The range check keeps codes such as 0 or 18 from indexing outside the names.
const char* TypeName(uint32_t type) { return type >= kFirstType && type <= kLastType ? kTypeNames[type] : nullptr; }

// The match is exact and case-sensitive; 0 is free to mean failure because the codes start at 1.
uint32_t TypeFromName(const char* word) {
  if (word == nullptr) return 0;
  for (uint32_t type = kFirstType; type <= kLastType; ++type)
    if (std::strcmp(kTypeNames[type], word) == 0) return type;
  return 0;
}

}  // namespace ConfigDefine
