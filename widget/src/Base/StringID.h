#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <memory>

// An interned text: equal texts share one pooled copy, so names compare by
// pointer. A StringID that was never given a text holds s_EmptyString.
class StringID {
 public:
  static constexpr int kTableSize = 61;
  typedef std::list<std::unique_ptr<char[]>> StringList;
  typedef std::array<StringList, kTableSize> StringTable;

  StringID() = default;
  // Interns `text` (null keeps the empty text).
  explicit StringID(const char* text);

  const char* c_str() const { return mString; }
  bool operator==(const char* text) const;
  bool operator!=(const char* text) const { return !(*this == text); }
  bool operator==(const StringID& other) const { return mString == other.mString; }

  static uint32_t HashString(const char* text);
  // The pooled copy of `text`, made on first use; null for null.
  static const char* AddString(const char* text);
  static StringTable& GetStringTable();
  // Frees every pooled text; pointers handed out before become invalid.
  static void Destroy();

  static const char* const s_EmptyString;

 private:
  const char* mString = s_EmptyString;
};
