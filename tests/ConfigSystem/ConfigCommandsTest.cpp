// Runs the built storyloom-tool on small configuration files.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../Base/ScopedTempFolder.h"
#include "ConfigSystem/ConfigDefine.h"
#include "ConfigTestFiles.h"
#include "ParBytes.h"
#include "../Base/ToolRun.h"

namespace {

using namespace ConfigDefine;
namespace X = ConfigXml;

// Each test gets its own folder with one binary and one XML file, and hands their paths to the
// tool on its command line.
class ConfigCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ParBytes par;
    // The low half of "s" is 0x1234, printed as 4660. "[inherit]" names "Base", which lets
    // "Debug.Name" be found there.
    par.node("Debug", 1, 3)
        .intProperty("TraceLevel", eDT_UINT, 5)
        .property("s", eDT_SHORT)
        .raw("\x34\x12\xFF\xFF")
        .textProperty("[inherit]", eDT_STRING, "Base");
    // Has to follow the properties of "Debug" directly, as it fills the one child place declared
    // there.
    par.node("Child", 0, 1).property("m", eDT_MATRIX2X2).f32(1).f32(0).f32(0.5f).f32(1);
    par.node("Base", 0, 2)
        .textProperty("Name", eDT_STRING, "say \"hi\"")
        .property("v", eDT_VECTOR3)
        .f32(1)
        .f32(2)
        .f32(3);
    mPar = mFolder.write("config.par", par.str());
    mXml = mFolder.write("other.xml",
                         X::document(X::node("Root", X::properties(X::property("On", "bool", "value=\"true\"") +
                                                                   X::property("N", "int", "value=\"12abc\"")))));
  }

  ScopedTempFolder mFolder;
  std::string mPar;
  std::string mXml;
};

TEST_F(ConfigCommands, GetPrintsTypeAndValueAsTheGettersRead) {
  // Status 0 means a value was printed, 1 that the property or the file was not found, 2 that the
  // key was left out. Only a missing property writes "missing" to the standard output.
  const struct {
    std::string arguments;
    int status;
    const char* out;
  } cases[] = {
      {mPar + " Debug.TraceLevel", 0, "unsigned int: 5\n"},
      {mPar + " Debug.s", 0, "short: 4660\n"},
      {mPar + " Debug.Name", 0, "string: say \"hi\"\n"},  // through "[inherit]"
      {mPar + " Debug.Child.m", 0, "matrix2X2: 1 0; 0.5 1\n"},
      {mPar + " Base.v", 0, "vector3: 1 2 3\n"},
      {mPar + " Debug.Missing", 1, "missing\n"},
      {mPar + " Debug", 1, "missing\n"},
      {mXml + " Root.On", 0, "bool: true\n"},
      {mXml + " Root.N", 0, "int: 12\n"},
      {mFolder / "nothing.par" + " A.b", 1, ""},
      {mPar, 2, ""},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool("config get " + c.arguments);
    EXPECT_EQ(c.status, run.status) << c.arguments;
    EXPECT_EQ(c.out, run.out) << c.arguments;
  }
}

TEST_F(ConfigCommands, DumpPrintsTheTree) {
  const ToolRun run = runTool("config dump " + mPar);
  EXPECT_EQ(0, run.status);
  // Unlike "get", the dump quotes and escapes strings. It lists what a node itself holds, so
  // "Debug" shows "[inherit]" but no "Name".
  EXPECT_EQ(
      "[Debug]\n"
      "  TraceLevel (unsigned int): 5\n"
      "  s (short): 4660\n"
      "  [inherit] (string): \"Base\"\n"
      "  [Child]\n"
      "    m (matrix2X2): 1 0; 0.5 1\n"
      "[Base]\n"
      "  Name (string): \"say \\\"hi\\\"\"\n"
      "  v (vector3): 1 2 3\n",
      run.out);
}

}  // namespace
