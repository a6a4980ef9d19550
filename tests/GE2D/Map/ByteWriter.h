/*
 * Appends values low byte first by shifting, and each appending call returns the writer, so a test
 * can spell out a record as one chain.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

// Builds little-endian test files byte by byte.
class ByteWriter {
 public:
  ByteWriter& u8(uint8_t v) {
    mBytes.push_back(static_cast<char>(v));
    return *this;
  }
  // Low byte first: 0x1234 becomes 34 12.
  ByteWriter& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  ByteWriter& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
  ByteWriter& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  ByteWriter& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  // The bit pattern is copied, not converted: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
  ByteWriter& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  // Writes neither a length nor a closing zero.
  ByteWriter& text(const std::string& s) {
    mBytes += s;
    return *this;
  }
  ByteWriter& zeros(size_t n) {
    mBytes.append(n, '\0');
    return *this;
  }
  const std::string& bytes() const { return mBytes; }
  size_t size() const { return mBytes.size(); }

 private:
  std::string mBytes;
};
