#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "RenderSystem/ImageBytes.h"

namespace anim2d {

// Reads little-endian fields of a sprite file held in memory. A read past
// the end fails and leaves the cursor failed, so a parser checks once per
// record instead of once per field.
class SpriteFileCursor {
 public:
  SpriteFileCursor(const unsigned char* data, std::size_t size) : mData(data), mSize(data ? size : 0) {}

  bool ok() const { return mOk; }
  std::size_t position() const { return mPos; }
  std::size_t remaining() const { return mSize - mPos; }
  bool atEnd() const { return mPos == mSize; }
  const unsigned char* here() const { return mData + mPos; }
  // True when `count` records of `bytes` each are still there.
  bool has(uint64_t count, uint64_t bytes) const { return count * bytes <= remaining(); }

  uint32_t u32() { return take(4) ? ImageBytes::ReadU32(mData + mPos - 4) : 0; }
  uint16_t u16() { return take(2) ? static_cast<uint16_t>(ImageBytes::ReadU16(mData + mPos - 2)) : 0; }
  uint8_t u8() { return take(1) ? mData[mPos - 1] : 0; }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  float f32() {
    const uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  bool bytes(void* out, std::size_t count) {
    if (!take(count)) return false;
    std::memcpy(out, mData + mPos - count, count);
    return true;
  }

 private:
  bool take(std::size_t count) {
    if (!mOk || count > remaining()) {
      mOk = false;
      return false;
    }
    mPos += count;
    return true;
  }

  const unsigned char* mData;
  std::size_t mSize;
  std::size_t mPos = 0;
  bool mOk = true;
};

}  // namespace anim2d
