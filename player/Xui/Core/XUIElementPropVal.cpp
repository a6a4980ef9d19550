/*
 * Holds one property value of a type chosen at run time and converts it to and from text. The type
 * tag decides how the payload is read and whether it owns memory: a string value owns a heap copy
 * of its text, and the setters release that copy before they store something new. A value must
 * therefore be constructed before its first setter and destructed at the end. Writing text runs
 * the same print routine twice, once to measure and once to fill the buffer.
 */
#include "Xui/Core/XUIElementPropVal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Xui/Core/XuiMemory.h"
#include "Xui/Core/XuiStatus.h"

namespace {

// Leaves the type tag as it was; callers set a new tag or zero the value right after, and the null
// pointer keeps the text from being freed twice.
void ReleaseString(XUIElementPropVal* v) {
  if (v->mType == kXUIPropValTypeString) {
    XuiFree(v->mString);
    v->mString = nullptr;
  }
}

// Releases nothing, so a live value must go through ReleaseString first or its text is lost.
void Zero(XUIElementPropVal* v) { std::memset(v, 0, sizeof(*v)); }

}  // namespace

namespace {

using Xui::XuiPropValPayloadSize;

// Null text is replaced before strlen, so a null result means that no copy could be made. A length
// of UINT32_MAX is refused because adding the terminator would wrap the 32-bit size to zero.
char* DuplicateText(char const* text) {
  if (!text) text = "";
  std::size_t const length = std::strlen(text);
  if (length >= UINT32_MAX) return nullptr;
  char* copy =
      static_cast<char*>(XuiAllocTaggedFunc(static_cast<std::uint32_t>(length + 1), __FILE__, __func__, __LINE__));
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

// A colour component as the byte of its text form. Rounded, so that a colour
// read from text prints as the same text (128 / 255 x 255 is a hair below
// 128); out-of-range floats are clamped rather than converted undefined.
std::uint32_t ColorByte(float component) {
  // A component of 0.5 becomes 127.5 + 0.5 = 128.
  float const scaled = component * 255.0f + 0.5f;
  // Written as a negated test so that a NaN also ends up here instead of in the cast.
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<std::uint32_t>(scaled);
}

// Prints the text form into buffer (may be null with size 0); answers the
// length as snprintf does, or -1 for a type without a text form.
int Print(XUIElementPropVal const* v, char* buffer, std::size_t size) {
  float const* f = v->mFloats;
  switch (v->mType) {
    case kXUIPropValTypeEmpty:
      return std::snprintf(buffer, size, "%s", "");
    case kXUIPropValTypeBool:
      return std::snprintf(buffer, size, "%s", v->mUint ? "true" : "false");
    case kXUIPropValTypeInt:
    case kXUIPropValTypeUint:
      // Unsigned values are printed as signed ones: 4294967295 becomes -1, which FromString turns
      // back into the same bits.
      return std::snprintf(buffer, size, "%d", v->mInt);
    case kXUIPropValTypeFloat:
      // Six decimals are kept, so 0.5 prints as 0.500000 and 0.0000001 as 0.000000.
      return std::snprintf(buffer, size, "%f", static_cast<double>(f[0]));
    case kXUIPropValTypeString:
      return std::snprintf(buffer, size, "%s", v->mString ? v->mString : "");
    case kXUIPropValTypeColor: {
      // The floats are in red, green, blue, alpha order, while the text has alpha in the top byte.
      // Opaque red, with floats 1, 0, 0, 1, prints as 0xffff0000. Leading zeros are dropped, which
      // does not matter to the hexadecimal scan in FromString.
      std::uint32_t const argb = ColorByte(f[3]) << 24 | ColorByte(f[0]) << 16 | ColorByte(f[1]) << 8 | ColorByte(f[2]);
      return std::snprintf(buffer, size, "0x%x", argb);
    }
    case kXUIPropValTypeVector:
      return std::snprintf(buffer, size, "%f,%f,%f", static_cast<double>(f[0]), static_cast<double>(f[1]),
                           static_cast<double>(f[2]));
    case kXUIPropValTypeQuaternion:
      return std::snprintf(buffer, size, "%f,%f,%f,%f", static_cast<double>(f[0]), static_cast<double>(f[1]),
                           static_cast<double>(f[2]), static_cast<double>(f[3]));
    default:
      return -1;
  }
}

}  // namespace

void XUIElementPropVal_Construct(XUIElementPropVal* v) { Zero(v); }

// On raw memory: zeroed first, so the setters find no string to release.
void XUIElementPropVal_ConstructFromInt(XUIElementPropVal* v, std::int32_t value) {
  Zero(v);
  XUIElementPropVal_SetInt(v, value);
}

void XUIElementPropVal_ConstructFromUint(XUIElementPropVal* v, std::uint32_t value) {
  Zero(v);
  XUIElementPropVal_SetUint(v, value);
}

void XUIElementPropVal_ConstructFromFloat(XUIElementPropVal* v, float value) {
  Zero(v);
  XUIElementPropVal_SetFloat(v, value);
}

void XUIElementPropVal_ConstructFromVector(XUIElementPropVal* v, float const xyz[3]) {
  Zero(v);
  XUIElementPropVal_SetVector(v, xyz);
}

void XUIElementPropVal_ConstructFromQuaternion(XUIElementPropVal* v, float const xyzw[4]) {
  Zero(v);
  XUIElementPropVal_SetQuaternion(v, xyzw);
}

// For raw memory only: a live dst would lose its text, and src must be another value because dst
// is wiped first. If a string cannot be copied, dst stays zeroed.
std::int32_t XUIElementPropVal_CopyConstruct(XUIElementPropVal* dst, XUIElementPropVal const* src) {
  Zero(dst);
  return XUIElementPropVal_Copy(dst, src);
}

// The value ends up zeroed rather than unusable, so the setters may fill it again.
void XUIElementPropVal_Destruct(XUIElementPropVal* v) {
  ReleaseString(v);
  Zero(v);
}

void XUIElementPropVal_Clear(XUIElementPropVal* v) { XUIElementPropVal_Destruct(v); }

// Unlike Clear, this changes only the tag and leaves the bytes of a non-string payload behind.
// Comparison ignores them for the empty type.
void XUIElementPropVal_Reset(XUIElementPropVal* v) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeEmpty;
}

void XUIElementPropVal_SetBool(XUIElementPropVal* v, std::int32_t value) {
  // The release has to come before the new tag in this and the other setters, because it looks at
  // the old tag to tell whether there is text to free.
  ReleaseString(v);
  v->mType = kXUIPropValTypeBool;
  v->mInt = value;
}

void XUIElementPropVal_SetInt(XUIElementPropVal* v, std::int32_t value) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeInt;
  v->mInt = value;
}

void XUIElementPropVal_SetUint(XUIElementPropVal* v, std::uint32_t value) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeUint;
  v->mUint = value;
}

void XUIElementPropVal_SetFloat(XUIElementPropVal* v, float value) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeFloat;
  v->mFloats[0] = value;
}

void XUIElementPropVal_SetIXUIPropObj(XUIElementPropVal* v, IXUIPropObj* object) {
  ReleaseString(v);
  v->mType = kXUIPropValTypePropObj;
  // Only the pointer is stored, and replacing or destructing the value does not release the
  // object.
  v->mPropObj = object;
}

void XUIElementPropVal_SetVector(XUIElementPropVal* v, float const xyz[3]) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeVector;
  // Writes three floats; the fourth keeps whatever it held.
  std::memcpy(v->mFloats, xyz, 3 * sizeof(float));
}

void XUIElementPropVal_SetXUIVector(XUIElementPropVal* v, float x, float y, float z) {
  float const xyz[3] = {x, y, z};
  XUIElementPropVal_SetVector(v, xyz);
}

void XUIElementPropVal_SetQuaternion(XUIElementPropVal* v, float const xyzw[4]) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeQuaternion;
  std::memcpy(v->mFloats, xyzw, 4 * sizeof(float));
}

void XUIElementPropVal_SetXUIQuaternion(XUIElementPropVal* v, float x, float y, float z, float w) {
  float const xyzw[4] = {x, y, z, w};
  XUIElementPropVal_SetQuaternion(v, xyzw);
}

// Alpha comes first in the parameters but last in the floats. A red of 128 is stored as about
// 0.50196, which ColorByte turns back into 128.
void XUIElementPropVal_SetColorFromARGB(XUIElementPropVal* v, int a, int r, int g, int b) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeColor;
  v->mFloats[0] = static_cast<float>(r) / 255.0f;
  v->mFloats[1] = static_cast<float>(g) / 255.0f;
  v->mFloats[2] = static_cast<float>(static_cast<unsigned char>(b)) / 255.0f;
  v->mFloats[3] = static_cast<float>(a) / 255.0f;
}

void XUIElementPropVal_SetColorFromUint(XUIElementPropVal* v, std::uint32_t argb) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeColor;
  v->mWords[0] = argb;
}

std::int32_t XUIElementPropVal_SetString(XUIElementPropVal* v, char const* text) {
  // The copy is made before the old text is released, so text may be the value's own string, and a
  // failed allocation leaves the value as it was.
  char* copy = DuplicateText(text);
  if (!copy) return XUI_E_OUTOFMEMORY;
  ReleaseString(v);
  v->mType = kXUIPropValTypeString;
  v->mString = copy;
  return XUI_S_OK;
}

void XUIElementPropVal_SetCustom(XUIElementPropVal* v, std::uint32_t first, std::uint32_t second) {
  ReleaseString(v);
  v->mType = kXUIPropValTypeCustom;
  v->mWords[0] = first;
  v->mWords[1] = second;
}

// Strings are duplicated so that each value frees its own text. When that fails, dst keeps its
// earlier content.
std::int32_t XUIElementPropVal_Copy(XUIElementPropVal* dst, XUIElementPropVal const* src) {
  if (dst == src) return XUI_S_OK;
  if (src->mType == kXUIPropValTypeString) return XUIElementPropVal_SetString(dst, src->mString);
  ReleaseString(dst);
  dst->mType = src->mType;
  Xui::XuiCopyPropValPayload(dst->mWords, src->mWords, src->mType);
  return XUI_S_OK;
}

// Values of different types are unequal even when they would print alike, such as a signed 1 and
// an unsigned 1. Colours are compared by their bits, so 0.0 and -0.0 count as different.
std::int32_t XUIElementPropVal_IsEqual(XUIElementPropVal const* a, XUIElementPropVal const* b) {
  if (a->mType != b->mType) return 0;
  switch (a->mType) {
    case kXUIPropValTypeEmpty:
      return 1;
    case kXUIPropValTypeString:
      if (a->mString == b->mString) return 1;
      // Reached with at most one null pointer, and then the answer is unequal.
      return a->mString && b->mString && std::strcmp(a->mString, b->mString) == 0;
    case kXUIPropValTypePropObj:
      return a->mPropObj == b->mPropObj;
    case kXUIPropValTypeColor:
      // All four components: two colours alike in red only are not equal.
      return std::memcmp(a->mWords, b->mWords, 16) == 0;
    default:
      return std::memcmp(a->mWords, b->mWords, XuiPropValPayloadSize(a->mType)) == 0;
  }
}

// Needs a constructed value, since the setters release what it held before.
std::int32_t XUIElementPropVal_FromString(XUIElementPropVal* v, std::uint32_t type, char const* text) {
  if (!text) text = "";
  switch (type) {
    case kXUIPropValTypeEmpty:
      XUIElementPropVal_Clear(v);
      return XUI_S_OK;
    case kXUIPropValTypeBool:
      // Only the first letter counts, so "True" and "t" are true, while "1" is false.
      XUIElementPropVal_SetBool(v, text[0] == 't' || text[0] == 'T');
      return XUI_S_OK;
    case kXUIPropValTypeInt:
      // Text that does not start with a number gives 0.
      XUIElementPropVal_SetInt(v, std::atoi(text));
      return XUI_S_OK;
    case kXUIPropValTypeUint:
      XUIElementPropVal_SetUint(v, static_cast<std::uint32_t>(std::atoi(text)));
      return XUI_S_OK;
    case kXUIPropValTypeFloat:
      XUIElementPropVal_SetFloat(v, static_cast<float>(std::atof(text)));
      return XUI_S_OK;
    case kXUIPropValTypeString:
      return XUIElementPropVal_SetString(v, text);
    case kXUIPropValTypeColor: {
      unsigned int argb = 0;
      // The scan accepts the text with or without the 0x prefix. "0xff804020" splits into alpha
      // 255, red 128, green 64 and blue 32; text that is not hexadecimal gives 0 in all four.
      if (std::sscanf(text, "%x", &argb) != 1) argb = 0;
      XUIElementPropVal_SetColorFromARGB(v, static_cast<int>(argb >> 24 & 0xFF), static_cast<int>(argb >> 16 & 0xFF),
                                         static_cast<int>(argb >> 8 & 0xFF), static_cast<int>(argb & 0xFF));
      return XUI_S_OK;
    }
    case kXUIPropValTypeVector: {
      float xyz[3] = {0.0f, 0.0f, 0.0f};
      // Components that cannot be read keep their zero, so "1,2" gives 1, 2, 0.
      std::sscanf(text, "%f,%f,%f", &xyz[0], &xyz[1], &xyz[2]);
      XUIElementPropVal_SetVector(v, xyz);
      return XUI_S_OK;
    }
    case kXUIPropValTypeQuaternion: {
      float xyzw[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      std::sscanf(text, "%f,%f,%f,%f", &xyzw[0], &xyzw[1], &xyzw[2], &xyzw[3]);
      XUIElementPropVal_SetQuaternion(v, xyzw);
      return XUI_S_OK;
    }
    // Neither type can be read from text; the value is left untouched.
    case kXUIPropValTypePropObj:
    case kXUIPropValTypeCustom:
      return XUI_E_FAIL;
    default:
      return XUI_S_OK;
  }
}

std::int32_t XUIElementPropVal_GetStringLen(XUIElementPropVal const* v, std::uint32_t* length) {
  // With a null buffer of size 0, snprintf writes nothing and returns the length without the
  // terminator. The output is set only on success.
  int const printed = Print(v, nullptr, 0);
  if (printed < 0) return XUI_E_FAIL;
  *length = static_cast<std::uint32_t>(printed);
  return XUI_S_OK;
}

// The caller owns the returned text, which comes from the framework allocator. On failure the
// output pointer is not written.
std::int32_t XUIElementPropVal_ToString(XUIElementPropVal const* v, char** out) {
  std::uint32_t length = 0;
  std::int32_t const status = XUIElementPropVal_GetStringLen(v, &length);
  if (status < 0) return status;
  if (length == UINT32_MAX) return XUI_E_OUTOFMEMORY;
  char* text = static_cast<char*>(XuiAllocTaggedFunc(length + 1, __FILE__, __func__, __LINE__));
  if (!text) return XUI_E_OUTOFMEMORY;
  // The size includes the terminator; one byte less would make snprintf cut off the last
  // character.
  Print(v, text, static_cast<std::size_t>(length) + 1);
  *out = text;
  return XUI_S_OK;
}

std::int32_t XUIElementPropVal_ToBinary(XUIElementPropVal const*, void*, std::uint32_t*) { return XUI_E_FAIL; }
