#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace BinaryAccess {

// Policy tag of the reader over a save file loaded whole.
struct LoadDiskFile {};

// A bounds-checked cursor over little-endian Alignment-byte items. An item
// that is not wholly there is not read: the target keeps its value and the
// position stays, and the record that reads decides what a shortage means.
template <class Policy, unsigned Alignment>
class DataReader {
  static_assert(Alignment == 4, "items are 32-bit words");

 public:
  DataReader() : mPosition(0) {}
  explicit DataReader(std::vector<unsigned char> bytes) : mPosition(0), mBuffer(std::move(bytes)) {}

  bool Read(std::uint32_t& item) {
    if (Remaining() < Alignment) {
      mRanShort = true;
      return false;
    }
    const unsigned char* in = mBuffer.data() + mPosition;
    item = static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
    mPosition += Alignment;
    return true;
  }
  bool Read(std::int32_t& item) {
    std::uint32_t word;
    if (!Read(word)) return false;
    item = static_cast<std::int32_t>(word);
    return true;
  }
  bool Read(float& item) {
    std::uint32_t word;
    if (!Read(word)) return false;
    std::memcpy(&item, &word, sizeof item);
    return true;
  }
  bool Read(bool& item) {
    std::uint32_t word;
    if (!Read(word)) return false;
    item = word != 0;
    return true;
  }
  // A 32-bit byte length, the bytes and their padding; nothing is read when
  // the text or its padding is not wholly there.
  bool Read(std::string& text) {
    const std::uint32_t start = mPosition;
    std::uint32_t length;
    if (!Read(length)) return false;
    const std::size_t padded = (static_cast<std::size_t>(length) + Alignment - 1) / Alignment * Alignment;
    if (Remaining() < padded) {
      mRanShort = true;
      mPosition = start;
      return false;
    }
    text.assign(reinterpret_cast<const char*>(mBuffer.data() + mPosition), length);
    mPosition += static_cast<std::uint32_t>(padded);
    return true;
  }

  // A record that finds a value it cannot hold (and brings it inside) names
  // it here: the file is then told and set aside like one cut short.
  void NoteOutOfRange(const char* what) {
    if (mOutOfRange.empty()) mOutOfRange = what;
  }
  const std::string& OutOfRange() const { return mOutOfRange; }
  // True when a value read lies inside `low` to `high`; otherwise notes
  // `what`, and the record brings the value inside.
  bool CheckRange(long long value, long long low, long long high, const char* what) {
    if (value >= low && value <= high) return true;
    NoteOutOfRange(what);
    return false;
  }

  // The word at a byte offset, read or replaced without moving the position;
  // false (and nothing done) where it is not wholly there.
  bool Peek(std::uint32_t offset, std::uint32_t& item) const {
    if (offset > mBuffer.size() || mBuffer.size() - offset < Alignment) return false;
    const unsigned char* in = mBuffer.data() + offset;
    item = static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
    return true;
  }
  bool Replace(std::uint32_t offset, std::uint32_t item) {
    if (offset > mBuffer.size() || mBuffer.size() - offset < Alignment) return false;
    for (unsigned i = 0; i < Alignment; ++i) mBuffer[offset + i] = static_cast<unsigned char>(item >> (8 * i));
    return true;
  }

  std::size_t Remaining() const { return mBuffer.size() - mPosition; }
  // True once an item was asked for that the bytes did not hold whole.
  bool RanShort() const { return mRanShort; }
  std::uint32_t GetPosition() const { return mPosition; }
  const std::vector<unsigned char>& GetBuffer() const { return mBuffer; }
  void SetBuffer(std::vector<unsigned char> bytes) {
    mBuffer = std::move(bytes);
    mPosition = 0;
    mRanShort = false;
    mOutOfRange.clear();
  }

 private:
  std::uint32_t mPosition;
  std::vector<unsigned char> mBuffer;
  bool mRanShort = false;
  std::string mOutOfRange;
};

}  // namespace BinaryAccess
