#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

// An interned name: equal text always yields one pooled pointer, so names are
// held as one pointer and compared by pointer. Each table number is a pool of
// its own with a fixed number of hash lists that never rehash; pooled strings
// never move, so their pointers stay valid until the table is emptied. A
// lookup goes through an index of every pooled string, so interning stays
// constant time however many names a table holds (a scene of thousands of
// ids would walk lists of dozens each).
template <class T, int TableNumber, unsigned ListCount>
class tStringID {
 public:
  typedef std::list<std::basic_string<T> > StringList;

  static constexpr T s_EmptyString[1] = {0};
  static constexpr T s_NullString[5] = {'n', 'u', 'l', 'l', 0};

  tStringID() : mString(s_EmptyString) {}
  tStringID(const T* text) : mString(AddString(text)) {}

  // "null" for a name that was zero-filled instead of constructed.
  const T* c_str() const { return mString ? mString : s_NullString; }

  bool operator==(const tStringID& other) const { return mString == other.mString; }
  bool operator!=(const tStringID& other) const { return mString != other.mString; }
  // Maps keyed by names are ordered by pool address, not alphabetically.
  bool operator<(const tStringID& other) const {
    return reinterpret_cast<std::uintptr_t>(mString) < reinterpret_cast<std::uintptr_t>(other.mString);
  }

  static unsigned Hash(const T* text) {
    std::uint32_t h = 0;
    for (; *text; ++text) {
      const std::uint32_t c = static_cast<typename std::make_unsigned<T>::type>(*text) & 0xFFu;
      h = 399283u * (h + 193951u * c);
    }
    return h;
  }

  static const T* AddString(const T* text) {
    if (!text || !*text) return s_EmptyString;
    Index& index = GetIndex();
    const auto found = index.find(std::basic_string_view<T>(text));
    if (found != index.end()) return found->second;
    StringList& list = GetStringTable()[Hash(text) % ListCount];
    list.emplace_back(text);
    const std::basic_string<T>& pooled = list.back();
    index.emplace(std::basic_string_view<T>(pooled.data(), pooled.size()), pooled.c_str());
    return pooled.c_str();
  }

  static StringList* GetStringTable() {
    static StringList table[ListCount];
    return table;
  }

  // Frees every pooled string of the table: no name handed out before,
  // including those of static objects, may be used afterwards.
  static void ClearStringTable() {
    StringList* table = GetStringTable();
    Index().swap(GetIndex());
    for (unsigned i = 0; i < ListCount; ++i) StringList().swap(table[i]);
  }

 private:
  // Views into the pooled strings, which never move.
  typedef std::unordered_map<std::basic_string_view<T>, const T*> Index;
  static Index& GetIndex() {
    static Index index;
    return index;
  }

  const T* mString;
};
