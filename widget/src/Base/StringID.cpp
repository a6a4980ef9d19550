/*
 * Interns texts in a table whose bucket is the hash modulo kTableSize. AddString searches that
 * bucket and copies the text only when it is new, so equal texts get the same pointer until
 * Destroy.
 */
#include "Base/StringID.h"

#include <cstring>

const char* const StringID::s_EmptyString = "";

StringID::StringID(const char* text) {
  if (const char* pooled = AddString(text)) mString = pooled;
}

bool StringID::operator==(const char* text) const {
  if (text == nullptr) return mString == s_EmptyString;
  // Equal pointers settle it quickly; strcmp is still needed because the caller's text may not be
  // pooled.
  if (text == mString) return true;
  return std::strcmp(mString, text) == 0;
}

uint32_t StringID::HashString(const char* text) {
  uint32_t h = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) h = 399283u * (h + 193951u * *c);
  return h;
}

StringID::StringTable& StringID::GetStringTable() {
  // Built on first use, so StringIDs made during static initialisation find it ready.
  static StringTable table;
  return table;
}

const char* StringID::AddString(const char* text) {
  if (text == nullptr) return nullptr;
  StringList& list = GetStringTable()[HashString(text) % kTableSize];
  for (const std::unique_ptr<char[]>& pooled : list)
    if (std::strcmp(pooled.get(), text) == 0) return pooled.get();
  const size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), text, size);
  list.push_back(std::move(copy));
  return list.back().get();
}

void StringID::Destroy() {
  for (StringList& list : GetStringTable()) list.clear();
}
