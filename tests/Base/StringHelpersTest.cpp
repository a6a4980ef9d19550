/*
 * Pins down null handling in tStrcmp and the in-place backslash replacement of tTransPath, for
 * both character arrays and std::string.
 */
#include "Base/StringHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringHelpers, tStrcmpComparesPointersFirst) {
  const char* text = "same";
  EXPECT_EQ(0, tStrcmp(text, text));
  EXPECT_EQ(0, tStrcmp(nullptr, nullptr));
  EXPECT_EQ(0, tStrcmp("abc", std::string("abc").c_str()));
  EXPECT_LT(tStrcmp("abc", "abd"), 0);
  EXPECT_LT(tStrcmp(nullptr, "a"), 0) << "a single null counts as empty";
  EXPECT_EQ(0, tStrcmp("", nullptr));
}

TEST(StringHelpers, tTransPathTurnsBackslashesIntoSlashes) {
  EXPECT_EQ('/', tTransPathSplitter('\\'));
  EXPECT_EQ('a', tTransPathSplitter('a'));
  char path[] = "Data\\Images\\a.png";
  tTransPath(path);
  EXPECT_STREQ("Data/Images/a.png", path);
  // In memory this is \x\\y/; each backslash is replaced one for one, so the doubled one stays
  // doubled and the length never changes.
  std::string text = "\\x\\\\y/";
  tTransPath(text);
  EXPECT_EQ("/x//y/", text);
}

}  // namespace
