/*
 * Checks ConfigFile from both sides: finding and loading a file on disk, and looking up values in
 * a loaded tree. The first part is a table of cases, each with its optional files and a check
 * function; one parameterized test writes the files into a fresh folder and runs the check, which
 * does its own loading. The second part loads one fixed tree from memory before each test and
 * queries it by key, by type, by position and after removals. Getters are often handed a variable
 * with an odd start value, to show that a failed lookup resets it.
 */
#include "ConfigSystem/ConfigFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "ConfigTestFiles.h"
#include "ParBytes.h"

namespace {

using ConfigDefine::eDT_BOOL;
using ConfigDefine::eDT_CHAR;
using ConfigDefine::eDT_FLOAT;
using ConfigDefine::eDT_INT;
using ConfigDefine::eDT_SHORT;
using ConfigDefine::eDT_STRING;
using ConfigDefine::eDT_UINT;
using ConfigDefine::eDT_USHORT;
using ConfigDefine::eDT_VECTOR2;
using ConfigDefine::eDT_VECTOR3;
namespace X = ConfigXml;

// GoogleTest allows one capture of the standard output at a time, so the call must not start
// another.
std::string captureStdout(const std::function<void()>& call) {
  ::testing::internal::CaptureStdout();
  call();
  return ::testing::internal::GetCapturedStdout();
}

// The same for the error output, which is captured separately from the standard output.
std::string captureStderr(const std::function<void()>& call) {
  ::testing::internal::CaptureStderr();
  call();
  return ::testing::internal::GetCapturedStderr();
}

// A load that fails names the file and the reason on the debug output, and
// once more in the one line a user sees whatever the trace.
std::function<void(ConfigFile&, const std::string&)> failsWith(const std::string& reason) {
  // The reason is copied into the lambda because the check runs long after failsWith has returned.
  return [reason](ConfigFile& config, const std::string& base) {
    bool loaded = true;
    // The ".cfg" is cut before the files are looked for, so the messages below name the base path
    // without it.
    const std::string err = captureStderr([&] { loaded = config.load((base + ".cfg").c_str()); });
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(config.isLoaded());
    std::string expected = reason;
    // "BASE" stands for the folder path, which is known only at run time. "BASE.par and BASE.xml
    // are missing" takes two rounds; the loop ends once none is left, so the path itself must not
    // contain "BASE".
    for (std::size_t at; (at = expected.find("BASE")) != std::string::npos;) expected.replace(at, 4, base);
    // The comparison is exact and covers both lines, in this order. A change to either message,
    // down to the number in brackets, has to be made here too.
    EXPECT_EQ("ConfigSystem/ConfigFile(87): [ConfigFile] Error: cannot load the configuration " + base + ": " +
                  expected + "\n" + "Storyloom: the configuration " + base + " cannot be read: " + expected + "\n",
              err);
  };
}

// "Root" with "Mode" (int) = mode.
std::string parWithMode(int mode) { return ParBytes().node("Root", 0, 1).intProperty("Mode", eDT_INT, mode).str(); }

// Files of one case: "config.par" and "config.xml" in a fresh folder, each
// written only when given.
struct ConfigCase {
  // Also serves as the test name, so it must be unique and without spaces or punctuation.
  const char* name;
  // No value means no file at all, while an empty string gives a file of zero bytes; the cases
  // below depend on the difference.
  std::optional<std::string> par;
  std::optional<std::string> xml;
  // Gets a ConfigFile that has loaded nothing yet, and the path of the files without an extension.
  std::function<void(ConfigFile& config, const std::string& base)> check;
};

const std::nullopt_t kNoFile = std::nullopt;

// Builds the table for ConfigFileCase. The files are given as content only; they are written when
// the case runs.
std::vector<ConfigCase> configCases() {
  std::vector<ConfigCase> cases;
  // Both files hold "Root.Mode", with 1 in the binary file and 2 in the XML one, so the value
  // tells which was read.
  cases.push_back({"ParIsPreferredOverXml", parWithMode(1),
                   "<config><node name=\"Root\" nodeType=\"childNode\"><g nodeType=\"nodeProperty\">"
                   "<p name=\"Mode\" type=\"int\" value=\"2\"/></g></node></config>",
                   [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     int mode = 0;
                     EXPECT_TRUE(config.getProperty_Int("Root.Mode", mode));
                     EXPECT_EQ(1, mode);
                   }});
  // A binary file of zero bytes still counts as present: the load succeeds with one unnamed, empty
  // root and does not fall back to the XML file.
  cases.push_back({"ZeroBytePar", "", "<config><node name=\"Root\" nodeType=\"childNode\"/></config>",
                   [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     const ConfigTreeNode* root = config.getRoot();
                     ASSERT_NE(nullptr, root);
                     EXPECT_EQ("", root->name);
                     EXPECT_TRUE(root->properties.empty());
                     EXPECT_EQ(nullptr, root->firstChild);
                     EXPECT_EQ(nullptr, root->nextSibling);  // the XML "Root" was not read
                     // Starts at 5 so that the 0 below can only come from the failed getter.
                     int mode = 5;
                     EXPECT_FALSE(config.getProperty_Int("Root.Mode", mode));
                     EXPECT_EQ(0, mode);
                   }});
  // A loaded ConfigFile turns down another load and keeps its tree; the unchanged root pointer
  // shows that nothing was rebuilt.
  cases.push_back({"SecondLoadIsRefused", parWithMode(1), kNoFile, [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     const ConfigTreeNode* root = config.getRoot();
                     EXPECT_FALSE(config.load(base.c_str()));
                     EXPECT_EQ(root, config.getRoot());
                     int mode = 0;
                     EXPECT_TRUE(config.getProperty_Int("Root.Mode", mode));
                     EXPECT_EQ(1, mode);
                   }});
  // "x" sits in the last of three top-level nodes, so the second load has to build the whole
  // sibling chain again for it to be found.
  cases.push_back({"ReleaseThenLoadAgain",
                   ParBytes().node("A", 0, 0).node("B", 0, 0).node("C", 0, 1).intProperty("x", eDT_INT, 3).str(),
                   kNoFile, [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     // Without this the second load would be refused, as the case above shows.
                     config.release();
                     EXPECT_FALSE(config.isLoaded());
                     int x = 0;
                     EXPECT_FALSE(config.getProperty_Int("C.x", x));
                     ASSERT_TRUE(config.load(base.c_str()));
                     EXPECT_TRUE(config.getProperty_Int("C.x", x));
                     EXPECT_EQ(3, x);
                   }});
  cases.push_back(
      {"ExtensionIsCutFromTheLastPathPart", parWithMode(4), kNoFile, [](ConfigFile& config, const std::string& base) {
         // Only a ".par" file exists, so this can succeed only if ".xml" is cut off before the
         // search.
         ASSERT_TRUE(config.load((base + ".xml").c_str()));
         int mode = 0;
         EXPECT_TRUE(config.getProperty_Int("Root.Mode", mode));
         EXPECT_EQ(4, mode);
         // Needed because the next load would be refused while a tree is held.
         config.release();
         // "dir/./config" keeps its folder part whole.
         const std::string dotted = base.substr(0, base.rfind('/')) + "/./config";
         // The last dot of this path belongs to "/./". Cutting there would leave just the folder,
         // so a dot before the last slash must not count as the start of an extension.
         EXPECT_TRUE(config.load(dotted.c_str()));
       }});
  cases.push_back({"NoFileTracesAndFails", kNoFile, kNoFile, failsWith("BASE.par and BASE.xml are missing")});
  // An empty XML file is an error, unlike the empty binary file above.
  cases.push_back({"EmptyXmlTracesAndFails", kNoFile, "", failsWith("BASE.xml is empty")});
  cases.push_back({"TextThatIsNotXmlTracesAndFails", kNoFile, "hello <<<\n", failsWith("BASE.xml: not XML")});
  // The text breaks off inside the tag on its third line, which is the line the message has to
  // name.
  cases.push_back({"CutXmlTracesTheParseErrorLine", kNoFile, "<config>\n<node name=\"A\">\n<prop",
                   failsWith("BASE.xml: a parse error at line 3: Failed to read Element name")});
  cases.push_back({"CurrentPathKeys", ParBytes().node("Debug", 0, 1).intProperty("TraceLevel", eDT_UINT, 5).str(),
                   kNoFile, [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     unsigned level = 0;
                     // A key without a dot is looked up below the current path, so "TraceLevel"
                     // becomes "Debug.TraceLevel".
                     config.setCurrentPath("Debug");
                     EXPECT_EQ("Debug", config.getCurrentPath());
                     EXPECT_TRUE(config.getProperty_UInt("TraceLevel", level));
                     EXPECT_EQ(5u, level);
                     // An empty current path makes ".TraceLevel": no top-level node is unnamed.
                     config.setCurrentPath("");
                     // The getter found 5 before; now it fails and sets the variable back to 0.
                     EXPECT_FALSE(config.getProperty_UInt("TraceLevel", level));
                     EXPECT_EQ(0u, level);
                     // The name of a top-level node is no exception: without a dot it becomes
                     // ".Debug" and finds nothing.
                     EXPECT_EQ(nullptr, config.findPropertyNodeFrom("Debug"));
                   }});
  // The counterpart of the case above. ".TraceLevel" has an empty first part, which matches a
  // top-level node whose name is empty.
  cases.push_back({"EmptyCurrentPathFindsAnUnnamedNode", kNoFile,
                   "<config>" +
                       X::node("", X::properties(X::property("TraceLevel", "unsigned int", "value=\"9\"") +
                                                 X::property("Root", "int", "value=\"1\""))) +
                       "</config>",
                   [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     unsigned level = 0;
                     EXPECT_TRUE(config.getProperty_UInt("TraceLevel", level));
                     EXPECT_EQ(9u, level);
                     int root = 0;
                     EXPECT_TRUE(config.getProperty_Int("Root", root));
                     EXPECT_EQ(1, root);
                   }});
  // "A" has "y" of its own and takes the rest from "B.C", a path to a nested node. "A.x" therefore
  // gives 7 from there, while "A.y" gives its own 1 and hides the 2.
  cases.push_back({"InheritIsFoundAndHidden",
                   ParBytes()
                       .node("A", 0, 2)
                       .textProperty("[inherit]", eDT_STRING, "B.C")
                       .intProperty("y", eDT_INT, 1)
                       .node("B", 1, 0)
                       .node("C", 0, 2)
                       .intProperty("x", eDT_INT, 7)
                       .intProperty("y", eDT_INT, 2)
                       .str(),
                   kNoFile, [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     int v = 0;
                     EXPECT_TRUE(config.getProperty_Int("A.x", v));
                     EXPECT_EQ(7, v);
                     EXPECT_TRUE(config.getProperty_Int("A.y", v));
                     EXPECT_EQ(1, v);
                     ConfigTreeNode* top = nullptr;
                     EXPECT_NE(nullptr, config.findPropertyNodeFrom("A.x", &top));
                     ASSERT_NE(nullptr, top);
                     // With inheritance, `top` is the top-level node above the place where the
                     // property was found, not the one the key began with.
                     EXPECT_EQ("B", top->name);
                     // Neither "A" nor "B.C" has a "z", so following the chain to its end gives
                     // null.
                     EXPECT_EQ(nullptr, config.findPropertyNodeFrom("A.z"));
                     // Only a missing property is inherited, not a missing child.
                     EXPECT_EQ(nullptr, config.findPropertyNodeFrom("A.Q.x"));
                   }});
  // "A" and "B" inherit from each other, so a search for "x" would go round forever if the chain
  // were not cut off.
  cases.push_back({"InheritLoopEnds",
                   ParBytes()
                       .node("A", 0, 1)
                       .textProperty("[inherit]", eDT_STRING, "B")
                       .node("B", 0, 1)
                       .textProperty("[inherit]", eDT_STRING, "A")
                       .str(),
                   kNoFile, [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     const ConfigDefine::ConfigDataNode* found = nullptr;
                     // The lookup reports the loop on the standard output, so it runs inside the
                     // capture and hands its result out by reference.
                     const std::string out = captureStdout([&] { found = config.findPropertyNodeFrom("A.x"); });
                     EXPECT_EQ(nullptr, found);
                     // Only a fragment is compared, which leaves the rest of the message free to
                     // change.
                     EXPECT_NE(std::string::npos, out.find("[inherit] chain for"));
                   }});
  // Short values take four bytes, low byte first. From 34 12 FF FF the first two give 0x1234, and
  // the upper half is ignored.
  cases.push_back({"ShortKeepsTheLowHalf",
                   ParBytes()
                       .node("N", 0, 2)
                       .property("s", eDT_SHORT)
                       .raw("\x34\x12\xFF\xFF")
                       .property("u", eDT_USHORT)
                       .raw("\xFF\xFF\xFF\xFF")
                       .str(),
                   kNoFile, [](ConfigFile& config, const std::string& base) {
                     ASSERT_TRUE(config.load(base.c_str()));
                     short s = 0;
                     EXPECT_TRUE(config.getProperty_Short("N.s", s));
                     EXPECT_EQ(0x1234, s);
                     unsigned short u = 0;
                     EXPECT_TRUE(config.getProperty_UShort("N.u", u));
                     EXPECT_EQ(0xFFFF, u);
                   }});
  // One value of "TRUE" fails the whole load. "Bad" also holds a valid "off", which goes with its
  // node.
  cases.push_back({"XmlBoolMustBeLowerCase", kNoFile,
                   X::document(X::node("Good", X::properties(X::property("on", "bool", "value=\"true\""))) +
                               X::node("Bad", X::properties(X::property("off", "bool", "value=\"false\"") +
                                                            X::property("flag", "bool", "value=\"TRUE\"")))),
                   [](ConfigFile& config, const std::string& base) {
                     bool loaded = true;
                     // The captured text is dropped: this case is about the tree, and failsWith
                     // already covers the messages.
                     captureStderr([&] { loaded = config.load(base.c_str()); });
                     EXPECT_FALSE(loaded);
                     // The nodes before the failed one stay; the failed one is dropped.
                     bool on = false;
                     // A failed load can leave nodes behind that the getters still answer from.
                     EXPECT_TRUE(config.getProperty_Bool("Good.on", on));
                     EXPECT_TRUE(on);
                     EXPECT_EQ(nullptr, config.getRoot()->nextSibling);
                     EXPECT_FALSE(config.load(base.c_str()));
                   }});
  // Numbers are read as far as they make sense: "12abc" gives 12, " -7" gives -7, "2.5x" gives
  // 2.5, and a property without a value gives 0.
  cases.push_back(
      {"XmlIntegersReadAsAtoi", kNoFile,
       X::document(X::node(
           "N", X::properties(X::property("a", "int", "value=\"12abc\"") + X::property("b", "int", "") +
                              X::property("c", "int", "value=\" -7\"") + X::property("d", "short", "value=\"70000\"") +
                              X::property("e", "unsigned int", "value=\"4000000000\"") +
                              X::property("f", "float", "value=\"2.5x\"")))),
       [](ConfigFile& config, const std::string& base) {
         ASSERT_TRUE(config.load(base.c_str()));
         int v = -1;
         EXPECT_TRUE(config.getProperty_Int("N.a", v));
         EXPECT_EQ(12, v);
         EXPECT_TRUE(config.getProperty_Int("N.b", v));
         // The variable held 12 from the check before, so the 0 was really written.
         EXPECT_EQ(0, v);
         EXPECT_TRUE(config.getProperty_Int("N.c", v));
         EXPECT_EQ(-7, v);
         short s = 0;
         EXPECT_TRUE(config.getProperty_Short("N.d", s));
         // 70000 does not fit in 16 bits; the low half is 70000 - 65536 = 4464.
         EXPECT_EQ(70000 & 0xFFFF, s);
         unsigned u = 0;
         EXPECT_TRUE(config.getProperty_UInt("N.e", u));
         // Above the largest 32-bit int, so the text must not be squeezed through a signed range.
         EXPECT_EQ(4000000000u, u);
         float f = 0;
         EXPECT_TRUE(config.getProperty_Real("N.f", f));
         EXPECT_EQ(2.5f, f);
       }});
  return cases;
}

// Keeps GoogleTest from dumping the raw bytes of a case that holds a std::function.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

// The folder belongs to the fixture, and GoogleTest makes a new fixture for each case, so no case
// sees the files of another.
class ConfigFileCase : public ::testing::TestWithParam<ConfigCase> {
 protected:
  ScopedTempFolder mFolder;
};

// The files must be there before the check runs, as the check loads them at once. An ASSERT that
// fails inside the check leaves only the lambda, which here is the last step anyway.
TEST_P(ConfigFileCase, Holds) {
  const ConfigCase& c = GetParam();
  if (c.par) mFolder.write("config.par", *c.par);
  if (c.xml) mFolder.write("config.xml", *c.xml);
  ConfigFile config;
  c.check(config, mFolder / "config");
}

INSTANTIATE_TEST_SUITE_P(Files, ConfigFileCase, ::testing::ValuesIn(configCases()),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// One tree for the lookups: "Book" with the child "Hobrin" (child "Game7")
// and properties, a second "Book" that is never searched, and "Types".
class ConfigFileLookup : public ::testing::Test {
 protected:
  // Runs before each lookup test, so the removals in one test do not reach the others.
  void SetUp() override {
    ParBytes par;
    // Counts and calls have to agree: "Book" has one child and three properties, "n" twice on
    // purpose, and "Hobrin" has two children, "Game7" and "Game8".
    par.node("Book", 1, 3)
        .intProperty("n", eDT_INT, 1)
        .intProperty("n", eDT_INT, 2)
        .textProperty("Path", eDT_STRING, "Data/Books/Hobrin")
        .node("Hobrin", 2, 1)
        .intProperty("level", eDT_INT, 3)
        .node("Game7", 0, 1)
        .textProperty("Model", eDT_STRING, "Smoke")
        .node("Game8", 0, 0);
    // Takes the name of the first node again. Its property "only" is there to show that a lookup
    // stops at the first "Book".
    par.node("Book", 0, 1).intProperty("only", eDT_INT, 9);
    // One property for each kind of value the getters tell apart, seven in all. The two texts of
    // type char are longer and shorter than one character.
    par.node("Types", 0, 7)
        .property("f", eDT_FLOAT)
        .f32(1.5f)
        .property("v3", eDT_VECTOR3)
        .f32(1)
        .f32(2)
        .f32(3)
        .property("v2", eDT_VECTOR2)
        .f32(4)
        .f32(5)
        .textProperty("c3", eDT_CHAR, "xyz")
        .textProperty("c0", eDT_CHAR, "")
        .textProperty("s", eDT_STRING, "hello")
        .property("b", eDT_BOOL)
        .raw("\x07");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on an empty tree.
    ASSERT_TRUE(mConfig.loadBinary(par.data(), par.size()));
  }

  ConfigFile mConfig;
};

TEST_F(ConfigFileLookup, KeysResolveByParts) {
  int v = 0;
  // The first part of a key picks a top-level node, the last a property, and the parts between
  // them children, one level each.
  EXPECT_TRUE(mConfig.getProperty_Int("Book.Hobrin.level", v));
  EXPECT_EQ(3, v);
  std::string model;
  EXPECT_TRUE(mConfig.getProperty_String("Book.Hobrin.Game7.Model", model));
  EXPECT_EQ("Smoke", model);
  // The first of two equal names wins, for properties and top-level nodes.
  EXPECT_TRUE(mConfig.getProperty_Int("Book.n", v));
  EXPECT_EQ(1, v);
  // The search does not go on to the second "Book" when the first lacks the property. "v" held 1
  // and is reset.
  EXPECT_FALSE(mConfig.getProperty_Int("Book.only", v));
  EXPECT_EQ(0, v);

  // "Book." has one usable part; a node is no property, but `top` still gets "Book".
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom("Book."));
  ConfigTreeNode* top = nullptr;
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom("Book.Hobrin", &top));
  ASSERT_NE(nullptr, top);
  EXPECT_EQ("Book", top->name);
  // `top` still points to "Book" from the call above, so the null shows that a failed search
  // clears it.
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom("Nothing.x", &top));
  EXPECT_EQ(nullptr, top);
  // The empty part between the dots is not skipped; otherwise this would find "Book.n".
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom("Book..n"));

  // Keys over 254 characters find nothing, as does a current path that makes them so long.
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom(("Book." + std::string(250, 'n')).c_str()));
  mConfig.setCurrentPath(std::string(300, 'B').c_str());
  // The path is cut to 255 characters, not refused. With a dot and "n" added the key has 257,
  // which is over the limit.
  EXPECT_EQ(255u, mConfig.getCurrentPath().size());
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom("n"));
  mConfig.setCurrentPath("Book");
  // The overlong path has left no lasting effect: "n" becomes "Book.n" again.
  EXPECT_TRUE(mConfig.getProperty_Int("n", v));
}

TEST_F(ConfigFileLookup, GettersRequireTheirType) {
  int i = 5;
  // A float is not converted to an int. The getter fails and replaces the 5 with 0.
  EXPECT_FALSE(mConfig.getProperty_Int("Types.f", i));
  EXPECT_EQ(0, i);
  float f = 0;
  EXPECT_TRUE(mConfig.getProperty_Real("Types.f", f));
  EXPECT_EQ(1.5f, f);
  bool b = false;
  EXPECT_TRUE(mConfig.getProperty_Bool("Types.b", b));
  // The stored byte is 7; as in the binary format tests, other values than 1 count as true.
  EXPECT_TRUE(b);
  EXPECT_FALSE(mConfig.getProperty_Bool("Types.f", b));
  EXPECT_FALSE(b);

  char c = 1;
  // A char is stored as text, and the getter takes its first character.
  EXPECT_TRUE(mConfig.getProperty_Char("Types.c3", c));
  EXPECT_EQ('x', c);
  // Empty text is a valid char with the value 0, so success has to be read from the result, not
  // from the character.
  EXPECT_TRUE(mConfig.getProperty_Char("Types.c0", c));
  EXPECT_EQ(0, c);
  unsigned char uc = 1;
  // Signed and unsigned char are separate types here, even though both are stored as text.
  EXPECT_FALSE(mConfig.getProperty_UChar("Types.c3", uc));
  EXPECT_EQ(0, uc);

  ConfigDefine::tVector<2> v2 = {{9, 9}};
  // A longer vector may be read as a shorter one: from (1, 2, 3) the first two are taken.
  EXPECT_TRUE(mConfig.getProperty_Vec2("Types.v3", v2));
  EXPECT_EQ(1.0f, v2.v[0]);
  EXPECT_EQ(2.0f, v2.v[1]);
  ConfigDefine::tVector<3> v3 = {{9, 9, 9}};
  // The other way round fails, and all components are zeroed instead of keeping the 9s or taking
  // the two that exist.
  EXPECT_FALSE(mConfig.getProperty_Vec3("Types.v2", v3));
  EXPECT_EQ(0.0f, v3.v[0]);
  EXPECT_EQ(0.0f, v3.v[2]);
  // Text is no vector, and a vector no text.
  EXPECT_FALSE(mConfig.getProperty_Vec2("Types.s", v2));
  std::string s = "old";
  EXPECT_FALSE(mConfig.getProperty_String("Types.v2", s));
  EXPECT_EQ("", s);
  ConfigDefine::tMatrix<2> m;
  // A 2 x 2 matrix needs four floats, and this vector has three.
  EXPECT_FALSE(mConfig.getProperty_Matrix2X2("Types.v3", m));

  // The untyped getter gives null for a plain float and a pointer for text and vectors. The
  // pointer says nothing about the type, so the caller must know what to cast it to.
  EXPECT_EQ(nullptr, mConfig.getProperty("Types.f"));
  ASSERT_NE(nullptr, mConfig.getProperty("Types.s"));
  EXPECT_STREQ("hello", static_cast<const char*>(mConfig.getProperty("Types.s")));
  EXPECT_EQ(4.0f, *static_cast<const float*>(mConfig.getProperty("Types.v2")));
}

// "hello" needs six bytes with its end, which makes a buffer of five the largest that is too
// small.
TEST_F(ConfigFileLookup, BoundedStringGetterNeverOverruns) {
  char small[5] = "zzzz";
  // Text that does not fit is not shortened: the result is false and an empty string, not "hell".
  EXPECT_FALSE(mConfig.getProperty_String("Types.s", small, sizeof small));
  EXPECT_STREQ("", small);
  // Exactly five characters and the closing zero, the smallest buffer that succeeds.
  char fits[6];
  EXPECT_TRUE(mConfig.getProperty_String("Types.s", fits, sizeof fits));
  EXPECT_STREQ("hello", fits);
  char unbounded[32] = "zz";
  // This form is given no size, so the buffer must be large enough for whatever the key holds. A
  // missing key writes just the closing zero.
  EXPECT_FALSE(mConfig.getProperty_String("Types.missing", unbounded));
  EXPECT_STREQ("", unbounded);
}

TEST_F(ConfigFileLookup, TreeWalksAndRemoval) {
  // The key names a property, but the count is of nodes: "Book" has the one child "Hobrin", and
  // "Types" has none. A node that does not exist also gives 0.
  EXPECT_EQ(1, mConfig.getChildCount("Book.n"));
  EXPECT_EQ(0, mConfig.getChildCount("Types.f"));
  EXPECT_EQ(0, mConfig.getChildCount("Missing.f"));

  ConfigTreeNode* book = mConfig.getRoot();
  ConfigTreeNode* hobrin = mConfig.getTheLastChildItem(book);
  ASSERT_NE(nullptr, hobrin);
  EXPECT_EQ("Hobrin", hobrin->name);
  EXPECT_EQ(book, hobrin->parent);
  EXPECT_EQ("Game8", mConfig.getTheLastChildItem(hobrin)->name);
  // "Game8" has no children, and the answer for such a node is null.
  EXPECT_EQ(nullptr, mConfig.getTheLastChildItem(mConfig.getTheLastChildItem(hobrin)));

  // {0, 2}: the root, down to its first child; property 2 of the root.
  std::vector<int> positions = {0, 2};
  // The last number picks the property and those before it pick nodes, all counted from 0.
  // Property 2 of "Book" is "Path", as the two "n" take 0 and 1.
  ASSERT_NE(nullptr, mConfig.findPropertyNodeFrom(&positions));
  EXPECT_STREQ("Path", mConfig.findPropertyNodeFrom(&positions)->name.c_str());
  positions = {0, 0, 0};  // Book, Hobrin, property 0 of Hobrin
  EXPECT_STREQ("level", mConfig.findPropertyNodeFrom(&positions)->name.c_str());
  positions = {0, 3};
  // "Book" has three properties, so 2 is the last valid position.
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom(&positions));
  positions = {2, 0};  // "Types" has no child
  // "Types" does have a property 0, but the walk needs a child below the node and gives null
  // without one.
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom(&positions));
  positions = {7, 0};
  // There are three top-level nodes, so 7 runs off the end of the sibling chain.
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom(&positions));
  positions = {0};
  // A single number leaves no node to take the property from.
  EXPECT_EQ(nullptr, mConfig.findPropertyNodeFrom(&positions));

  // Takes out "Game8", the last child. The parent has to be updated as well: its count drops from
  // 2 to 1, and "Game7" becomes the last child.
  EXPECT_TRUE(mConfig.remove(mConfig.getTheLastChildItem(hobrin)));
  EXPECT_EQ(1, hobrin->childCount);
  EXPECT_EQ("Game7", mConfig.getTheLastChildItem(hobrin)->name);
  // Removing the root moves it on to the next top-level node.
  EXPECT_TRUE(mConfig.remove(book));
  int only = 0;
  // The same key fails while the first "Book" is in place; now the second one is the first match.
  EXPECT_TRUE(mConfig.getProperty_Int("Book.only", only));
  EXPECT_EQ(9, only);
}

}  // namespace
