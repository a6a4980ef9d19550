/*
 * Runs the tool's archive commands in sequence on real files: pack two files, list them, print one
 * back, then repeat with damaged and unsuitable input. Status 1 stands for input that cannot be
 * used and status 2 for an incomplete command line.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "ToolRun.h"

namespace {

TEST(LarkspurToolWaf, PackListAndCatRoundTrip) {
  TempFolder dir;
  std::string big;
  // 150000 bytes are two blocks of 65536 and a rest of 18928, so reading the member back has to
  // cross block borders.
  for (int i = 0; i < 150000; ++i) big.push_back(static_cast<char>('a' + (i * 7919) % 26));
  WriteAll(dir / "big.bin", big);
  WriteAll(dir / "page.xml", "<page/>\r\n");
  const std::string archive = dir / "res.waf";
  ToolRun run =
      runToolAt(LARKSPUR_TOOL_PATH, "waf pack " + archive + " " + (dir / "big.bin") + " " + (dir / "page.xml"));
  ASSERT_EQ(run.status, 0) << run.err;

  run = runToolAt(LARKSPUR_TOOL_PATH, "waf list " + archive);
  EXPECT_EQ(run.status, 0);
  // Sizes are right-aligned in ten columns. The page counts 9 bytes because its CR and LF are both
  // stored.
  EXPECT_EQ(run.out, "    150000  " + (dir / "big.bin") + "\n         9  " + (dir / "page.xml") + "\n");
  run = runToolAt(LARKSPUR_TOOL_PATH, "waf cat " + archive + " " + (dir / "big.bin"));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out == big) << "the member's bytes come back whole";
  EXPECT_EQ(runToolAt(LARKSPUR_TOOL_PATH, "waf cat " + archive + " nothing").status, 1);

  // A damaged block is reported, not passed off as the member's end.
  std::string bytes = ReadAll(archive);
  // The flipped byte must fall in the compressed data of big.bin, not in the directory. Changing
  // the sizes, names or order of the members can move it out of there.
  bytes[bytes.size() / 3] ^= 0x5A;
  WriteAll(dir / "bad.waf", bytes);
  run = runToolAt(LARKSPUR_TOOL_PATH, "waf cat " + (dir / "bad.waf") + " " + (dir / "big.bin"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
  EXPECT_EQ(runToolAt(LARKSPUR_TOOL_PATH, "waf list " + (dir / "page.xml")).status, 1);
  EXPECT_EQ(runToolAt(LARKSPUR_TOOL_PATH, "waf pack " + archive).status, 2);
  EXPECT_EQ(runToolAt(LARKSPUR_TOOL_PATH, "waf pack " + archive + " " + (dir / "missing")).status, 1);
  run = runToolAt(LARKSPUR_TOOL_PATH, "waf pack " + archive + " " + dir.Path());
  EXPECT_EQ(run.status, 1) << "a folder is no member";
  EXPECT_EQ(run.err, "larkspur-tool: not a file: " + dir.Path() + " is a folder\n");
}

}  // namespace
