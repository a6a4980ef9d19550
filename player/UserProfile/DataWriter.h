#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace BinaryAccess {

// Policy tag of the writer that builds a save file in memory.
struct SaveDiskFile {};

// A growing little-endian buffer of Alignment-byte items. The buffer grows in
// steps of GrowthStep bytes, zero-filled, and is usually longer than the data:
// only the first GetPosition() bytes were written.
template <class Policy, unsigned Alignment, unsigned GrowthStep>
class DataWriter {
  static_assert(Alignment == 4, "items are 32-bit words");
  static_assert(GrowthStep > 0, "the buffer must be able to grow");

 public:
  DataWriter() : mPosition(0), mBuffer(GrowthStep, 0) {}

  // Makes room for `count` more bytes at the position.
  void UpdateBufferSize(unsigned count) {
    const std::size_t end = static_cast<std::size_t>(mPosition) + count;
    if (end <= mBuffer.size()) return;
    const std::size_t grown = (end + GrowthStep - 1) / GrowthStep * GrowthStep;
    mBuffer.resize(grown, 0);
    // Everything past the data is zero, so padding never needs writing.
    std::memset(mBuffer.data() + mPosition, 0, grown - mPosition);
  }

  void Write(std::uint32_t item) {
    UpdateBufferSize(Alignment);
    unsigned char* out = mBuffer.data() + mPosition;
    out[0] = static_cast<unsigned char>(item);
    out[1] = static_cast<unsigned char>(item >> 8);
    out[2] = static_cast<unsigned char>(item >> 16);
    out[3] = static_cast<unsigned char>(item >> 24);
    mPosition += Alignment;
  }
  void Write(std::int32_t item) { Write(static_cast<std::uint32_t>(item)); }
  void Write(float item) {
    std::uint32_t bits;
    std::memcpy(&bits, &item, sizeof bits);
    Write(bits);
  }
  // A bool takes a whole item, 0 or 1.
  void Write(bool item) { Write(static_cast<std::uint32_t>(item ? 1 : 0)); }
  // A 32-bit byte length, the bytes, then zeros up to the next item.
  void Write(const std::string& text) {
    const std::uint32_t length = static_cast<std::uint32_t>(text.size());
    Write(length);
    const std::size_t padded = (static_cast<std::size_t>(length) + Alignment - 1) / Alignment * Alignment;
    UpdateBufferSize(static_cast<unsigned>(padded));
    if (length) std::memcpy(mBuffer.data() + mPosition, text.data(), length);
    std::memset(mBuffer.data() + mPosition + length, 0, padded - length);
    mPosition += static_cast<std::uint32_t>(padded);
  }

  // Empty again, keeping the buffer: writing anew allocates nothing.
  void Reset() {
    std::memset(mBuffer.data(), 0, mPosition);
    mPosition = 0;
  }

  std::uint32_t GetPosition() const { return mPosition; }
  const std::vector<unsigned char>& GetBuffer() const { return mBuffer; }

 private:
  std::uint32_t mPosition;
  std::vector<unsigned char> mBuffer;
};

}  // namespace BinaryAccess
