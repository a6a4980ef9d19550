/*
 * Checks names that are stored once in a pool and compared by pointer. A text is hashed, the hash
 * picks one list of the table, and the list is searched before a new copy is appended. The tests
 * therefore look at addresses as well as text, and some read the lists directly.
 */
#include "Base/tStringID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The second argument tells tables apart and the third is the number of lists, so the same text
// has different pointers under GeneralName and SceneName.
typedef tStringID<char, 0, 61> GeneralName;
typedef tStringID<char, 1, 512> SceneName;
// A table of its own for the tests that look at list contents or empty the table.
typedef tStringID<char, 7, 61> TestName;

TEST(tStringID, EqualTextGivesOnePointer) {
  // Two arrays with equal text but different addresses, so equality can't come from comparing the
  // callers' pointers.
  char first[] = "ButtonPlay";
  char second[] = "ButtonPlay";
  const GeneralName a(first), b(second);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.c_str(), b.c_str());
  EXPECT_NE(static_cast<const char*>(first), a.c_str()) << "the text is copied into the pool";
  std::strcpy(first, "Changed");
  EXPECT_STREQ("ButtonPlay", a.c_str());
  EXPECT_NE(GeneralName("ButtonStop"), a);
}

TEST(tStringID, PooledPointerComesBackUnchanged) {
  const char* pooled = GeneralName::AddString("Idle");
  // Adding text that is already pooled yields the same pointer, not a second copy.
  EXPECT_EQ(pooled, GeneralName::AddString(pooled));
  EXPECT_EQ(pooled, GeneralName(pooled).c_str());
}

TEST(tStringID, NullAndEmptyAreTheEmptyString) {
  EXPECT_EQ(GeneralName::s_EmptyString, GeneralName::AddString(nullptr));
  EXPECT_EQ(GeneralName::s_EmptyString, GeneralName::AddString(""));
  EXPECT_EQ(GeneralName(""), GeneralName(nullptr));
  EXPECT_EQ(GeneralName(), GeneralName(""));
  EXPECT_STREQ("", GeneralName().c_str());
}

TEST(tStringID, ZeroFilledNameReadsAsNull) {
  GeneralName name;
  // Zeroing the bytes leaves a null pointer inside, which is not the same as the empty string: it
  // reads as the word "null".
  std::memset(static_cast<void*>(&name), 0, sizeof name);
  EXPECT_STREQ("null", name.c_str());
}

TEST(tStringID, TablesShareNothing) {
  EXPECT_NE(static_cast<const void*>(GeneralName("Shared").c_str()), SceneName("Shared").c_str());
  EXPECT_STREQ(GeneralName("Shared").c_str(), SceneName("Shared").c_str());
}

TEST(tStringID, HashPicksTheList) {
  EXPECT_EQ(1307813642u, GeneralName::Hash("abc"));
  // 1307813642 leaves 55 when divided by 61 and 266 when divided by 512.
  EXPECT_EQ(55u, GeneralName::Hash("abc") % 61);
  EXPECT_EQ(266u, SceneName::Hash("abc") % 512);
  // Bytes count as unsigned values.
  EXPECT_EQ(399283u * 193951u * 0xE9u, GeneralName::Hash("\xE9"));

  const char* pooled = TestName::AddString("abc");
  const TestName::StringList& list = TestName::GetStringTable()[55];
  // Holds only if no other text in this table has landed in list 55 before.
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ(pooled, list.front().c_str());
}

TEST(tStringID, CollidingTextsKeepTheirOrderAndAreFoundAgain) {
  // Names that land in one list of 61.
  std::vector<std::string> colliding;
  const unsigned list = TestName::Hash("n0") % 61;
  // Starts at n0, which matches its own list, and goes on until four names share it.
  for (int i = 0; colliding.size() < 4; ++i) {
    const std::string text = "n" + std::to_string(i);
    if (TestName::Hash(text.c_str()) % 61 == list) colliding.push_back(text);
  }
  std::vector<const char*> pooled;
  for (const std::string& text : colliding) pooled.push_back(TestName::AddString(text.c_str()));

  const TestName::StringList& entries = TestName::GetStringTable()[list];
  ASSERT_EQ(colliding.size(), entries.size());
  auto entry = entries.begin();
  for (size_t i = 0; i < colliding.size(); ++i, ++entry) {
    // New entries go to the back of the list, and a longer list doesn't disturb earlier pointers.
    EXPECT_EQ(colliding[i], *entry);
    EXPECT_EQ(pooled[i], TestName::AddString(colliding[i].c_str()));
  }
}

TEST(tStringID, MapsAreOrderedByPoolAddress) {
  std::map<SceneName, int> byName;
  const char* texts[] = {"zeta", "alpha", "mid", "beta"};
  for (int i = 0; i < 4; ++i) byName[SceneName(texts[i])] = i;
  const void* previous = nullptr;
  for (const auto& entry : byName) {
    // The order follows addresses, not the alphabet, so iteration order mustn't be relied on for
    // anything visible.
    EXPECT_LT(previous, static_cast<const void*>(entry.first.c_str()));
    previous = entry.first.c_str();
  }
  EXPECT_EQ(1, byName[SceneName("alpha")]);
}

TEST(tStringID, EmptyingTheTableDropsEveryString) {
  TestName::AddString("kept until emptied");
  // A pooled pointer points into its list entry, so clearing invalidates names made earlier; this
  // table is kept apart from the others for that reason.
  TestName::ClearStringTable();
  for (unsigned i = 0; i < 61; ++i) EXPECT_TRUE(TestName::GetStringTable()[i].empty());
  EXPECT_STREQ("again", TestName("again").c_str());
}

}  // namespace
