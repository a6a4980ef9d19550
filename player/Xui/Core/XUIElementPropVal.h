#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class IXUIPropObj;

// Value types of a tagged property value.
constexpr std::uint32_t kXUIPropValTypeEmpty = 0;
constexpr std::uint32_t kXUIPropValTypeBool = 1;
constexpr std::uint32_t kXUIPropValTypeInt = 2;
constexpr std::uint32_t kXUIPropValTypeUint = 3;
constexpr std::uint32_t kXUIPropValTypeFloat = 4;
constexpr std::uint32_t kXUIPropValTypeString = 5;  // owns a heap copy of the text
constexpr std::uint32_t kXUIPropValTypeColor = 6;   // r, g, b, a floats 0..1
constexpr std::uint32_t kXUIPropValTypeVector = 7;  // x, y, z
constexpr std::uint32_t kXUIPropValTypeQuaternion = 8;
constexpr std::uint32_t kXUIPropValTypePropObj = 9;  // not owned
constexpr std::uint32_t kXUIPropValTypeCustom = 10;  // two words

// A tagged property value: a type word and 16 bytes of payload. Only a string
// payload owns memory; the payload is a union so it can hold a real pointer.
struct XUIElementPropVal {
  std::uint32_t mType;
  union {
    std::uint32_t mWords[4];
    std::int32_t mInt;
    std::uint32_t mUint;
    float mFloats[4];
    char* mString;
    IXUIPropObj* mPropObj;
  };
};

void XUIElementPropVal_Construct(XUIElementPropVal* v);
// These set the type and payload on raw memory; nothing is released.
void XUIElementPropVal_ConstructFromInt(XUIElementPropVal* v, std::int32_t value);
void XUIElementPropVal_ConstructFromUint(XUIElementPropVal* v, std::uint32_t value);
void XUIElementPropVal_ConstructFromFloat(XUIElementPropVal* v, float value);
void XUIElementPropVal_ConstructFromVector(XUIElementPropVal* v, float const xyz[3]);
void XUIElementPropVal_ConstructFromQuaternion(XUIElementPropVal* v, float const xyzw[4]);
// Zeroes dst first: whatever it held is not released.
std::int32_t XUIElementPropVal_CopyConstruct(XUIElementPropVal* dst, XUIElementPropVal const* src);
void XUIElementPropVal_Destruct(XUIElementPropVal* v);
void XUIElementPropVal_Clear(XUIElementPropVal* v);
// Releases a held string and sets type 0; the payload words stay.
void XUIElementPropVal_Reset(XUIElementPropVal* v);

void XUIElementPropVal_SetBool(XUIElementPropVal* v, std::int32_t value);
void XUIElementPropVal_SetInt(XUIElementPropVal* v, std::int32_t value);
void XUIElementPropVal_SetUint(XUIElementPropVal* v, std::uint32_t value);
void XUIElementPropVal_SetFloat(XUIElementPropVal* v, float value);
void XUIElementPropVal_SetIXUIPropObj(XUIElementPropVal* v, IXUIPropObj* object);
void XUIElementPropVal_SetVector(XUIElementPropVal* v, float const xyz[3]);
void XUIElementPropVal_SetXUIVector(XUIElementPropVal* v, float x, float y, float z);
void XUIElementPropVal_SetQuaternion(XUIElementPropVal* v, float const xyzw[4]);
void XUIElementPropVal_SetXUIQuaternion(XUIElementPropVal* v, float x, float y, float z, float w);
void XUIElementPropVal_SetColorFromARGB(XUIElementPropVal* v, int a, int r, int g, int b);
// The raw 32-bit value goes into the first payload word; nothing else is set.
void XUIElementPropVal_SetColorFromUint(XUIElementPropVal* v, std::uint32_t argb);
// 0, or 0x8007000e with v unchanged when the copy cannot be allocated.
std::int32_t XUIElementPropVal_SetString(XUIElementPropVal* v, char const* text);
void XUIElementPropVal_SetCustom(XUIElementPropVal* v, std::uint32_t first, std::uint32_t second);

std::int32_t XUIElementPropVal_Copy(XUIElementPropVal* dst, XUIElementPropVal const* src);
std::int32_t XUIElementPropVal_IsEqual(XUIElementPropVal const* a, XUIElementPropVal const* b);

// Parses text of the given type; missing numbers become 0. Types 9 and 10
// have no text form (0x80004005), unknown types leave v alone and answer 0.
std::int32_t XUIElementPropVal_FromString(XUIElementPropVal* v, std::uint32_t type, char const* text);
std::int32_t XUIElementPropVal_GetStringLen(XUIElementPropVal const* v, std::uint32_t* length);
// The text form in a new framework block that the caller frees with XuiFree.
std::int32_t XUIElementPropVal_ToString(XUIElementPropVal const* v, char** out);
// Not supported: 0x80004005.
std::int32_t XUIElementPropVal_ToBinary(XUIElementPropVal const* v, void* out, std::uint32_t* size);

namespace Xui {
// Bytes of payload a value of the type carries (0 for empty, strings and
// unknown types).
inline std::size_t XuiPropValPayloadSize(std::uint32_t type) {
  switch (type) {
    case kXUIPropValTypeBool:
    case kXUIPropValTypeInt:
    case kXUIPropValTypeUint:
    case kXUIPropValTypeFloat:
      return 4;
    case kXUIPropValTypePropObj:
      return sizeof(IXUIPropObj*);
    case kXUIPropValTypeCustom:
      return 8;
    case kXUIPropValTypeVector:
      return 12;
    case kXUIPropValTypeColor:
    case kXUIPropValTypeQuaternion:
      return 16;
    default:
      return 0;
  }
}

// Copies the payload of a value of the type; by fixed sizes, as every scene
// element's properties are set this way and a copy of unknown size is a call.
inline void XuiCopyPropValPayload(void* to, void const* from, std::uint32_t type) {
  switch (XuiPropValPayloadSize(type)) {
    case 4:
      std::memcpy(to, from, 4);
      return;
    case 8:
      std::memcpy(to, from, 8);
      return;
    case 12:
      std::memcpy(to, from, 12);
      return;
    case 16:
      std::memcpy(to, from, 16);
      return;
    default:
      return;
  }
}
}  // namespace Xui
