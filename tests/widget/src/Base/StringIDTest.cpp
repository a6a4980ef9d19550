/*
 * Exercises the string pool behind StringID: equal texts share one pointer, and the hash modulo
 * the table size picks the list that holds a text. A StringID then compares against either a
 * pooled pointer or plain text. The pool outlives each test, so none of them expects it to start
 * empty.
 */
#include "Base/StringID.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WidgetStringID, EqualTextsInternToOnePointer) {
  const char* first = StringID::AddString("Archive");
  // Built at run time so that its buffer differs from the literal's; a match then proves that
  // characters are compared, not addresses.
  std::string other = "Arch";
  other += "ive";
  EXPECT_EQ(StringID::AddString("Archive"), first);
  EXPECT_EQ(StringID::AddString(other.c_str()), first);
  EXPECT_NE(StringID::AddString("archive"), first);
  EXPECT_EQ(StringID::AddString(nullptr), nullptr);
}

TEST(WidgetStringID, HashOfTheEmptyTextIsZeroAndListsFollowTheHash) {
  EXPECT_EQ(StringID::HashString(""), 0u);
  // h = 399283 * (0 + 193951 * 'A') in 32 bits.
  EXPECT_EQ(StringID::HashString("A"), static_cast<uint32_t>(399283u * (193951u * 65u)));
  const char* pooled = StringID::AddString("hashed-name");
  const auto& list = StringID::GetStringTable()[StringID::HashString("hashed-name") % StringID::kTableSize];
  bool found = false;
  for (const auto& text : list) found = found || text.get() == pooled;
  EXPECT_TRUE(found);
}

TEST(WidgetStringID, ComparesByPointerOrText) {
  StringID unset;
  EXPECT_TRUE(unset == nullptr);
  EXPECT_TRUE(unset == "");
  StringID name("ArchiveDataFileName");
  EXPECT_FALSE(name == nullptr);
  EXPECT_TRUE(name == "ArchiveDataFileName");
  EXPECT_TRUE(name == StringID::AddString("ArchiveDataFileName"));
  EXPECT_FALSE(name == "Archive");
}

TEST(WidgetStringID, DestroyEmptiesThePoolAndLaterTextsAreFresh) {
  StringID::AddString("x");
  StringID::Destroy();
  for (const auto& list : StringID::GetStringTable()) EXPECT_TRUE(list.empty());
  // The earlier pointer is not compared with this one, because a new allocation may reuse the old
  // address.
  const char* fresh = StringID::AddString("x");
  ASSERT_NE(fresh, nullptr);
  EXPECT_STREQ(fresh, "x");
  EXPECT_EQ(StringID::AddString("x"), fresh);
}

}  // namespace
