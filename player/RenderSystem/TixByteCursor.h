#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "RenderSystem/ImageBytes.h"

// A bounds-checked little-endian reader over a whole file in memory, shared
// by the ".tal" bank and tiling database readers. A field that is not wholly
// there is not read and the read returns false.
class TixByteCursor {
 public:
  TixByteCursor(const unsigned char* bytes, std::size_t size) : mBytes(bytes), mSize(bytes ? size : 0) {}

  std::size_t Remaining() const { return mSize - mPosition; }

  bool ReadU8(unsigned& value) {
    if (Remaining() < 1) return false;
    value = mBytes[mPosition++];
    return true;
  }
  bool ReadU16(unsigned& value) {
    if (Remaining() < 2) return false;
    value = ImageBytes::ReadU16(mBytes + mPosition);
    mPosition += 2;
    return true;
  }
  bool ReadI16(int& value) {
    unsigned word;
    if (!ReadU16(word)) return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(word));
    return true;
  }
  bool ReadU32(uint32_t& value) {
    if (Remaining() < 4) return false;
    value = ImageBytes::ReadU32(mBytes + mPosition);
    mPosition += 4;
    return true;
  }
  bool ReadText(std::size_t length, std::string& text) {
    if (Remaining() < length) return false;
    text.assign(reinterpret_cast<const char*>(mBytes + mPosition), length);
    mPosition += length;
    return true;
  }

 private:
  const unsigned char* mBytes;
  std::size_t mSize;
  std::size_t mPosition = 0;
};
