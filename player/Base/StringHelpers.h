#pragma once
#include <cstring>
#include <string>

// 0 for the same pointer (both null included), else strcmp; interned names
// are mostly equal by pointer. A single null compares as empty text.
inline int tStrcmp(const char* a, const char* b) {
  if (a == b) return 0;
  return std::strcmp(a ? a : "", b ? b : "");
}

// Authored paths may be written with backslashes; the player uses slashes.
template <class T>
T tTransPathSplitter(T c) {
  return c == T('\\') ? T('/') : c;
}

template <class T>
void tTransPath(T* text) {
  if (!text) return;
  for (; *text; ++text) *text = tTransPathSplitter(*text);
}

template <class T>
void tTransPath(std::basic_string<T>& text) {
  for (T& c : text) c = tTransPathSplitter(c);
}
