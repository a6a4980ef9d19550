// The spread reader's rules on both sides: each error "title check" gives
// for a copy of The Lantern Fox with one mistake is told by the player's
// reader, as it opens the spread, in the same line after "Storyloom: ";
// and the reader opens every spread of every sample, from its description
// and from its compiled twin, without a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../Base/ToolRun.h"
#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/ISSpreadMonitorKinds.h"
#include "IStage/Data/ISSpreadRecords.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"

namespace {

namespace fs = std::filesystem;
using IStage::ISSpreadMonitor;

// The title in the current folder, read as the player reads it, and what
// the reader said while it opened `spread`.
struct Opened {
  std::string said;
  std::vector<std::string> faults;
};

Opened OpenSpread(ISSpreadMonitor& monitor, const std::string& book, int spread) {
  testing::internal::CaptureStderr();
  monitor.Load(book, spread, 1);
  return {testing::internal::GetCapturedStderr(), monitor.m_nTitleFaults};
}

std::string StartBook() {
  std::string book;
  gConfigFile.getProperty_String("Root.StartBook", book);
  return book;
}

void LoadConfig() {
  gConfigFile.release();
  gConfigFile.setCurrentPath("");
  ASSERT_TRUE(gConfigFile.load("Data/config"));
}

// The errors of a check's output, each "FILE:LINE: what" of a description or a scene.
std::vector<std::string> Errors(const std::string& out) {
  std::vector<std::string> errors;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(": warning: ") == std::string::npos &&
        (line.find(".xml:") != std::string::npos || line.find(".xui:") != std::string::npos))
      errors.push_back(line);
  return errors;
}

TEST(SpreadRules, EveryErrorTheCheckGivesThePlayerTellsInTheSameLineAndPlaysOn) {
  const unsigned traces = getTraceLevel();
  setTraceLevel(0);
  const struct Case {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    int spread;  // the one the player opens
    // The compiled twin of a changed description: deleted (the player reads
    // the description), made again, or kept (the change is not in it).
    enum { kDeleted, kMade, kKept } twin = kDeleted;
    int game = -1;  // the game entry whose intro and outro spread the player reads instead
  } cases[] = {
      {"a third label for a branch of two ways", "Data/LanternFox/Spread02/Spread02.xml", "ChoiceText=\"Woods, River\"",
       "ChoiceText=\"Woods, River, Pond\"", 2},
      {"a game entry on the branch page", "Data/LanternFox/BookConfig.xml", "SpreadId=\"7\" PageId=\"2\"",
       "SpreadId=\"2\" PageId=\"1\"", 2},
      {"a game entry on the book's last page", "Data/LanternFox/BookConfig.xml", "SpreadId=\"7\" PageId=\"2\"",
       "SpreadId=\"8\" PageId=\"1\"", 8},
      {"a question id outside what the save file counts", "Data/LanternFox/Spread05/Spread05.xml",
       "<Question Id=\"110\"", "<Question Id=\"4170\"", 5},
      {"a story page without words at a level", "Data/LanternFox/Spread01/Spread01.xml",
       "<Events Level=\"3\" Type=\"eET_Story\">", "<Events Level=\"2\" Type=\"eET_Story\">", 1},
      {"a story animation naming a frame the scene lacks", "Data/LanternFox/Spread01/Spread01.xml",
       "StartFrameLabel=\"Page2\"", "StartFrameLabel=\"page2\"", 1},
      {"the same, read from its compiled twin", "Data/LanternFox/Spread01/Spread01.xml", "StartFrameLabel=\"Page1\"",
       "StartFrameLabel=\"page1\"", 1, Case::kMade},
      {"a page's picture timeline left out of the scene", "Data/LanternFox/Spread01/Spread01.xui",
       "      <Timeline><Id>Paper2</Id><TimelineProp>Opacity</TimelineProp>\n"
       "        <KeyFrame><Time>0</Time><Prop>0</Prop></KeyFrame><KeyFrame><Time>9</Time><Prop>0</Prop></KeyFrame>\n"
       "        <KeyFrame><Time>10</Time><Prop>1</Prop></KeyFrame><KeyFrame><Time>20</Time><Prop>1</Prop></KeyFrame>\n"
       "      </Timeline>\n",
       "", 1, Case::kKept},
      {"a game's outro naming a frame its button's look lacks", "Data/LanternFox/MiniGame/MiniGame1.xml",
       "StartFrameLabel=\"Press\"", "StartFrameLabel=\"press\"", 7, Case::kDeleted, 0},
      {"a glossary picture's frame its look lacks", "Data/LanternFox/Spread06/Spread06.xml",
       "SourceName=\"Picture_lantern\" StartFrameLabel=\"Normal\"",
       "SourceName=\"Picture_lantern\" StartFrameLabel=\"normal\"", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempFolder title(true);
    for (const fs::directory_entry& entry : fs::directory_iterator(SAMPLE_TITLE))
      fs::copy(entry.path(), entry.path().filename(), fs::copy_options::recursive);
    std::string text = ScopedTempFolder::read(c.file);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    title.write(c.file, text);
    // An author makes the twin of a changed description again, or deletes
    // it: the player then reads the description.
    const std::string twin = fs::path(c.file).replace_extension(".spd").string();
    if (c.twin == Case::kMade)
      ASSERT_EQ(runToolAt(STORYLOOM_TOOL_PATH, "spread convert " + std::string(c.file) + " " + twin).status, 0);
    else if (c.twin == Case::kDeleted)
      fs::remove(twin);

    const ToolRun check = runToolAt(STORYLOOM_TOOL_PATH, "title check .");
    const std::vector<std::string> errors = Errors(check.out);
    ASSERT_FALSE(errors.empty()) << check.out;
    LoadConfig();
    BareEngine engine(1, "LanternFox");
    GetTitleArchiver()->data_of<ArchiveReadingPath>()->mBranchRecording = true;
    ISSpreadMonitor monitor;
    Opened opened;
    if (c.game < 0) {
      opened = OpenSpread(monitor, StartBook(), c.spread);
    } else {
      monitor.loadBookConfig(StartBook());
      testing::internal::CaptureStderr();
      monitor.readMiniGameSpread(c.game);
      opened = {testing::internal::GetCapturedStderr(), monitor.m_nTitleFaults};
    }
    for (const std::string& error : errors)
      EXPECT_NE(opened.said.find("Storyloom: " + error + "\n"), std::string::npos) << error << "\nthe player said:\n"
                                                                                   << opened.said;
    EXPECT_EQ(opened.faults, errors);
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();
  }
  gConfigFile.release();
  setTraceLevel(traces);
}

// What the reader keeps of the faults: the choices with a label and a way,
// and a page that turns on past a game entry standing on it.
TEST(SpreadRules, ABranchKeepsItsChoicesWithAWayAndAPassedPageTurnsWithoutItsGame) {
  const unsigned traces = getTraceLevel();
  setTraceLevel(0);
  ScopedTempFolder title(true);
  for (const fs::directory_entry& entry : fs::directory_iterator(SAMPLE_TITLE))
    fs::copy(entry.path(), entry.path().filename(), fs::copy_options::recursive);
  const std::string spread = "Data/LanternFox/Spread02/Spread02.xml", book = "Data/LanternFox/BookConfig.xml";
  std::string text = ScopedTempFolder::read(spread);
  text.replace(text.find("ChoiceText=\"Woods, River\""), 25, "ChoiceText=\"Woods, River, Pond\"");
  title.write(spread, text);
  fs::remove(fs::path(spread).replace_extension(".spd"));
  text = ScopedTempFolder::read(book);
  text.replace(text.find("SpreadId=\"7\" PageId=\"2\""), 23, "SpreadId=\"2\" PageId=\"1\"");
  title.write(book, text);
  LoadConfig();
  {
    BareEngine engine(1, "LanternFox");
    ISSpreadMonitor monitor;
    OpenSpread(monitor, "LanternFox", 2);
    IStage::PageInfo* page = monitor.pageRecord(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nType, 1);
    ASSERT_EQ(page->m_nSelectionList.size(), 2u) << "the box opens with the two choices that have a way";
    EXPECT_EQ(page->m_nSelectionList[1]->m_sChoiceText, "River");
    EXPECT_EQ(page->m_nSelectionList[1]->m_nChoiceSpreadId, 4);
    EXPECT_EQ(monitor.hasMiniGameOnCurrentPage(), 0) << "forward asks for the choice, not the game";
    EXPECT_EQ(monitor.getMinigameId(2, 1), 1) << "the menu still finds the game";
  }
  gConfigFile.release();
  setTraceLevel(traces);
}

// A folder in place of a file the rules read opens as a file of unbounded
// length: the rules leave it unread, and its telling to the file's own
// reader (one line, as the host runs show), and the spread opens.
TEST(SpreadRules, AFolderInPlaceOfAFileTheRulesReadIsLeftToItsReader) {
  const unsigned traces = getTraceLevel();
  setTraceLevel(0);
  const struct {
    const char* file;
    int spread;
    int game;  // the game entry whose intro and outro spread is read instead; -1: none
  } cases[] = {
      {"Data/LanternFox/Spread01/Spread01.xui", 1, -1},      // the scene of a story animation's frame
      {"Data/LanternFox/MiniGame/MiniGame1Skin.xui", 7, 0},  // the skin of an outro button's look
      {"Data/Xui/Skin/Glossary.xui", 6, -1},                 // the glossary skin of a glossary picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ScopedTempFolder title(true);
    for (const fs::directory_entry& entry : fs::directory_iterator(SAMPLE_TITLE))
      fs::copy(entry.path(), entry.path().filename(), fs::copy_options::recursive);
    fs::remove(c.file);
    fs::create_directory(c.file);
    LoadConfig();
    BareEngine engine(1, "LanternFox");
    ISSpreadMonitor monitor;
    Opened opened;
    if (c.game < 0) {
      opened = OpenSpread(monitor, StartBook(), c.spread);
    } else {
      monitor.loadBookConfig(StartBook());
      testing::internal::CaptureStderr();
      monitor.readMiniGameSpread(c.game);
      opened = {testing::internal::GetCapturedStderr(), monitor.m_nTitleFaults};
    }
    EXPECT_EQ(opened.said.find("Storyloom: "), std::string::npos) << opened.said;
    EXPECT_EQ(opened.said.find(": is not a regular file"), std::string::npos) << opened.said;
    EXPECT_TRUE(opened.faults.empty());
  }
  gConfigFile.release();
  setTraceLevel(traces);
}

// The title written from the formats alone too.
TEST(SpreadRules, EverySpreadOfEverySampleOpensWithoutALine) {
  const unsigned traces = getTraceLevel();
  setTraceLevel(0);
  int spreads = 0, games = 0;
  std::vector<fs::path> titles{PARTS_ALONE};
  for (const fs::directory_entry& sample : fs::directory_iterator(SAMPLES_DIR))
    if (fs::exists(sample.path() / "Data/config.xml")) titles.push_back(sample.path());
  for (const fs::path& sample : titles) {
    SCOPED_TRACE(sample.string());
    const fs::path before = fs::current_path();
    fs::current_path(sample);
    LoadConfig();
    {
      BareEngine engine(1, StartBook().c_str());
      ISSpreadMonitor monitor;
      monitor.loadBookConfig(StartBook());
      const std::vector<ISSpreadMonitor::BookSpread> listed = monitor.m_bookSpreads;
      for (const ISSpreadMonitor::BookSpread& spread : listed) {
        ISSpreadMonitor reader;
        const Opened opened = OpenSpread(reader, StartBook(), spread.id);
        EXPECT_EQ(opened.said.find("Storyloom: "), std::string::npos) << spread.id << ": " << opened.said;
        EXPECT_TRUE(opened.faults.empty()) << spread.id;
        // Its description too, where the twin was read.
        ISSpreadMonitor described;
        described.loadBookConfig(StartBook());
        described.m_nSpreadId = spread.id;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(described.readSpreadXml(described.getSpreadXmlPath(spread.id))) << spread.id;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("Storyloom: "), std::string::npos) << spread.id << ": " << said;
        EXPECT_TRUE(described.m_nTitleFaults.empty()) << spread.id;
        ++spreads;
      }
      // And every game's intro and outro spread, as the game opens.
      for (std::size_t game = 0; game < monitor.m_nMiniGameInfoList.size(); ++game) {
        ISSpreadMonitor reader;
        reader.loadBookConfig(StartBook());
        testing::internal::CaptureStderr();
        reader.readMiniGameSpread(static_cast<int>(game));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("Storyloom: "), std::string::npos) << "game " << game << ": " << said;
        EXPECT_TRUE(reader.m_nTitleFaults.empty()) << "game " << game;
        ++games;
      }
    }
    gConfigFile.release();
    fs::current_path(before);
  }
  EXPECT_GT(spreads, 20);
  EXPECT_GT(games, 10);
  setTraceLevel(traces);
}

}  // namespace
