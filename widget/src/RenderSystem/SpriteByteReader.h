#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// A little-endian cursor over a whole sprite file in memory. A read past the
// end gives 0 and marks the reader failed, so a truncated file is told from
// a whole one; counts are checked with `has` before anything is allocated.
class SpriteByteReader {
 public:
  SpriteByteReader(const unsigned char* data, size_t size) : mData(data), mSize(size) {}

  bool ok() const { return mOk; }
  size_t remaining() const { return mSize - mPos; }
  bool has(size_t bytes) const { return mOk && bytes <= remaining(); }

  uint32_t u32() {
    unsigned char b[4] = {0, 0, 0, 0};
    bytes(b, 4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  }
  uint16_t u16() {
    unsigned char b[2] = {0, 0};
    bytes(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
  }
  uint8_t u8() {
    unsigned char b = 0;
    bytes(&b, 1);
    return b;
  }
  float f32() {
    const uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  }
  void bytes(void* out, size_t count) {
    if (!has(count)) {
      mOk = false;
      std::memset(out, 0, count);
      return;
    }
    std::memcpy(out, mData + mPos, count);
    mPos += count;
  }

 private:
  const unsigned char* mData;
  size_t mSize;
  size_t mPos = 0;
  bool mOk = true;
};
