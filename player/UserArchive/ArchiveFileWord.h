#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// What one 32-bit word of a save-file section holds, for every reader of the
// file (the player's sections as they load, the save dump): its name, whether
// it is a bit set, and the values it may hold. A word outside them is not one
// the player wrote.
struct ArchiveFileWord {
  static constexpr long long kAny = -(1LL << 40);

  std::string name;
  bool isBitSet = false;
  // A number: low to high, and -1 too when noneToo. A bit set: the bits of
  // high (kAny: any). kAny for low: any value.
  long long low = kAny;
  long long high = kAny;
  bool noneToo = false;
  // What a number outside takes instead, or with clamps the nearer end (a
  // bit set keeps its bits that are in).
  int fallback = 0;
  bool clamps = false;

  static ArchiveFileWord Number(std::string name, long long low, long long high, int fallback, bool noneToo = false) {
    ArchiveFileWord word;
    word.name = std::move(name);
    word.low = low;
    word.high = high;
    word.fallback = fallback;
    word.noneToo = noneToo;
    return word;
  }
  static ArchiveFileWord Clamped(std::string name, long long low, long long high) {
    ArchiveFileWord word = Number(std::move(name), low, high, 0);
    word.clamps = true;
    return word;
  }
  static ArchiveFileWord Bits(std::string name, long long mask = kAny) {
    ArchiveFileWord word;
    word.name = std::move(name);
    word.isBitSet = true;
    word.high = mask;
    return word;
  }

  bool Admits(std::uint32_t word) const {
    if (isBitSet) return high == kAny || (word & ~static_cast<std::uint32_t>(high)) == 0;
    if (low == kAny) return true;
    const long long value = static_cast<std::int32_t>(word);
    return (value >= low && value <= high) || (noneToo && value == -1);
  }
  std::uint32_t Repaired(std::uint32_t word) const {
    if (Admits(word)) return word;
    if (isBitSet) return word & static_cast<std::uint32_t>(high);
    if (clamps) return static_cast<std::uint32_t>(static_cast<std::int32_t>(word) < low ? low : high);
    return static_cast<std::uint32_t>(fallback);
  }
  // "-1 or 1 to 3", "the bits 0xFFF"; "" for any value.
  std::string Range() const {
    if (isBitSet) return high == kAny ? "" : "the bits " + hex(static_cast<std::uint32_t>(high));
    if (low == kAny) return "";
    return (noneToo ? "-1 or " : "") + std::to_string(low) + " to " + std::to_string(high);
  }
  // The name without its "wN " index.
  std::string What() const {
    const std::size_t space = name.find(' ');
    return name.size() > 1 && name[0] == 'w' && space != std::string::npos ? name.substr(space + 1) : name;
  }

  // Checks the `words` words of a section at the reader's position before
  // the section reads them: the first outside its range is named (the file is
  // then told and set aside), and each takes its fallback.
  template <class Reader>
  static void Check(Reader& reader, unsigned words, ArchiveFileWord (*fileWord)(unsigned)) {
    const std::uint32_t start = reader.GetPosition();
    for (unsigned i = 0; i < words; ++i) {
      std::uint32_t word = 0;
      if (!reader.Peek(start + 4 * i, word)) return;
      const ArchiveFileWord info = fileWord(i);
      if (info.Admits(word)) continue;
      reader.NoteOutOfRange(info.What().c_str());
      reader.Replace(start + 4 * i, info.Repaired(word));
    }
  }

 private:
  static std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
  }
};
