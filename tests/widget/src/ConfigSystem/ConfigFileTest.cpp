/*
 * Tests loading a configuration tree from XML text and from binary ".par" records, then reading it
 * back by dotted keys. Small builders produce the input, a fixture writes it to a temporary folder
 * and loads it into one ConfigFile, and typed getters check the resulting nodes. The two formats
 * treat bad input differently: an XML error fails the load and leaves no tree, while a damaged
 * binary record is dropped and what came before it stays readable.
 */
#include "ConfigSystem/ConfigFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ConfigSystem/CameraConfig.h"
#include "TempFolder.h"

namespace {

// The builders insert their arguments without escaping, so names and values must already be valid
// inside an XML attribute.
std::string Node(const char* name, const std::string& inner, const char* type = "childNode") {
  return std::string("<node name=\"") + name + "\" nodeType=\"" + type + "\">" + inner + "</node>";
}
std::string Group(const std::string& properties) { return "<g nodeType=\"nodeProperty\">" + properties + "</g>"; }
std::string Prop(const char* name, const char* type, const std::string& values) {
  return std::string("<p name=\"") + name + "\" type=\"" + type + "\" " + values + "/>";
}

class WidgetConfigFile : public ::testing::Test {
 protected:
  // The body goes inside one outer element, so a test can pass several sibling nodes and still
  // have a well-formed document.
  bool LoadXml(const std::string& body) {
    WriteAll(dir / "cfg.xml", "<Config>" + body + "</Config>");
    return config.load((dir / "cfg.xml").c_str());
  }
  TempFolder dir;
  ConfigFile config;
};

TEST_F(WidgetConfigFile, ReadsTypedPropertiesByDottedKeys) {
  ASSERT_TRUE(LoadXml(
      Node("Archive",
           Group(Prop("ArchiveDataFileName", "string", "value=\"modules.dat\"") + Prop("on", "bool", "value=\"true\"") +
                 Prop("count", "int", "value=\"-12\"") + Prop("big", "unsigned int", "value=\"4000000000\"") +
                 Prop("scale", "float", "value=\"0.25\"") + Prop("at", "vector3", "v0=\"1\" v1=\"2.5\" v2=\"-3\"") +
                 Prop("m", "matrix2X2", "v00=\"1\" v01=\"2\" v10=\"3\" v11=\"4\"")) +
               Node("Inner", Group(Prop("deep", "long", "value=\"7\""))))));
  std::string text;
  EXPECT_TRUE(config.getProperty_String("Archive.ArchiveDataFileName", text));
  EXPECT_EQ(text, "modules.dat");
  bool on = false;
  EXPECT_TRUE(config.getProperty_Bool("Archive.on", on));
  EXPECT_TRUE(on);
  int count = 0;
  EXPECT_TRUE(config.getProperty_Int("Archive.count", count));
  EXPECT_EQ(count, -12);
  unsigned big = 0;
  // 4000000000 is above the largest int, 2147483647, so this value survives only if it is read as
  // unsigned.
  EXPECT_TRUE(config.getProperty_UInt("Archive.big", big));
  EXPECT_EQ(big, 4000000000u);
  float scale = 0;
  EXPECT_TRUE(config.getProperty_Float("Archive.scale", scale));
  EXPECT_EQ(scale, 0.25f);
  Math3D::vec3 at;
  EXPECT_TRUE(config.getProperty_Vec3("Archive.at", at));
  EXPECT_EQ(at.y, 2.5f);
  EXPECT_EQ(at.z, -3.0f);
  ConfigDefine::tMatrix<double, 2, 2> m;
  EXPECT_TRUE(config.getProperty_Matrix2X2("Archive.m", m));
  // The first index is the row: v10 in the file, 3, becomes m[1][0].
  EXPECT_EQ(m.m[1][0], 3.0);
  int deep = 0;
  EXPECT_TRUE(config.getProperty_Long("Archive.Inner.deep", deep));
  EXPECT_EQ(deep, 7);
  // The untyped lookup answers for the vector but gives null for the int, although the typed
  // getter has just read that same int.
  EXPECT_NE(config.getProperty("Archive.at"), nullptr);
  EXPECT_EQ(config.getProperty("Archive.count"), nullptr);

  // A bare key is looked up under the current path.
  EXPECT_FALSE(config.getProperty_String("ArchiveDataFileName", text));
  config.setCurrentPath("Archive");
  // Cleared so that the value from the earlier lookup cannot satisfy the check below.
  text.clear();
  EXPECT_TRUE(config.getProperty_String("ArchiveDataFileName", text));
  EXPECT_EQ(text, "modules.dat");
  EXPECT_EQ(config.getCurrentPath(), "Archive");
}

TEST_F(WidgetConfigFile, LookupEdgeCases) {
  ASSERT_TRUE(LoadXml(Node(
      "Archive", Group(Prop("letter", "unsigned char", "value=\"A\"") + Prop("narrow", "short", "value=\"70000\"") +
                       Prop("twice", "int", "value=\"1\"") + Prop("twice", "int", "value=\"2\"")))));
  // A trailing dot leaves no property name. A key with no dot at all is taken as a property under
  // the current path, and "Archive" is a node, not a property.
  EXPECT_EQ(config.findPropertyNodeFrom("Archive."), nullptr);
  EXPECT_EQ(config.findPropertyNodeFrom("Archive"), nullptr);
  EXPECT_EQ(config.findPropertyNodeFrom("Missing.letter"), nullptr);
  unsigned char letter = 0;
  EXPECT_TRUE(config.getProperty_UChar("Archive.letter", letter));
  EXPECT_EQ(letter, 'A');
  std::string text = "kept";
  // A getter of the wrong type fails and leaves the caller's variable as it was.
  EXPECT_FALSE(config.getProperty_String("Archive.letter", text));
  EXPECT_EQ(text, "kept");
  char c = 0;
  // To the getters, char and unsigned char are different types, so the property that
  // getProperty_UChar just read is refused here.
  EXPECT_FALSE(config.getProperty_Char("Archive.letter", c));
  short narrow = 0;
  EXPECT_TRUE(config.getProperty_Short("Archive.narrow", narrow));
  // Values too large for a short lose their high bits: 70000 & 0xffff = 4464.
  EXPECT_EQ(narrow, static_cast<short>(70000 & 0xffff));
  int twice = 0;
  EXPECT_TRUE(config.getProperty_Int("Archive.twice", twice));
  // With two properties of the same name, the first in the file wins.
  EXPECT_EQ(twice, 1);
  // Keys and paths beyond 255 characters are outside the format.
  const std::string longKey = "Archive." + std::string(250, 'x');
  // "Archive." has 8 characters, so this key is 258 long.
  EXPECT_EQ(config.findPropertyNodeFrom(longKey.c_str()), nullptr);
}

TEST_F(WidgetConfigFile, EmptyRootLoadsAnEmptyTree) {
  EXPECT_TRUE(LoadXml(""));
  // The outer element is not a node of the tree. The root is the first node inside it, and
  // therefore null here although the load succeeded.
  EXPECT_EQ(config.getRoot(), nullptr);
  EXPECT_EQ(config.findPropertyNodeFrom("Archive.ArchiveDataFileName"), nullptr);
}

TEST_F(WidgetConfigFile, ABadSecondTopLevelElementReleasesEverything) {
  // The first node is valid and is read before the second is refused, so this shows that a late
  // failure also drops what was already built.
  EXPECT_FALSE(LoadXml(Node("Good", Group(Prop("a", "int", "value=\"1\""))) + Node("Bad", "", "somethingElse")));
  EXPECT_EQ(config.getRoot(), nullptr);
  int a = 0;
  EXPECT_FALSE(config.getProperty_Int("Good.a", a));
}

TEST_F(WidgetConfigFile, MalformedPropertiesFailTheLoad) {
  // In order: a bool that is not an accepted word, an int without a value, an unknown type name, a
  // vector2 without v1, a property without a type, and a matrix2X2 without v11.
  const char* cases[] = {
      "type=\"bool\" value=\"yes\"", "type=\"int\"", "type=\"colour\" value=\"1\"",
      "type=\"vector2\" v0=\"1\"",   "value=\"1\"",  "type=\"matrix2X2\" v00=\"1\" v01=\"2\" v10=\"3\"",
  };
  for (const char* attributes : cases) {
    // A new object for each case, so no tree or path from an earlier load can affect the result.
    ConfigFile fresh;
    WriteAll(dir / "bad.xml", "<C>" + Node("N", Group(std::string("<p name=\"x\" ") + attributes + "/>")) + "</C>");
    EXPECT_FALSE(fresh.load((dir / "bad.xml").c_str())) << attributes;
    EXPECT_EQ(fresh.getRoot(), nullptr) << attributes;
  }
}

TEST_F(WidgetConfigFile, LoadChoosesByEndingAndRefusesOthers) {
  // The content is well-formed XML, so the ending alone is the reason for the refusal.
  WriteAll(dir / "cfg.txt", "<C/>");
  EXPECT_FALSE(config.load((dir / "cfg.txt").c_str()));
  EXPECT_FALSE(config.load("no-dot"));
  EXPECT_FALSE(config.load((dir / "missing.xml").c_str()));
  EXPECT_FALSE(config.load((dir / "missing.par").c_str()));
  WriteAll(dir / "broken.xml", "<C><unclosed></C>");
  EXPECT_FALSE(config.load((dir / "broken.xml").c_str()));
}

// Builds ".par" bytes field by field.
class Par {
 public:
  // Writes the low byte first by shifting, so the bytes come out the same whatever the byte order
  // of the host.
  Par& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i));
    return *this;
  }
  // A text is a 32-bit length followed by its bytes, with no terminating zero; an empty text is
  // just the length 0.
  Par& text(const std::string& s) {
    u32(static_cast<uint32_t>(s.size()));
    bytes += s;
    return *this;
  }
  Par& f64(double d) {
    // Copies the bit pattern of the double; a cast would convert the number instead and lose its
    // fraction.
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>(bits >> (8 * i));
    return *this;
  }
  // Writes only the head of a node: name, child count, property count. The caller must then append
  // exactly that many properties, followed by the child nodes. The counts are signed so that tests
  // can also write negative ones.
  Par& node(const std::string& name, int32_t children, int32_t properties) {
    text(name);
    u32(static_cast<uint32_t>(children));
    return u32(static_cast<uint32_t>(properties));
  }
  std::string bytes;
};

class WidgetConfigPar : public WidgetConfigFile {
 protected:
  bool LoadPar(const std::string& bytes) {
    WriteAll(dir / "cfg.par", bytes);
    return config.load((dir / "cfg.par").c_str());
  }
};

TEST_F(WidgetConfigPar, ReadsNodesPropertiesAndChildren) {
  Par par;
  // Each property is a name, a type number and a value. The getters below show how the numbers are
  // read: 17 as string, 1 as bool, 4 as short, 7 as unsigned int, 11 as a vector of two and 6 as
  // int.
  par.node("Archive", 1, 5);
  par.text("ArchiveDataFileName").u32(17).text("modules.dat");
  par.text("empty").u32(17).text("");
  // A bool takes a single byte, and a value of 2 must count as true just as 1 would.
  par.text("flag").u32(1).bytes += '\x02';
  par.text("shortened").u32(4).f64(-2.75);
  par.text("unsigned").u32(7).f64(-5.0);
  // Archive announced one child, so this record is nested in it. The next one is not covered by
  // any count and becomes a second top-level node.
  par.node("Child", 0, 1).text("v").u32(11).f64(1.5).f64(-0.5);
  par.node("Second", 0, 1).text("n").u32(6).f64(1e300);
  ASSERT_TRUE(LoadPar(par.bytes));
  std::string name;
  EXPECT_TRUE(config.getProperty_String("Archive.ArchiveDataFileName", name));
  EXPECT_EQ(name, "modules.dat");
  EXPECT_TRUE(config.getProperty_String("Archive.empty", name));
  EXPECT_EQ(name, "");
  bool flag = false;
  EXPECT_TRUE(config.getProperty_Bool("Archive.flag", flag));
  EXPECT_TRUE(flag);
  short shortened = 0;
  EXPECT_TRUE(config.getProperty_Short("Archive.shortened", shortened));
  EXPECT_EQ(shortened, -2);  // toward zero
  unsigned u = 1;
  EXPECT_TRUE(config.getProperty_UInt("Archive.unsigned", u));
  EXPECT_EQ(u, 0u);  // the device saturates
  Math3D::vec2 v;
  EXPECT_TRUE(config.getProperty_Vec2("Archive.Child.v", v));
  EXPECT_EQ(v.x, 1.5f);
  EXPECT_EQ(v.y, -0.5f);
  int n = 0;
  EXPECT_TRUE(config.getProperty_Int("Second.n", n));
  // 1e300 does not fit an int, and a plain C++ cast of it would be undefined; the reader must
  // clamp to the largest value.
  EXPECT_EQ(n, INT32_MAX);
}

TEST_F(WidgetConfigPar, AnEmptyFileLeavesOneUnnamedNode) {
  // Unlike an empty XML root, which leaves the root null, a file of zero bytes still yields one
  // node, with an empty name and no siblings.
  ASSERT_TRUE(LoadPar(""));
  ASSERT_NE(config.getRoot(), nullptr);
  EXPECT_EQ(config.getRoot()->name, "");
  EXPECT_EQ(config.getRoot()->nextSibling, nullptr);
}

TEST_F(WidgetConfigPar, DamagedRecordsAreRefusedWithoutReadingPastTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // An intact record stands before each damaged one, so the test can tell a reader that stops at
  // the damage from one that throws everything away.
  Par goodFirst;
  goodFirst.node("First", 0, 1).text("a").u32(6).f64(3);
  std::vector<Case> cases;
  // The length claims 0x7fffffff bytes where only three follow, so it has to be checked against
  // the rest of the file before it is used.
  cases.push_back({"name longer than the file", Par().u32(0x7fffffff).bytes + "abc"});
  cases.push_back({"negative child count", Par().node("N", -1, 0).bytes});
  cases.push_back({"negative property count", Par().node("N", 0, -5).bytes});
  cases.push_back({"huge property count", Par().node("N", 0, 0x7fffffff).bytes});
  cases.push_back({"huge child count", Par().node("N", 0x7fffffff, 0).bytes});
  cases.push_back({"text longer than the file", Par().node("N", 0, 1).text("s").u32(17).u32(1000).bytes + "ab"});
  // 256 is one character over the limit for a name, while the rest of the record is valid.
  cases.push_back({"property name over 255", Par().node("N", 0, 1).text(std::string(256, 'p')).u32(6).f64(1).bytes});
  cases.push_back({"unknown type", Par().node("N", 0, 1).text("x").u32(18).f64(1).bytes});
  // A double needs eight bytes and only three are left.
  cases.push_back({"truncated double", Par().node("N", 0, 1).text("x").u32(6).bytes + "\1\2\3"});
  for (const Case& c : cases) {
    ConfigFile fresh;
    WriteAll(dir / "bad.par", goodFirst.bytes + c.bytes);
    // The load still reports success, so its return value alone does not tell a caller that a
    // record was dropped.
    EXPECT_TRUE(fresh.load((dir / "bad.par").c_str())) << c.what;
    int a = 0;
    EXPECT_TRUE(fresh.getProperty_Int("First.a", a)) << c.what;
    EXPECT_EQ(a, 3) << c.what;
    // The damaged record is not added after the first.
    EXPECT_EQ(fresh.getRoot()->nextSibling, nullptr) << c.what;
  }
}

TEST_F(WidgetConfigPar, NestingBeyondTheLimitIsRefused) {
  auto chain = [](int depth) {
    Par par;
    // Each node but the last announces one child and no property; the last has no child and one
    // property. A depth of 2 gives L(1, 0), L(0, 1) and then the leaf.
    for (int level = 1; level <= depth; ++level) par.node("L", level < depth ? 1 : 0, level < depth ? 0 : 1);
    par.text("leaf").u32(6).f64(9);
    return par.bytes;
  };
  // Builds the matching key, "L.L.leaf" for a depth of 2. At two characters a level plus four, a
  // depth above 125 would pass the 255-character limit on keys, so raising kMaxBinaryDepth beyond
  // that would break the lookup here.
  auto keyOf = [](int depth) {
    std::string key;
    for (int level = 0; level < depth; ++level) key += "L.";
    return key + "leaf";
  };
  ASSERT_TRUE(LoadPar(chain(ConfigFile::kMaxBinaryDepth)));
  int leaf = 0;
  EXPECT_TRUE(config.getProperty_Int(keyOf(ConfigFile::kMaxBinaryDepth).c_str(), leaf));
  EXPECT_EQ(leaf, 9);
  ConfigFile deeper;
  WriteAll(dir / "deep.par", chain(ConfigFile::kMaxBinaryDepth + 1));
  // One level too many is treated like a damaged record: the load succeeds, but the leaf cannot be
  // reached.
  EXPECT_TRUE(deeper.load((dir / "deep.par").c_str()));
  EXPECT_FALSE(deeper.getProperty_Int(keyOf(ConfigFile::kMaxBinaryDepth + 1).c_str(), leaf));
}

TEST_F(WidgetConfigFile, RemoveUnlinksANodeWithItsSubtree) {
  ASSERT_TRUE(LoadXml(Node("A", Node("A1", "") + Node("A2", Group(Prop("x", "int", "value=\"1\""))) + Node("A3", "")) +
                      Node("B", "")));
  // getRoot gives a const pointer, while remove and getTheLastChildItem are used here with a
  // mutable node.
  ConfigTreeNode* a = const_cast<ConfigTreeNode*>(config.getRoot());
  ConfigTreeNode* last = config.getTheLastChildItem(a);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->name, "A3");
  ConfigTreeNode* a2 = a->firstChild->nextSibling;
  // A2 is the middle child, so its removal has to link A1 to A3. The pointer is not used again
  // after the call.
  EXPECT_TRUE(config.remove(a2));
  EXPECT_EQ(a->firstChild->nextSibling->name, "A3");
  int x = 0;
  EXPECT_FALSE(config.getProperty_Int("A.A2.x", x));
  EXPECT_EQ(config.getTheLastChildItem(a->firstChild), nullptr);
  // Removing the first top-level node has to move the root on to its sibling, or getRoot would
  // still give the removed node.
  EXPECT_TRUE(config.remove(a));
  EXPECT_EQ(config.getRoot()->name, "B");
  config.release();
  EXPECT_EQ(config.getRoot(), nullptr);
}

TEST(WidgetCameraConfig, LoadsTheWidgetConfigurationFromTheWorkingDirectory) {
  CameraConfig config;
  EXPECT_FALSE(config.LoadConfig());  // the test's directory has no res/CamCfg.xml
  EXPECT_STREQ(CameraConfig::kFileName, "res/CamCfg.xml");
}

}  // namespace
