// storyloom-tool's "spread convert", "spread dump" of a description and
// "book info" over a small title folder.
#include <gtest/gtest.h>

#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"

namespace {

// The fixture writes one book that lists spread 1 before spread 0. Only spread 1 gets a
// description file; spread 0 and the mini-game's file are named in the book but never written, so
// the tests can meet both present and missing files.
class BookTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The paths mix both separators on purpose: S01 ends in a backslash, S00 in a slash, and the
    // loading scene holds a backslash. The expected outputs below have forward slashes for all
    // three.
    mTitle.write(
        "Data/Bk/BookConfig.xml",
        "<Book><LoadingScene>Load\\L.xui</LoadingScene><LoadingSceneSkin>LS.xui</LoadingSceneSkin>"
        "<Spread Id=\"1\" FilePath=\"S01\\\" Name=\"S01.xml\"/><Spread Id=\"0\" FilePath=\"S00/\""
        " Name=\"S00.xml\"/><MiniGame SpreadId=\"1\" PageId=\"2\" Name=\"Catch\" FilePath=\"M\\C.xml\"/></Book>");
    // Page 1 holds one Audio and one Text, and page 2 is empty, which gives the "2 pages, 2
    // controls" expected from the conversion. The PreTrigger nested in the Text is not counted as
    // a control.
    mTitle.write("Data/Bk/S01/S01.xml",
                 "<Spread><XuiFile>S.xui</XuiFile><XuiSkinFile>K.xui</XuiSkinFile><AudioFolderPath>Audio"
                 "</AudioFolderPath><Page Id=\"1\"><G Level=\"0\" Type=\"\"><A/><B><Audio Id=\"2\" ControlType=\"1\""
                 " Type=\"0\" TriggerType=\"0\" FilePath=\"n.wav\" DelayTime=\"400\" ReadModeRelate=\"true\"/></B><C>"
                 "<Text Id=\"3\" ControlType=\"2\" Type=\"0\" TriggerType=\"0\" Content=\"Hi\" TimeParam=\"0\""
                 " SourceName=\"T\" ReadModeRelate=\"true\"><PreTrigger Id=\"9\" ControlType=\"0\"/></Text></C><D/><E/>"
                 "</G></Page><Page Id=\"2\"/></Spread>");
  }
  ScopedTempFolder mTitle;
};

TEST_F(BookTitle, AConvertedTwinDumpsAsItsDescription) {
  const std::string xml = mTitle / "Data/Bk/S01/S01.xml";
  const std::string spd = mTitle / "Data/Bk/S01/S01.spd";
  const ToolRun convert = runTool("spread convert " + xml + " " + spd);
  ASSERT_EQ(convert.status, 0) << convert.err;
  EXPECT_NE(convert.out.find("2 pages, 2 controls"), std::string::npos) << convert.out;
  const ToolRun fromXml = runTool("spread dump " + xml);
  const ToolRun fromTwin = runTool("spread dump " + spd);
  ASSERT_EQ(fromXml.status, 0) << fromXml.err;
  ASSERT_EQ(fromTwin.status, 0) << fromTwin.err;
  // Equal dumps alone could both be wrong in the same way, so the lines below also pin some
  // values. The folder "Audio", for example, must come out as "Data/Bk/Audio/", below the book's
  // folder.
  EXPECT_EQ(fromXml.out, fromTwin.out);
  for (const char* line : {"source file: \"Data/Bk/S01/S01.xml\"\n", "  m_sAudioFolderPath: \"Data/Bk/Audio/\"\n",
                           "  m_sPath5: \"Load/L.xui\"\n", "    m_nDelayTime: 400\n"})
    EXPECT_NE(fromXml.out.find(line), std::string::npos) << line;
}

TEST_F(BookTitle, ConvertRefusesWhatIsNoSpreadOfItsBook) {
  const struct {
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"spread convert " + mTitle.write("Data/Bk/S09/S09.xml", "<Spread/>") + " " + mTitle / "o.spd", 1,
       "is not the description of any spread"},
      {"spread convert " + mTitle.write("Loose/S/S.xml", "<Spread/>") + " " + mTitle / "o.spd", 1,
       "has no BookConfig.xml"},
      {"spread convert " + mTitle / "Data/Bk/S01/S01.xml", 2, "usage"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << ": " << run.err;
  }
}

TEST_F(BookTitle, BookInfoListsSpreadsAndMiniGames) {
  // Converting first is what makes the twin of spread 1 present; the conversion's own status shows
  // only through that line.
  runTool("spread convert " + mTitle / "Data/Bk/S01/S01.xml" + " " + mTitle / "Data/Bk/S01/S01.spd");
  const ToolRun run = runTool("book info " + mTitle / "Data/Bk/BookConfig.xml");
  ASSERT_EQ(run.status, 0) << run.err;
  // Each line is searched for separately, so their order is not checked. The ids 1 and 0 count as
  // numbered from 0 although 1 is listed first, and the mini-game's file keeps its backslash.
  for (const char* line : {"book folder: \"Data/Bk/\"\n", "loading scene: \"Load/L.xui\"\n", "spreads: 2\n",
                           "  spread 1: \"Data/Bk/S01/S01.xml\" (present, twin present)\n",
                           "  spread 0: \"Data/Bk/S00/S00.xml\" (missing, twin missing)\n", "numbered from 0: yes\n",
                           "  mini-game 0: spread 1 page 2 name \"Catch\" file \"M\\C.xml\"\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

}  // namespace
