#pragma once
// Property types of the configuration tree and the value records the typed
// getters fill.

namespace ConfigDefine {

// The type codes, as stored in ".par" files.
enum eDataType {
  eDT_BOOL = 1,
  eDT_CHAR = 2,
  eDT_UCHAR = 3,
  eDT_SHORT = 4,
  eDT_USHORT = 5,
  eDT_INT = 6,
  eDT_UINT = 7,
  eDT_LONG = 8,
  eDT_ULONG = 9,
  eDT_FLOAT = 10,
  eDT_VECTOR2 = 11,
  eDT_VECTOR3 = 12,
  eDT_VECTOR4 = 13,
  eDT_MATRIX2X2 = 14,
  eDT_MATRIX3X3 = 15,
  eDT_MATRIX4X4 = 16,
  eDT_STRING = 17,
};

const int kFirstDataType = eDT_BOOL;
const int kLastDataType = eDT_STRING;

template <int N>
struct tVector {
  float v[N];
};

// Row by row.
template <int N>
struct tMatrix {
  float m[N][N];
};

bool isValidType(int type);
// Types 2, 3 and 17 hold zero-terminated text.
bool isTextType(int type);
// Types 11 to 16 hold floats.
bool isFloatType(int type);
// The number of floats of types 11 to 16, 0 for the others.
int floatCountOf(int type);
// The name of the type in the XML form ("unsigned short"), null for a bad code.
const char* typeName(int type);
// The code of an XML type name, 0 for none.
int typeFromName(const char* name);

}  // namespace ConfigDefine
