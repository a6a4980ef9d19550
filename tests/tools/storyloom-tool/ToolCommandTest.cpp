// storyloom-tool as an author meets it: mistakes name themselves.
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"

namespace {

TEST(ToolCommand, MistakesSayWhatWentWrong) {
  ScopedTempFolder folder;
  const std::string config = folder.write("config.xml", "<config></config>\n");
  const std::string text = folder.write("notes.txt", "not an image");
  struct Case {
    std::string args;
    int status;
    std::string message;  // part of the first line on standard error
  } cases[] = {
      {"frobnicate", 2, "storyloom-tool: unknown command 'frobnicate'"},
      {"frobnicate dump x", 2, "storyloom-tool: unknown command 'frobnicate'"},
      {"save frobnicate x", 2, "storyloom-tool: unknown command 'save frobnicate'"},
      {"save", 2, "storyloom-tool: 'save' needs a command"},
      {"image info " + folder / "missing.png", 1, "storyloom-tool: no such file: " + folder / "missing.png"},
      {"save dump " + folder / "missing.dat", 1, "no such file"},
      {"config get " + folder / "missing" + " Root.X", 1, "no such file"},
      {"save dump " + config, 1, "is not a save file (it starts with \"<con\""},
      {"image convert " + text + " out.udi --bits 16", 2, "--bits takes 24 or 32, not '16'"},
      {"image convert " + text + " out.udi --bits abc", 2, "--bits takes 24 or 32, not 'abc'"},
      {"image convert " + text + " out.udi --format 8", 2, "--format takes 0 to 7, not '8'"},
      {"image convert " + text + " out.udi --palette 1x", 2, "--palette takes 0 to 2, not '1x'"},
  };
  for (const Case& c : cases) {
    const ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first.find(c.message), std::string::npos) << c.args << "\n" << run.err;
  }
}

}  // namespace
