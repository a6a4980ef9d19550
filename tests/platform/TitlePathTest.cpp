/*
 * Pins down TitlePath::Resolve over one table of paths: what stays in the title folder comes back
 * with '/' separators and without "." or "..", and what climbs out, is absolute or names nothing
 * is refused.
 */
#include "TitlePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string path;
  bool accepted;
  std::string resolved;
};

TEST(TitlePath, ResolvesInsideTheTitleFolderOrRefuses) {
  // The length 14 on the last row keeps the bytes past the NUL; a plain literal would end at
  // "a.lua".
  const Case cases[] = {
      {"Data/Book/Spread03.xml", true, "Data/Book/Spread03.xml"},
      {"Data\\Book\\intro.lua", true, "Data/Book/intro.lua"},
      {"./Data//Book/./a.lua", true, "Data/Book/a.lua"},
      {"Data/Book/../Scripts/a.lua", true, "Data/Scripts/a.lua"},
      {"Data/", true, "Data"},
      {"..", false, ""},
      {"../x.lua", false, ""},
      {"..\\x.lua", false, ""},
      {"Data/../../x.lua", false, ""},
      {"a/b/../../../etc/passwd", false, ""},
      {"/etc/passwd", false, ""},
      {"\\etc\\passwd", false, ""},
      {"C:/x.lua", false, ""},
      {"c:x.lua", false, ""},
      {"", false, ""},
      {".", false, ""},
      {"Data/..", false, ""},
      {std::string("a.lua\0/../../x", 14), false, ""},
  };
  for (const Case& c : cases) {
    // Shows that a refusal leaves out untouched.
    std::string out = "unchanged";
    EXPECT_EQ(TitlePath::Resolve(c.path, out), c.accepted) << c.path;
    EXPECT_EQ(out, c.accepted ? c.resolved : "unchanged") << c.path;
  }
}

}  // namespace
