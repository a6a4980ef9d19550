/*
 * Builds binary configuration images in memory with ParBytes, loads them through
 * ConfigFile::loadBinary and checks the resulting tree and the typed getters. A record gives a
 * name, a child count and a property count, then its properties, then its children, so the numbers
 * passed to node() have to agree with the calls that follow. The damaged images break that
 * agreement or the bytes themselves. Loading still succeeds for them, and the tests pin down which
 * nodes and properties remain.
 */
#include "ConfigSystem/ConfigBinaryReader.h"

#include <gtest/gtest.h>

#include <string>

#include "ConfigSystem/ConfigFile.h"
#include "ParBytes.h"

namespace {

using namespace ConfigDefine;

// Follows first children only, so it measures the left edge of the tree: a node without children
// gives 0. The node must not be null.
int depthOf(const ConfigTreeNode* node) {
  int depth = 0;
  for (; node->firstChild; node = node->firstChild) ++depth;
  return depth;
}

// Walks the sibling chain that starts at the root, as top-level nodes have no common parent to
// count them.
int topLevelCount(const ConfigFile& config) {
  int count = 0;
  for (const ConfigTreeNode* node = config.getRoot(); node; node = node->nextSibling) ++count;
  return count;
}

// Each value is chosen so that a wrong width, sign or element order would change what the getter
// returns.
TEST(ConfigBinaryReader, ReadsEveryTypeAsStored) {
  ParBytes par;
  // The 17 is the number of properties appended below: 13 in this chain, then three matrices and
  // one string. Adding a property means raising it, as the reader goes by the count.
  par.node("T", 0, 17)
      .property("b", eDT_BOOL)
      .raw("\x02")
      .textProperty("c", eDT_CHAR, "q")
      .textProperty("uc", eDT_UCHAR, "\xF0")
      .intProperty("s", eDT_SHORT, -2)
      .intProperty("us", eDT_USHORT, 0x12345678)
      .intProperty("i", eDT_INT, -100000)
      .intProperty("ui", eDT_UINT, -1)
      .intProperty("l", eDT_LONG, -5)
      .intProperty("ul", eDT_ULONG, -1)
      .property("f", eDT_FLOAT)
      .f32(-0.25f)
      .property("v2", eDT_VECTOR2)
      .f32(1)
      .f32(2)
      .property("v3", eDT_VECTOR3)
      .f32(1)
      .f32(2)
      .f32(3)
      .property("v4", eDT_VECTOR4)
      .f32(1)
      .f32(2)
      .f32(3)
      .f32(4);
  // Each matrix element holds its own position in the file, so a later check can tell row from
  // column.
  par.property("m2", eDT_MATRIX2X2);
  for (int i = 0; i < 4; ++i) par.f32(static_cast<float>(i));
  par.property("m3", eDT_MATRIX3X3);
  for (int i = 0; i < 9; ++i) par.f32(static_cast<float>(i));
  par.property("m4", eDT_MATRIX4X4);
  for (int i = 0; i < 16; ++i) par.f32(static_cast<float>(i));
  // The explicit length 3 keeps the zero byte and the "b" in the stored text; a plain literal
  // would end at "a".
  par.textProperty("str", eDT_STRING, std::string("a\0b", 3));

  ConfigFile config;
  ASSERT_TRUE(config.loadBinary(par.data(), par.size()));
  bool b = false;
  // The stored byte is 2, so a value other than 0 and 1 has to come out as true.
  EXPECT_TRUE(config.getProperty_Bool("T.b", b) && b);
  char c = 0;
  EXPECT_TRUE(config.getProperty_Char("T.c", c));
  EXPECT_EQ('q', c);
  unsigned char uc = 0;
  EXPECT_TRUE(config.getProperty_UChar("T.uc", uc));
  EXPECT_EQ(0xF0, uc);
  short s = 0;
  EXPECT_TRUE(config.getProperty_Short("T.s", s));
  EXPECT_EQ(-2, s);
  unsigned short us = 0;
  EXPECT_TRUE(config.getProperty_UShort("T.us", us));
  // The value takes four bytes in the file, and only the low half of 0x12345678 reaches the
  // unsigned short.
  EXPECT_EQ(0x5678, us);
  int i = 0;
  EXPECT_TRUE(config.getProperty_Int("T.i", i));
  EXPECT_EQ(-100000, i);
  unsigned ui = 0;
  EXPECT_TRUE(config.getProperty_UInt("T.ui", ui));
  EXPECT_EQ(0xFFFFFFFFu, ui);
  long l = 0;
  EXPECT_TRUE(config.getProperty_Long("T.l", l));
  EXPECT_EQ(-5L, l);
  unsigned long ul = 0;
  EXPECT_TRUE(config.getProperty_ULong("T.ul", ul));
  // The 32 stored bits are widened without a sign, so -1 does not fill the upper half where
  // unsigned long has 64 bits. The signed -5 above does keep its sign.
  EXPECT_EQ(0xFFFFFFFFul, ul);
  float f = 0;
  EXPECT_TRUE(config.getProperty_Real("T.f", f));
  EXPECT_EQ(-0.25f, f);
  tVector<4> v4;
  EXPECT_TRUE(config.getProperty_Vec4("T.v4", v4));
  EXPECT_EQ(4.0f, v4.v[3]);
  tMatrix<3> m3;
  EXPECT_TRUE(config.getProperty_Matrix3X3("T.m3", m3));
  // Rows come first: row 1, column 2 of a 3 x 3 matrix is element 1 * 3 + 2 = 5. For the 4 x 4
  // matrix below, 3 * 4 + 2 = 14.
  EXPECT_EQ(5.0f, m3.m[1][2]);
  tMatrix<4> m4;
  EXPECT_TRUE(config.getProperty_Matrix4X4("T.m4", m4));
  EXPECT_EQ(14.0f, m4.m[3][2]);
  EXPECT_FALSE(config.getProperty_Matrix4X4("T.m3", m4));
  // A matrix of four floats reads as a vector of four, and a vector of four as a 2 x 2 matrix.
  tMatrix<2> m2;
  EXPECT_TRUE(config.getProperty_Matrix2X2("T.v4", m2));
  EXPECT_EQ(3.0f, m2.m[1][0]);
  std::string text;
  EXPECT_TRUE(config.getProperty_String("T.str", text));
  // The getter's text ends at the first zero byte, although three bytes were stored.
  EXPECT_EQ("a", text);
}

TEST(ConfigBinaryReader, ChildrenFollowTheirPropertiesInOrder) {
  ParBytes par;
  // Only the counts tell who belongs to whom. "First" declares one child and so takes "Inner";
  // "Second" then fills the other of the two places that "Top" declared.
  par.node("Top", 2, 1).intProperty("p", eDT_INT, 1).node("First", 1, 0).node("Inner", 0, 0).node("Second", 0, 0);
  par.node("Next", 0, 0);
  ConfigFile config;
  ASSERT_TRUE(config.loadBinary(par.data(), par.size()));
  const ConfigTreeNode* top = config.getRoot();
  ASSERT_EQ(2, top->childCount);
  EXPECT_EQ("First", top->firstChild->name);
  EXPECT_EQ("Inner", top->firstChild->firstChild->name);
  EXPECT_EQ(top->firstChild, top->firstChild->firstChild->parent);
  EXPECT_EQ("Second", top->firstChild->nextSibling->name);
  EXPECT_EQ(top, top->firstChild->nextSibling->parent);
  ASSERT_NE(nullptr, top->nextSibling);
  EXPECT_EQ("Next", top->nextSibling->name);
  EXPECT_EQ(nullptr, top->nextSibling->parent);
}

// Broken files: what is kept, counted as top-level nodes, root properties and
// root children, and whether the second top-level node "B" survives.
struct BrokenCase {
  const char* name;
  // Held as a std::string because the image contains zero bytes, which a C string could not carry.
  std::string bytes;
  int topLevel;
  std::size_t rootProperties;
  int rootChildren;
};

// A whole, valid record put behind the damage. It would show up as a second top-level node if the
// reader picked up again after an error.
const std::string kB = ParBytes().node("B", 0, 0).str();

// Every row expects one top-level node: the root stays even when its own name could not be read,
// and nothing after the damage is added beside it.
std::vector<BrokenCase> brokenCases() {
  // The counts are of what was really read, not of what was declared. "HugePropertyCount" declares
  // 0x7FFFFFFF properties and keeps the one that is there; "CutInsideAFloatValue" has two of four
  // floats, so the whole property is dropped.
  return {
      {"NegativeNameLength", ParBytes().i32(-1).raw("xxxx").str() + kB, 1, 0, 0},
      {"NameLengthBeyondTheFile", ParBytes().i32(1000).raw("abc").str(), 1, 0, 0},
      {"NameOverTheCap", ParBytes().name(std::string(255, 'n')).i32(0).i32(0).str() + kB, 1, 0, 0},
      {"NegativePropertyCount", ParBytes().node("A", 0, -1).str() + kB, 1, 0, 0},
      {"NegativeChildCount", ParBytes().node("A", -5, 0).str() + kB, 1, 0, 0},
      {"HugePropertyCount", ParBytes().node("A", 0, 0x7FFFFFFF).intProperty("x", eDT_INT, 1).str(), 1, 1, 0},
      // No phantom children once the bytes are used up.
      {"HugeChildCount", ParBytes().node("A", 0x7FFFFFFF, 0).node("C", 0, 0).str(), 1, 0, 1},
      {"UnknownTypeEndsTheFile",
       ParBytes().node("A", 1, 2).intProperty("x", eDT_INT, 1).intProperty("y", 18, 2).node("C", 0, 0).str() + kB, 1, 1,
       0},
      {"PropertyNameOverTheCap", ParBytes().node("A", 0, 1).intProperty(std::string(300, 'p'), eDT_INT, 1).str() + kB,
       1, 0, 0},
      {"NegativeTextLength", ParBytes().node("A", 0, 1).property("s", eDT_STRING).i32(-4).raw("abcd").str() + kB, 1, 0,
       0},
      {"TextBeyondTheFile", ParBytes().node("A", 0, 1).property("s", eDT_STRING).i32(64).raw("abcd").str(), 1, 0, 0},
      {"CutInsideAFloatValue", ParBytes().node("A", 0, 1).property("v", eDT_VECTOR4).f32(1).f32(2).str(), 1, 0, 0},
      {"CutInsideTheSecondRecord", ParBytes().node("A", 0, 1).intProperty("x", eDT_INT, 1).node("B", 0, 1).str(), 1, 1,
       0},
      {"ZeroNameLengthEndsTheSequence", ParBytes().node("A", 0, 0).i32(0).str() + kB, 1, 0, 0},
  };
}

// GoogleTest finds this through the namespace of BrokenCase and prints the case name instead of a
// dump of the object.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class ConfigBinaryReaderBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ConfigBinaryReaderBroken, KeepsWhatCameBefore) {
  const BrokenCase& c = GetParam();
  ConfigFile config;
  // Damage is no reason for loadBinary to fail; it shows only in the tree.
  ASSERT_TRUE(config.loadBinary(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()));
  ASSERT_NE(nullptr, config.getRoot());
  EXPECT_EQ(c.topLevel, topLevelCount(config));
  EXPECT_EQ(c.rootProperties, config.getRoot()->properties.size());
  EXPECT_EQ(c.rootChildren, config.getRoot()->childCount);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ConfigBinaryReaderBroken, ::testing::ValuesIn(brokenCases()),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(ConfigBinaryReader, NestingIsBounded) {
  ParBytes par;
  for (int i = 0; i < 1000; ++i) par.node("n", 1, 0);
  ConfigFile config;
  ASSERT_TRUE(config.loadBinary(par.data(), par.size()));
  // The root counts as one level, so a chain of kMaxDepth nodes has kMaxDepth - 1 steps.
  EXPECT_EQ(ConfigBinaryReader::kMaxDepth - 1, depthOf(config.getRoot()));
  // The records left over beyond the limit must not turn into siblings of the root.
  EXPECT_EQ(nullptr, config.getRoot()->nextSibling);
}

TEST(ConfigBinaryReader, EveryCutOfAFileLoadsWhatItHolds) {
  ParBytes par;
  par.node("A", 1, 2).intProperty("x", eDT_INT, 1).textProperty("s", eDT_STRING, "text").node("C", 0, 1);
  par.property("v", eDT_VECTOR2).f32(1).f32(2);
  par.node("B", 0, 1).intProperty("y", eDT_INT, 2);
  // The value of "y" ends the image, so a cut of even one byte loses it.
  const std::string whole = par.str();
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    ConfigFile config;
    // The bytes behind the cut are still in memory. A reader that ignored the length would find
    // "B.y" too early and fail the check below.
    ASSERT_TRUE(config.loadBinary(reinterpret_cast<const unsigned char*>(whole.data()), length));
    int y = 0;
    // "B.y" is there exactly when the whole file is.
    EXPECT_EQ(length == whole.size(), config.getProperty_Int("B.y", y)) << length;
  }
}

}  // namespace
