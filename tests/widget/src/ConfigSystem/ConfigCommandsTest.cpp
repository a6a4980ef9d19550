/*
 * Runs the command-line tool on configuration files written to a temporary folder and compares its
 * exit status and printed text with what is expected.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "ToolRun.h"

namespace {

TEST(LarkspurToolConfig, DumpPrintsNodesAndTypedProperties) {
  TempFolder dir;
  WriteAll(dir / "CamCfg.xml",
           "<Config><node name=\"Archive\" nodeType=\"childNode\"><g nodeType=\"nodeProperty\">"
           "<p name=\"ArchiveDataFileName\" type=\"string\" value=\"modules.dat\"/>"
           "<p name=\"n\" type=\"short\" value=\"70000\"/></g>"
           "<node name=\"Pos\" nodeType=\"childNode\"><g nodeType=\"nodeProperty\">"
           "<p name=\"at\" type=\"vector2\" v0=\"1.5\" v1=\"-2\"/></g></node></node></Config>");
  const ToolRun run = runToolAt(LARKSPUR_TOOL_PATH, "config dump " + (dir / "CamCfg.xml"));
  EXPECT_EQ(run.status, 0);
  // Each level indents by two spaces, and a property sits one level below its node behind a dot.
  // The short keeps the low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(run.out,
            "Archive\n"
            "  .ArchiveDataFileName: string = \"modules.dat\"\n"
            "  .n: short = 4464\n"
            "  Pos\n"
            "    .at: vector2 = 1.5 -2\n");
}

TEST(LarkspurToolConfig, RefusesFilesItCannotLoad) {
  TempFolder dir;
  WriteAll(dir / "cfg.txt", "<Config/>");
  // Status 1 means the file could not be loaded; status 2, below, means the command line lacks its
  // file argument.
  EXPECT_EQ(runToolAt(LARKSPUR_TOOL_PATH, "config dump " + (dir / "cfg.txt")).status, 1);
  EXPECT_EQ(runToolAt(LARKSPUR_TOOL_PATH, "config dump " + (dir / "missing.xml")).status, 1);
  EXPECT_EQ(runToolAt(LARKSPUR_TOOL_PATH, "config dump").status, 2);
}

}  // namespace
