// The book's typed configuration readers and key-path builders.
#include "StoryloomConfig/StoryloomConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tVector.h"
#include "Base/Trace.h"
#include "GameState/StoryloomApp.h"
#include "UserArchive/TitleConfig.h"

namespace {

// Keys are looked up in the global gConfigFile, not in a particular TitleConfig object, so a test
// needs a live TitleConfig holding its rows before it calls this.
ConfigDefine::ConfigDataNode* node(const char* key) { return gConfigFile.findPropertyNodeFrom(key); }

class StoryloomConfigTest : public ::testing::Test {
 protected:
  // Each row is key, type, value text. The type column decides which GetValue overload succeeds,
  // so one key of each type lets the tests pair readers with matching and with foreign nodes.
  // GoogleTest builds a new fixture for each test, so the rows are loaded afresh each time.
  TitleConfig mConfig{{
      {"T.Bool", "bool", "true"},
      {"T.Char", "char", "c"},
      {"T.UChar", "unsigned char", "u"},
      {"T.Int", "int", "-7"},
      {"T.UInt", "unsigned int", "4000000000"},
      {"T.Long", "long", "-70000"},
      {"T.ULong", "unsigned long", "70000"},
      {"T.Float", "float", "2.5"},
      {"T.Half", "float", "0.5"},
      {"T.MinusHalf", "float", "-0.5"},
      {"T.Zero", "float", "0"},
      {"T.Vec2", "vector2", "1.5 -2"},
      {"T.Text", "string", "hello"},
      {"Book.Fox.ShowTitlePopup", "bool", "true"},
      {"Book.Fox.Name", "string", "The Fox"},
  }};
};

TEST_F(StoryloomConfigTest, EachValueTypeReadsItsOwnNodeType) {
  // Must be an ASSERT: the last check below dereferences the node of T.Text, which would crash if
  // the rows had not loaded.
  ASSERT_TRUE(mConfig.loaded());
  bool b = false;
  char c = 0;
  unsigned char uc = 0;
  int i = 0;
  unsigned int ui = 0;
  long l = 0;
  unsigned long ul = 0;
  float f = 0;
  tMath::tVector<float, 2> v;
  std::string s;
  const char* text = nullptr;
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.Bool"), b));
  EXPECT_TRUE(b);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.Char"), c));
  EXPECT_EQ('c', c);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.UChar"), uc));
  EXPECT_EQ('u', uc);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.Int"), i));
  EXPECT_EQ(-7, i);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.UInt"), ui));
  // 4000000000 lies above the signed 32-bit maximum of 2147483647, so a reader that went through
  // int would fail here.
  EXPECT_EQ(4000000000u, ui);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.Long"), l));
  EXPECT_EQ(-70000, l);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.ULong"), ul));
  EXPECT_EQ(70000u, ul);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.Float"), f));
  EXPECT_EQ(2.5f, f);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.Vec2"), v));
  EXPECT_EQ(1.5f, v.x);
  EXPECT_EQ(-2.0f, v.y);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.Text"), s));
  EXPECT_EQ("hello", s);
  EXPECT_EQ(1, StoryloomConfig::GetValue(node("T.Text"), text));
  // Comparing addresses, not characters, pins down that the text is borrowed from the node: a
  // caller must neither free it nor keep it longer than the node's storage.
  EXPECT_EQ(node("T.Text")->value, static_cast<const void*>(text)) << "the node's own text, not a copy";
}

TEST_F(StoryloomConfigTest, MissingOrOtherTypeGivesZeroAndLeavesTheOutput) {
  // No row holds 9, so any write to the output by the three refused reads would show in the check
  // after them.
  float f = 9.0f;
  EXPECT_EQ(0, StoryloomConfig::GetValue(node("T.Missing"), f));
  EXPECT_EQ(0, StoryloomConfig::GetValue(node("T.Int"), f));
  EXPECT_EQ(0, StoryloomConfig::GetValue<float>(nullptr, f));
  EXPECT_EQ(9.0f, f);
  std::string s = "keep";
  EXPECT_EQ(0, StoryloomConfig::GetValue(node("T.Char"), s)) << "a char is not a text";
  EXPECT_EQ("keep", s);
  unsigned int ui = 3;
  EXPECT_EQ(0, StoryloomConfig::GetValue(node("T.Int"), ui));
  EXPECT_EQ(3u, ui);

  // A bool node gives an int its value but not success; an int node gives a
  // bool nothing.
  int i = 5;
  EXPECT_EQ(0, StoryloomConfig::GetValue(node("T.Bool"), i));
  // i goes from 5 to 1 although the result was 0, so a zero result does not prove that an int
  // output kept its default.
  EXPECT_EQ(1, i);
  bool b = false;
  // T.Int holds -7, which would turn b true if the reader converted numbers to bool.
  EXPECT_EQ(0, StoryloomConfig::GetValue(node("T.Int"), b));
  EXPECT_FALSE(b);
}

TEST_F(StoryloomConfigTest, FixedRoundsHalfAwayFromZero) {
  // The raw value is the number times 4096: 0.5 gives 2048, -0.5 gives -2048 and 2.5 gives 10240.
  const struct {
    const char* key;
    int raw;
  } cases[] = {{"T.Half", 2048}, {"T.MinusHalf", -2048}, {"T.Zero", 0}, {"T.Float", 10240}};
  for (const auto& c : cases) {
    // Starts from a raw value that no case expects, so that T.Zero passes only if the reader
    // really writes 0.
    Fixed value = Fixed::FromRaw(77);
    EXPECT_EQ(1, StoryloomConfig::GetValue(node(c.key), value)) << c.key;
    EXPECT_EQ(c.raw, value.raw()) << c.key;
  }
}

TEST_F(StoryloomConfigTest, BookParamsReadUnderTheBook) {
  bool show = false;
  // The arguments are output, key, book, which reads "Book.Fox.ShowTitlePopup"; the book comes
  // last although it stands before the key in the path.
  EXPECT_EQ(1, StoryloomConfig::GetBookParam<bool>(show, "ShowTitlePopup", "Fox"));
  EXPECT_TRUE(show);
  bool fallback = true;
  EXPECT_EQ(0, StoryloomConfig::GetBookParam<bool>(fallback, "ShowTitlePopup", "Owl"));
  EXPECT_TRUE(fallback) << "the caller's default stays";
  std::string name;
  EXPECT_EQ(1, StoryloomConfig::GetBookParam<std::string>(name, "Name", "Fox"));
  EXPECT_EQ("The Fox", name);
  std::string text;
  EXPECT_EQ(1, StoryloomConfig::GetParam<std::string>(text, "T.Text"));
  EXPECT_EQ("hello", text);
  // A null key is answered with 0, like a key that is not found.
  EXPECT_EQ(0, StoryloomConfig::GetParam<std::string>(text, nullptr));
}

TEST(StoryloomConfigPaths, SpreadPathsNumberTheBoardFromOne) {
  // Spreads count from 0 but boards from 1, padded to two digits: 4 becomes 05, 9 becomes 10, and
  // 99 widens to 100. Spread -1 leaves the StoryBoard part out and gives the book-level path.
  const struct {
    int spread;
    const char* path;
  } cases[] = {{4, "Book.Fox.StoryBoard05.Key"},
               {9, "Book.Fox.StoryBoard10.Key"},
               {99, "Book.Fox.StoryBoard100.Key"},
               {-1, "Book.Fox.Key"}};
  for (const auto& c : cases) {
    char path[StoryloomConfig::kKeyPathSize];
    EXPECT_EQ(1, StoryloomConfig::BuildSpreadConfigPath(path, "Key", "Fox", c.spread, -1)) << c.spread;
    EXPECT_STREQ(c.path, path);
  }
  // Filled beforehand so that the empty string after the refusal must have been written by the
  // call itself.
  char path[StoryloomConfig::kKeyPathSize] = "x";
  EXPECT_EQ(0, StoryloomConfig::BuildSpreadConfigPath(path, "Key", "Fox", 2, 0)) << "page-level keys have no form";
  EXPECT_STREQ("", path);
}

TEST(StoryloomConfigPaths, PathsThatDoNotFitAreRefused) {
  char path[StoryloomConfig::kKeyPathSize];
  EXPECT_EQ(1, StoryloomConfig::BuildBookConfigPath(path, "GlossarySpread", "Fox"));
  EXPECT_STREQ("Book.Fox.GlossarySpread", path);

  // "Book." + book + "." + key with its zero in 260 bytes: 253 characters
  // of book and key fit, 254 do not.
  const std::string book(200, 'b');
  // 5 + 200 + 1 + 53 makes 259 characters, and the closing zero takes the last of the 260 bytes.
  EXPECT_EQ(1, StoryloomConfig::BuildBookConfigPath(path, std::string(53, 'k').c_str(), book.c_str()));
  EXPECT_EQ(259u, std::string(path).size());
  EXPECT_EQ(0, StoryloomConfig::BuildBookConfigPath(path, std::string(54, 'k').c_str(), book.c_str()));
  // The buffer still held the 259-character path of the call before, so a refusal has to empty it;
  // otherwise a caller that ignores the result would look up a stale or cut key.
  EXPECT_STREQ("", path);
  // ".StoryBoard04." takes 14 characters, so this path would need 5 + 200 + 14 + 60 = 279 and
  // cannot fit.
  EXPECT_EQ(0, StoryloomConfig::BuildSpreadConfigPath(path, std::string(60, 'k').c_str(), book.c_str(), 3, -1));
  EXPECT_EQ(0, StoryloomConfig::BuildBookConfigPath(path, nullptr, "Fox"));
  char small[8];
  // "Book.Fox.Key" needs 13 bytes with its zero. The real size has to be passed for a buffer that
  // is smaller than kKeyPathSize.
  EXPECT_EQ(0, StoryloomConfig::BuildBookConfigPath(small, "Key", "Fox", sizeof small));
}

TEST(StoryloomTraceLevel, OnlyAConfiguredLevelChangesIt) {
  // The trace level is shared by the whole process. The checks below are EXPECTs, which carry on
  // after a failure, so the restore at the end is still reached.
  const unsigned before = getTraceLevel();
  {
    TitleConfig config({{"Root.StartBook", "string", "Fox"}});
    setTraceLevel(0x5);
    Storyloom::ApplyTraceLevel();
    EXPECT_EQ(0x5u, getTraceLevel()) << "no \"Debug.TraceLevel\": untouched";
  }
  {
    TitleConfig config({{"Debug.TraceLevel", "unsigned int", "0"}});
    // The level is still 0x5 from the block above, so reaching 0 shows that a configured zero is
    // applied and not taken for a missing key.
    Storyloom::ApplyTraceLevel();
    EXPECT_EQ(0u, getTraceLevel());
  }
  setTraceLevel(before);
}

TEST(StoryloomScriptLimits, KeysRaiseTheLimitsAndCannotLiftThem) {
  const LuaSandbox::Limits defaults;
  struct Case {
    const char* type;
    const char* instructions;
    const char* megabytes;
    unsigned long wantInstructions;
    std::size_t wantBytes;
  };
  // 96 megabytes become 96 << 20 = 100663296 bytes. Zero and negative numbers keep the defaults,
  // and so do good numbers stored under the type string, because only the int rows are read.
  for (const Case& c : {Case{"int", "80000000", "96", 80000000ul, std::size_t(96) << 20},
                        Case{"int", "0", "-5", defaults.instructions, defaults.bytes},
                        Case{"string", "80000000", "96", defaults.instructions, defaults.bytes}}) {
    TitleConfig config{
        {{"Root.ScriptInstructionLimit", c.type, c.instructions}, {"Root.ScriptMemoryLimitMB", c.type, c.megabytes}}};
    ASSERT_TRUE(config.loaded());
    const LuaSandbox::Limits limits = StoryloomConfig::GetScriptLimits();
    EXPECT_EQ(limits.instructions, c.wantInstructions) << c.type << " " << c.instructions;
    EXPECT_EQ(limits.bytes, c.wantBytes) << c.type << " " << c.megabytes;
  }
  // Without either key the limits equal the named LuaSandbox constants.
  TitleConfig none{{{"Root.StartBook", "string", "Fox"}}};
  EXPECT_EQ(StoryloomConfig::GetScriptLimits().instructions, LuaSandbox::kDefaultInstructionLimit);
  EXPECT_EQ(StoryloomConfig::GetScriptLimits().bytes, LuaSandbox::kDefaultMemoryLimit);
}

}  // namespace
