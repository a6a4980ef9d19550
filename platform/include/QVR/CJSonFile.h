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

  // False, leaving the document as it was, when the file is missing or not
  // JSON (nesting too deep counts as not JSON).
  bool Load(const Glib::ustring& path);
  bool Parse(const std::string& text);
  // The readable beginning of a text cut short (a torn file): false, leaving
  // the document as it was, when nothing of it closes into JSON.
  bool ParseBeginning(const std::string& text);
  // Why the last Load or Parse failed, in a few words ("missing", "not
  // valid JSON (...)"); "" after a success.
  const std::string& GetError() const { return mError; }
  // Replaces the file atomically.
  bool Save(const Glib::ustring& path) const;
  // Indented; with an empty indentation, one line.
  std::string ToString(const char* indentation = "  ") const;

 private:
  Value mRoot;
  std::string mError;
};

}  // namespace QVR
