#pragma once
#include <cstdint>

class IXUIPropObj;

// Value type of a tagged value holding an owned heap copy of a text.
constexpr std::uint32_t kXUIPropValTypeString = 5;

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
