#pragma once
#include <cstddef>
#include <string>

#include "ConfigSystem/ConfigDataNode.h"
#include "ConfigSystem/ConfigFile.h"
#include "LuaSandbox.h"

// The book side's typed readers of configuration nodes and the builders of
// its key paths "Book." + book name + "." + key.
class StoryloomConfig {
 public:
  // The size of the key-path buffers callers give.
  static constexpr std::size_t kKeyPathSize = 260;

  // Non-zero with the node's value in `out`; 0 with `out` untouched when the
  // node is missing, holds no value or is of another type. The one exception
  // is `int` from a bool node: the 0 or 1 is stored, but the result is 0.
  template <typename T>
  static int GetValue(ConfigDefine::ConfigDataNode* node, T& out);

  // "Book." + book + "." + key into dst of `size` bytes. A path that does not
  // fit, or a missing key or book, leaves dst empty and returns 0.
  static int BuildBookConfigPath(char* dst, const char* key, const char* book, std::size_t size = kKeyPathSize);
  // For spread >= 0 and page < 0: "Book." + book + ".StoryBoard" + (spread + 1
  // as "%02d") + "." + key; for both negative, the book path. Page-level keys
  // have no form, so a page >= 0 is refused like a path that does not fit.
  static int BuildSpreadConfigPath(char* dst, const char* key, const char* book, int spread, int page,
                                   std::size_t size = kKeyPathSize);

  // Reads "Book." + book + "." + key from the global configuration.
  template <typename T>
  static int GetBookParam(T& out, const char* key, const char* book) {
    char path[kKeyPathSize] = {};
    if (!BuildBookConfigPath(path, key, book)) return 0;
    return GetValue<T>(gConfigFile.findPropertyNodeFrom(path), out);
  }

  // True for a path the title may name for its own data: not empty, relative
  // (slashes or backslashes) and never stepping out through "..".
  static bool IsTitleDataPath(const std::string& path);

  // The limits of the title's Lua states: "Root.ScriptInstructionLimit"
  // (instructions a script runs without waiting) and "Root.ScriptMemoryLimitMB"
  // (live bytes of a state, in MiB). A key that is missing, not an int or
  // not above 0 keeps its default: a title may raise a limit, never lift it.
  static LuaSandbox::Limits GetScriptLimits();

  // Reads a full key path from the global configuration.
  template <typename T>
  static int GetParam(T& out, const char* path) {
    if (!path) return 0;
    return GetValue<T>(gConfigFile.findPropertyNodeFrom(path), out);
  }
};
