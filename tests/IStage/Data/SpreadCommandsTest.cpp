/*
 * Runs the `spread dump` command on files made in a temporary folder and checks its exit status
 * and what it prints. One test saves filled spread data and looks for chosen lines in the dump,
 * indentation included, so nesting is checked as well as values. The other gives the command input
 * it must refuse and expects the reason on the error stream with nothing on the output.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "IStage/Data/ISSpreadData.h"
#include "SpreadFixtures.h"

namespace {

TEST(SpreadCommands, DumpPrintsTheHeaderAndEveryRecordOneFieldPerLine) {
  ScopedTempFolder folder;
  IStage::SpreadData data;
  spreadtest::FillEveryKind(data);
  const std::string source = folder.write("Spread03.xml", "<Spread/>");
  ASSERT_TRUE(data.save(folder / "Spread03.spd", source));

  const ToolRun run = runTool("spread dump " + folder / "Spread03.spd");
  ASSERT_EQ(run.status, 0) << run.out;
  for (const std::string& line : {
           std::string("magic: 0x53504454\n"),
           std::string("schema: 16\n"),
           "source file: \"" + source + "\"\n",
           std::string("page count: 2\n"),
           std::string("  m_sXuiFile: \"Spread03.xui\"\n"),
           std::string("pages: 2\n"),
           std::string("    m_pPromptAudio:\n      m_nId: -1\n      m_sFilePath: \"prompt.wav\"\n"),
           std::string("        m_sChoiceText: \"Stay home\"\n"),
           std::string("    m_nSpreadIdList: [3, 4]\n"),
           std::string("    m_nUsageFlags: 0x80000001\n"),
           std::string("    m_pSentenceText: null\n"),
           std::string("activities: 1\n"),
           std::string("    m_nReserved4: 77\n"),
       }) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
}

TEST(SpreadCommands, DumpRefusesWhatIsNotASpreadFileAndSaysWhy) {
  ScopedTempFolder folder;
  // Status 1 means a file that cannot be dumped, 2 a wrong command line. The old file has the
  // right magic, stored low byte first, and schema 15, one below the current 16; its length of 8
  // is given because the bytes contain zeros.
  const struct {
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"spread dump " + folder.write("bad.spd", "RIFF...."), 1, "is not a spread file (it starts with \"RIFF\""},
      {"spread dump " + folder.write("old.spd", std::string("TDPS\x0f\0\0\0", 8)), 1, "has schema 15"},
      {"spread dump " + folder / "missing.spd", 1, "no such file"},
      {"spread dump", 2, "usage"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.arguments;
  }
}

}  // namespace
