// Runs the built storyloom-tool on save files.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../Base/ScopedTempFolder.h"
#include "../Base/ToolRun.h"

namespace {

ToolRun runSaveDump(const std::string& path) { return runTool("save dump " + path); }

TEST(SaveCommands, DumpPrintsHeaderAndRecordWords) {
  ScopedTempFolder folder;
  // The explicit length of 18 keeps the zero bytes: 8 of header, two whole words and 2 bytes too
  // few for a third, which are listed as trailing. The first word is therefore at offset 0x0008.
  const std::string path =
      folder.write("Profile.dat", std::string("FAWL\x00\x00\x25\x18\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x0A\x0B", 18));
  const ToolRun run = runSaveDump(path);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(
      "magic: 0x4C574146 \"FAWL\"\n"
      "schema: 0x18250000\n"
      "records: 2 words\n"
      "  0x0008: 0x00000001 1\n"
      "  0x000C: 0xFFFFFFFF -1\n"
      "trailing: 0A 0B\n",
      run.out);

  // Too short for the eight-byte header, so the command fails as it does for a missing file.
  EXPECT_EQ(1, runSaveDump(folder.write("short.dat", "FAWL\x00")).status);
  EXPECT_EQ(1, runSaveDump(folder / "missing.dat").status);
}

}  // namespace
