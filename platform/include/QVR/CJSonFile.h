#pragma once
#include <glibmm/ustring.h>

#include <string>

#include "QVR/Value.h"

namespace QVR {

// A JSON document with one root value.
class CJSonFile {
 public:
  CJSonFile();
  explicit CJSonFile(const Glib::ustring& path);

  Value& GetRoot() { return mRoot; }
  const Value& GetRoot() const { return mRoot; }
  Value& operator[](const char* key) { return mRoot[key]; }

  // False, leaving the document as it was, when the file is missing or not JSON.
  bool Load(const Glib::ustring& path);
  bool Parse(const std::string& text);
  // Replaces the file atomically.
  bool Save(const Glib::ustring& path) const;
  // Indented; with an empty indentation, one line.
  std::string ToString(const char* indentation = "  ") const;

 private:
  Value mRoot;
};

}  // namespace QVR
