#pragma once
#include <string>

// Paths named by title data (scripts, spread files, authored file names) are
// outside input: they must name a file inside the title folder and nothing
// else. This is the rule as written; TitleFile::Admit, which every read of a
// title file passes, also follows the links on the way.
class TitlePath {
 public:
  // The path relative to the title folder: backslashes read as '/', empty and
  // "." parts dropped, "dir/.." collapsed. False, and `out` unchanged, for an
  // empty path, an absolute one ("/x", "C:x"), one that climbs out of the
  // folder ("../x", "a/../../x"), one that names the folder itself, or one
  // holding a NUL byte.
  static bool Resolve(const std::string& path, std::string& out);
};
