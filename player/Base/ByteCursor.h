#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Reads little-endian fields of a file held in memory. A read past the end
// gives 0 and leaves the cursor failed, so a parser checks once per record
// instead of once per field.
class ByteCursor {
 public:
  ByteCursor(const unsigned char* data, std::size_t size) : mData(data), mSize(data ? size : 0) {}

  bool ok() const { return mOk; }
  std::size_t position() const { return mPos; }
  std::size_t remaining() const { return mSize - mPos; }
  bool atEnd() const { return mPos == mSize; }
  const unsigned char* here() const { return mData + mPos; }
  // True when `count` records of `bytes` each are still there.
  bool has(uint64_t count, uint64_t bytes) const { return count * bytes <= remaining(); }

  // Treats the rest of the data as absent: every later read fails.
  void stop() { mOk = false; }

  uint8_t u8() { return take(1) ? mData[mPos - 1] : 0; }
  uint16_t u16() {
    if (!take(2)) return 0;
    const unsigned char* p = mData + mPos - 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
  }
  uint32_t u32() {
    if (!take(4)) return 0;
    const unsigned char* p = mData + mPos - 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
  }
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
  bool text(std::size_t length, std::string& out) {
    if (!take(length)) return false;
    out.assign(reinterpret_cast<const char*>(mData + mPos - length), length);
    return true;
  }
  // The next `length` bytes where they lie, without a copy.
  bool view(std::size_t length, std::string_view& out) {
    if (!take(length)) return false;
    out = std::string_view(reinterpret_cast<const char*>(mData + mPos - length), length);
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
