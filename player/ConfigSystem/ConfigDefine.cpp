/*
 * Answers questions about type codes by range checks and two tables, which must stay in step with
 * the order of the enum.
 */
#include "ConfigSystem/ConfigDefine.h"

#include <cstring>

namespace ConfigDefine {

namespace {

// Indexed by the code itself; slot 0 is null because codes start at 1.
const char* const kTypeNames[kLastDataType + 1] = {
    nullptr,   "bool",         "char",      "unsigned char", "short",     "unsigned short",
    "int",     "unsigned int", "long",      "unsigned long", "float",     "vector2",
    "vector3", "vector4",      "matrix2X2", "matrix3X3",     "matrix4X4", "string",
};

// Starts at vector2: matrix3X3 is 15 - 11 = 4, which gives 9 floats.
const int kFloatCounts[] = {2, 3, 4, 4, 9, 16};

}  // namespace

bool isValidType(int type) { return type >= kFirstDataType && type <= kLastDataType; }

bool isTextType(int type) { return type == eDT_CHAR || type == eDT_UCHAR || type == eDT_STRING; }

bool isFloatType(int type) { return type >= eDT_VECTOR2 && type <= eDT_MATRIX4X4; }

int floatCountOf(int type) { return isFloatType(type) ? kFloatCounts[type - eDT_VECTOR2] : 0; }

const char* typeName(int type) { return isValidType(type) ? kTypeNames[type] : nullptr; }

int typeFromName(const char* name) {
  if (!name) return 0;
  for (int type = kFirstDataType; type <= kLastDataType; ++type) {
    if (std::strcmp(kTypeNames[type], name) == 0) return type;
  }
  return 0;
}

}  // namespace ConfigDefine
