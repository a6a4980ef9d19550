// The spread monitor's loading side: "BookConfig.xml", spread descriptions
// and their compiled twins, the start page and the engine's ISCore_LoadMDD.
#include <gtest/gtest.h>

#include <string>

#include "../../UserArchive/TitleConfig.h"
#include "Base/Trace.h"
#include "EngineTestSupport.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Data/ISSpreadActivity.h"
#include "IStage/Data/ISSpreadData.h"
#include "TitleFile.h"
#include "UserArchive/ArchiveReadingPath.h"

namespace {

using IStage::CommonControlInfo;
using IStage::ISSpreadMonitor;

// The order of the entries matters: Id 0 stands after 3 and before 4, which shows how far a lookup
// reads. Entry 6 has an empty name, so its path ends at a folder. The separators are mixed on
// purpose, to show where backslashes are turned.
char const kBookConfig[] =
    "<Book>"
    "<LoadingScene>Loading\\Load.xui</LoadingScene><LoadingSceneSkin>Loading\\LoadSkin.xui</LoadingSceneSkin>"
    "<Spread Id=\"3\" FilePath=\"Spread03\\\" Name=\"Spread03.xml\"/>"
    "<Other Id=\"0\"/>"
    "<Spread Id=\"0\" FilePath=\"Spread00/\" Name=\"Spread00.xml\"/>"
    "<Spread Id=\"4\" FilePath=\"Spread04/\" Name=\"Spread04.xml\"/>"
    "<Spread Id=\"5\" FilePath=\"Spread05/\" Name=\"Spread05.xml\"/>"
    "<Spread Id=\"6\" FilePath=\"Spread05/\" Name=\"\"/>"

    "<MiniGame SpreadId=\"3\" PageId=\"2\" Name=\"Catch\\Fish\" FilePath=\"MiniGame\\Catch.xml\"/>"
    "<MiniGame SpreadId=\"3\" PageId=\"2\" Name=\"Second\" FilePath=\"Second.xml\"/>"
    "</Book>";

// Spread 3: every kind of record, the shapes the reader must bound, a clue
// and a branch page.
char const kSpread03[] =
    "<Spread><XuiFile>Scene\\S03.xui</XuiFile><XuiSkinFile>Skin\\S03.xui</XuiSkinFile>"
    "<AudioFolderPath>Audio\\S03</AudioFolderPath>"
    "<Page Id=\"1\">"
    " <Group Level=\"0\" Type=\"eET_ShowVDPage\">"
    "  <Anything><Skipped Id=\"99\" ControlType=\"0\"/>"
    "   <Animation Id=\"1\" ControlType=\"1\" Type=\"0\" TriggerType=\"0\" FilePath=\"a.wav\" ReadModeRelate=\"True\"/>"
    "   <Whatever Id=\"2\" ControlType=\"0\" Type=\"4\" TriggerType=\"1\" SourceName=\"Pic\" StartFrameLabel=\"Go\"/>"
    "  </Anything>"
    "  <C2><Audio Id=\"3\" ControlType=\"1\" Type=\"0\" TriggerType=\"0\" FilePath=\"n.wav\" DelayTime=\"500\""
    "   ReadModeRelate=\"true\" Volume=\"loud\"/></C2>"
    "  <C3><Text Id=\"4\" ControlType=\"2\" Type=\"0\" TriggerType=\"0\" Content=\"Hi there\" TimeParam=\"0 1\""
    "   SourceName=\"Story\" SubId=\"3,4,\" ReadModeRelate=\"true\"><PreTrigger Id=\"1\" ControlType=\"1\"/></Text>"
    "   <Text Id=\"7\" ControlType=\"2\" Type=\"4\" TriggerType=\"1\" Content=\"cat\"/></C3>"
    "  <C4/>"
    "  <C5><VDPage Id=\"5\" ControlType=\"4\" Type=\"0\" TriggerType=\"1\"/></C5>"
    "  <C6><Text Id=\"6\" ControlType=\"2\" Type=\"0\" TriggerType=\"0\" Content=\"never\"/></C6>"
    " </Group>"
    "</Page>"
    "<Page Id=\"2\" Type=\"1\" PromptText=\"Pick\" ChoiceText=\"One, Two, Three\" ChoiceSpreadId=\"4,7,9\""
    " ChoicePicture=\"p1, p2, p3\" ChoiceAudioFile=\"A| B, C, D\">"
    " <G Level=\"0\" Type=\"x\"><A><Animation Id=\"10\" ControlType=\"0\" Type=\"12\" TriggerType=\"1\""
    "  SourceName=\"Clue\" StartFrameLabel=\"\" VisualNum=\"9\" Visual=\"&lt;V1&gt;\" ClueID=\"&lt;1,2&gt;\""
    "  AudioFile=\"&lt;c1.wav, c2.wav, c3.wav&gt;\"/></A><B/><C/><D/><E/></G>"
    "</Page>"
    "</Spread>";

// Spread 0: the book's default branches.
char const kSpread00[] =
    "<Spread><XuiFile>S00.xui</XuiFile><XuiSkinFile>S00Skin.xui</XuiSkinFile><AudioFolderPath>A/</AudioFolderPath>"
    "<Page Id=\"1\"/><Page Id=\"2\" Type=\"2\" SpreadIDs=\"1, 2 3, 4,\"/></Spread>";

// Spread 4: four pages; page 1 branches to pages 2 and 3 of this spread.
char const kSpread04[] =
    "<Spread><XuiFile>S04.xui</XuiFile><XuiSkinFile>K.xui</XuiSkinFile><AudioFolderPath>A</AudioFolderPath>"
    "<Page Id=\"1\" Type=\"1\" PromptText=\"?\" ChoiceText=\"L, R\" ChoiceSpreadId=\"4,4\" ChoicePageId=\"2, 3\""
    " ChoicePicture=\"l, r\" ChoiceAudioFile=\"l.wav, r.wav\"/>"
    "<Page Id=\"2\"/><Page Id=\"3\"/><Page Id=\"4\"/></Spread>";

// Spread 5: a clue whose first synthetic sound would take an authored id.
char const kSpread05[] =
    "<Spread><XuiFile>S05.xui</XuiFile><XuiSkinFile>K.xui</XuiSkinFile><AudioFolderPath>A</AudioFolderPath>"
    "<Page Id=\"1\"><G Level=\"0\" Type=\"\"><A/><B>"
    " <Audio Id=\"4\" ControlType=\"1\" Type=\"0\" TriggerType=\"0\" FilePath=\"x.wav\"/>"
    " <Audio Id=\"2\" ControlType=\"1\" Type=\"0\" TriggerType=\"0\" FilePath=\"y.wav\"/>"
    " <Audio Id=\"6\" ControlType=\"0\" Type=\"12\" TriggerType=\"1\" SourceName=\"Clue\" VisualNum=\"1\""
    "  Visual=\"&lt;V&gt;\" ClueID=\"&lt;1&gt;\" AudioFile=\"&lt;z.wav&gt;\"/>"
    "</B><C/><D/><E/></G></Page></Spread>";

// Book "Pg", spread 7: page 2 branches to pages 3, 4 and 5 of this spread.
char const kSpread07[] =
    "<Spread><XuiFile>S07.xui</XuiFile><XuiSkinFile>K.xui</XuiSkinFile><AudioFolderPath>A</AudioFolderPath>"
    "<Page Id=\"1\"/>"
    "<Page Id=\"2\" Type=\"1\" PromptText=\"?\" ChoiceText=\"A, B, C\" ChoiceSpreadId=\"7,7,7\""
    " ChoicePageId=\"3, 4, 5\" ChoicePicture=\"a, b, c\" ChoiceAudioFile=\"a.wav, b.wav, c.wav\"/>"
    "<Page Id=\"3\"/><Page Id=\"4\"/><Page Id=\"5\"/><Page Id=\"6\"/></Spread>";

// Book "Pg", spread 8: an end page open once spread 5 is visited, and the fallback end
// page that stands in for it.
char const kSpread08[] =
    "<Spread><XuiFile>S08.xui</XuiFile><XuiSkinFile>K.xui</XuiSkinFile><AudioFolderPath>A</AudioFolderPath>"
    "<Page Id=\"1\"/><Page Id=\"2\" Type=\"2\" SpreadIDs=\"5\"/><Page Id=\"3\" Type=\"4\" SpreadIDs=\"2\"/>"
    "<Page Id=\"4\"/></Spread>";

// Writes two small books, "Bk" and "Pg", into a temporary title folder and starts an engine on
// "Bk". The tests then load spreads through monitors of their own or through the engine.
class SpreadLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTraceLevel(0);
    mTitle.write("Data/Bk/BookConfig.xml", kBookConfig);
    mTitle.write("Data/Bk/Spread03/Spread03.xml", kSpread03);
    mTitle.write("Data/Bk/Spread00/Spread00.xml", kSpread00);
    mTitle.write("Data/Bk/Spread04/Spread04.xml", kSpread04);
    mTitle.write("Data/Bk/Spread05/Spread05.xml", kSpread05);
    mTitle.write("Data/Pg/BookConfig.xml",
                 "<Book><Spread Id=\"7\" FilePath=\"S7/\" Name=\"S.xml\"/>"
                 "<Spread Id=\"8\" FilePath=\"S8/\" Name=\"S.xml\"/></Book>");
    mTitle.write("Data/Pg/S7/S.xml", kSpread07);
    mTitle.write("Data/Pg/S8/S.xml", kSpread08);
    // Without this flag the reading path would not take the branches that spread 0 is expected to
    // seed.
    GetTitleArchiver()->data_of<ArchiveReadingPath>()->mBranchRecording = true;
  }
  // The reading path outlives the fixture, so it is put back to its default state for the next
  // test.
  void TearDown() override {
    *GetTitleArchiver()->data_of<ArchiveReadingPath>() = ArchiveReadingPath();
    setTraceLevel(mTraceLevel);
  }

  // Finds a record by id and kind together, since the kind also decides which list its
  // m_nInfoIndex points into. Gives null if there is none, so callers must check where a record
  // may be absent.
  static CommonControlInfo* Control(ISSpreadMonitor& m, int id, int kind) {
    for (CommonControlInfo* c : m.m_nControlList)
      if (c->m_nId == id && c->m_nControlType == kind) return c;
    return nullptr;
  }

  unsigned const mTraceLevel = getTraceLevel();
  BareEngine mEngine{1, "Bk"};
  ScopedTempFolder mTitle{true};
  TitleConfig mConfig{{{"Root.StartBook", "string", "Bk"}}};
};

// The book description is read once, then each lookup scans its entries in order until the id
// matches. Paths get forward slashes, while mini-game texts keep their backslashes.
TEST_F(SpreadLoadTest, TheBookDescriptionNamesEverySpreadsFile) {
  ISSpreadMonitor m;
  m.loadBookConfig("Bk");
  EXPECT_EQ("Data/Bk/", m.m_sBookPath);
  EXPECT_EQ(0, m.m_nNeedLoadBookConfig);
  // Entries 3, 0, 4, 5 and 6 make five.
  EXPECT_EQ(5, m.m_nSpreadCount) << "only \"Spread\" entries count";
  EXPECT_EQ("Loading/Load.xui", m.m_nSpreadResource.m_sPath5);
  EXPECT_EQ("Loading/LoadSkin.xui", m.m_nSpreadResource.m_sPath6);
  ASSERT_EQ(2u, m.m_nMiniGameInfoList.size());
  EXPECT_EQ(1, m.m_nMiniGameInfoList[1]->m_nIndex);
  EXPECT_EQ("Catch\\Fish", m.m_nMiniGameInfoList[0]->m_sName) << "mini-game texts stay as written";
  EXPECT_EQ("MiniGame\\Catch.xml", m.m_nMiniGameInfoList[0]->m_sFilePath);
  EXPECT_EQ(2, m.m_nMiniGameInfoList[0]->m_nPageId);

  // The lookup also sets m_sPath0 to the folder of the spread it found.
  EXPECT_EQ("Data/Bk/Spread03/Spread03.xml", m.getSpreadXmlPath(3));
  EXPECT_EQ("Data/Bk/Spread03/", m.m_nSpreadResource.m_sPath0);
  EXPECT_EQ(0, m.m_nSpreadIdFromZero) << "the Id 0 after the match is never met";
  EXPECT_EQ("Data/Bk/Spread04/Spread04.xml", m.getSpreadXmlPath(4));
  EXPECT_EQ(1, m.m_nSpreadIdFromZero);
  // An unknown id gives an empty path.
  EXPECT_EQ("", m.getSpreadXmlPath(8));
  EXPECT_EQ("Data/Bk/Spread04/", m.m_nSpreadResource.m_sPath0) << "a miss keeps the folder";
}

// The flag m_nNeedLoadBookConfig goes to 0 only after a successful read, so a failed one can be
// repeated on the same monitor.
TEST_F(SpreadLoadTest, AFailedBookReadIsRetriedAndADoneOneIsNot) {
  ISSpreadMonitor m;
  m.loadBookConfig("Nb\\x");
  // The path is set even though the file is missing: the backslash is turned and a closing slash
  // added.
  EXPECT_EQ("Data/Nb/x/", m.m_sBookPath);
  EXPECT_EQ(1, m.m_nNeedLoadBookConfig);
  mTitle.write("Data/Nb/x/BookConfig.xml", "<B><Spread Id=\"1\" FilePath=\"\" Name=\"a.xml\"/></B>");
  m.loadBookConfig("Nb\\x");
  EXPECT_EQ(0, m.m_nNeedLoadBookConfig);
  EXPECT_EQ(1, m.m_nSpreadCount);
  m.loadBookConfig("Bk");
  EXPECT_EQ("Data/Nb/x/", m.m_sBookPath) << "read once per monitor";
  EXPECT_EQ(1, m.m_nSpreadCount);
}

// Loads spread 3 and follows each kind of record from the XML into its list. A control record
// carries the common fields, and its m_nInfoIndex leads to the details in the list of its kind.
TEST_F(SpreadLoadTest, TheDescriptionFillsTheRecordsItsShapeAllows) {
  ISSpreadMonitor m;
  m.Load("Bk", 3, 1);
  EXPECT_EQ(3, m.GetSpreadId());
  EXPECT_EQ(2, m.GetTotalPageNum());
  EXPECT_EQ("Scene/S03.xui", m.m_nSpreadResource.m_sXuiFile);
  // The folder is taken from the book's path, not the spread's, and gets a closing slash.
  EXPECT_EQ("Data/Bk/Audio/S03/", m.m_nSpreadResource.m_sAudioFolderPath);
  EXPECT_EQ("Data/Bk/Audio/S03/", m.m_nSpreadResource.m_sSisiAudioPoolPath);

  EXPECT_EQ(nullptr, Control(m, 99, 0)) << "elements before the kind's name are skipped";
  EXPECT_EQ(nullptr, Control(m, 6, 2)) << "the sixth container is ignored";
  // The element is named Animation, but ControlType 1 makes it a sound: the attribute decides, not
  // the tag.
  CommonControlInfo* sound = Control(m, 1, 1);
  ASSERT_NE(nullptr, sound) << "the container's name does not matter";
  EXPECT_EQ("a.wav", m.m_nAudioInfoList[sound->m_nInfoIndex]->m_sFilePath);
  EXPECT_EQ(0, sound->m_nReadModeRelate) << "\"True\" is not \"true\"";
  EXPECT_EQ(100, m.m_nAudioInfoList[Control(m, 3, 1)->m_nInfoIndex]->m_nVolume) << "a volume that is no number";

  CommonControlInfo* text = Control(m, 4, 2);
  ASSERT_NE(nullptr, text);
  // The comma at the end of "3,4," adds a closing 0 to the list.
  EXPECT_EQ((IStage::NumberList{3, 4, 0}), m.m_nTextInfoList[text->m_nInfoIndex]->m_nSubIdList);
  // The text gives no delay of its own; the 500 is the DelayTime of sound 3, while its trigger is
  // sound 1.
  EXPECT_EQ(500, text->m_nDelayTime) << "after a sound outside the chain it waits for the narration";
  EXPECT_EQ(1, text->m_nReadModeRelate);
  EXPECT_EQ(0, text->m_nTriggerReady);

  // The page record is put together from three containers: its id 5 from C5, the picture from the
  // Type 4 control in the first, and the word from the Type 4 text in C3.
  ASSERT_EQ(1u, m.m_nVDInfoList.size());
  EXPECT_EQ(5, m.m_nVDInfoList[0]->m_nId);
  ASSERT_NE(nullptr, m.m_nVDInfoList[0]->m_pAnimation);
  EXPECT_EQ("Pic", m.m_nVDInfoList[0]->m_pAnimation->m_sSourceName);
  ASSERT_NE(nullptr, m.m_nVDInfoList[0]->m_pWordText);
  EXPECT_EQ("cat", m.m_nVDInfoList[0]->m_pWordText->m_sContent);
  // For kind 4 the index leads into m_nVDInfoList.
  EXPECT_EQ(0, Control(m, 5, 4)->m_nInfoIndex);

  // The clue: one visual although nine were announced, three chained sounds.
  ASSERT_EQ(1u, m.m_nPageClueList.size());
  ASSERT_EQ(1u, m.m_nPageClueList[0]->m_nClueList.size());
  IStage::ClueSetting const& clue = *m.m_nPageClueList[0]->m_nClueList[0];
  // The angle brackets around the value are removed.
  EXPECT_EQ("V1", clue.m_sVisual);
  EXPECT_EQ((IStage::NumberList{1, 2}), clue.m_nClueIdList);
  ASSERT_EQ(3u, clue.m_nAudioIdList.size());
  // The first sound starts at once at full volume. Each later one waits for the sound before it,
  // with a delay of 210 and a volume of 95.
  int const delays[] = {0, 210, 210};
  int const volumes[] = {100, 95, 95};
  char const* const files[] = {"c1.wav", "c2.wav", "c3.wav"};
  for (int i = 0; i < 3; ++i) {
    // The clue's audio list holds positions in m_nControlList, not sound ids, although its name
    // suggests ids.
    CommonControlInfo const* c = m.m_nControlList[clue.m_nAudioIdList[i]];
    EXPECT_EQ(1, c->m_nControlType);
    EXPECT_EQ(2, c->m_nPageId);
    EXPECT_EQ(delays[i], c->m_nDelayTime) << i;
    EXPECT_EQ(volumes[i], m.m_nAudioInfoList[c->m_nInfoIndex]->m_nVolume) << i;
    EXPECT_EQ(files[i], m.m_nAudioInfoList[c->m_nInfoIndex]->m_sFilePath);
    // The first sound has no trigger; each later one names exactly the sound before it, which
    // forms the chain.
    ASSERT_EQ(i == 0 ? 0u : 1u, c->m_nPreTriggerList.size());
    if (i) {
      // The trigger stores the id, so the position must first be turned into a record.
      EXPECT_EQ(m.m_nControlList[clue.m_nAudioIdList[i - 1]]->m_nId, c->m_nPreTriggerList[0]->m_nId);
    }
  }

  // The branch page: three captions, no pages given.
  ASSERT_EQ(2u, m.m_nPageInfoList.size());
  IStage::PageInfo const& branch = *m.m_nPageInfoList[1];
  ASSERT_EQ(3u, branch.m_nSelectionList.size());
  // The captions decide nothing about the target: each choice takes the spread at its own place in
  // "4,7,9" and page 1, as no ChoicePageId is given.
  int const spreads[] = {4, 7, 9};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(spreads[i], branch.m_nSelectionList[i]->m_nChoiceSpreadId);
    EXPECT_EQ(1, branch.m_nSelectionList[i]->m_nChoicePageId);
  }
  EXPECT_EQ("Three", branch.m_nSelectionList[2]->m_sChoiceText);
  EXPECT_EQ("p2", branch.m_nSelectionList[1]->m_sChoicePicture);
  // No choice has been made yet.
  EXPECT_EQ(-1, branch.m_nNextSpreadId);
  // In "A| B, C, D" commas separate the choices and a bar separates the parts of one choice, so
  // the first choice has the two sounds A and B. Only its first part gets id 0 and volume 100.
  auto const& parts = branch.m_nSelectionList[0]->m_nAudioList;
  ASSERT_EQ(2u, parts.size());
  EXPECT_EQ("A", parts[0]->m_sFilePath);
  EXPECT_EQ(0, parts[0]->m_nId);
  EXPECT_EQ(100, parts[0]->m_nVolume);
  EXPECT_EQ("B", parts[1]->m_sFilePath);
  EXPECT_EQ(-1, parts[1]->m_nId);
  EXPECT_EQ(95, parts[1]->m_nVolume);
  // The second choice has the single sound C, and its id is -1 although it is the first part
  // there.
  ASSERT_EQ(1u, branch.m_nSelectionList[1]->m_nAudioList.size());
  EXPECT_EQ(-1, branch.m_nSelectionList[1]->m_nAudioList[0]->m_nId);
}

// The authored sounds come in the order 4, 2, so the sound read last does not have the largest id.
// A new id must be checked against all ids read so far.
TEST_F(SpreadLoadTest, AClueSoundNeverTakesAnAuthoredSoundsId) {
  ISSpreadMonitor m;
  m.Load("Bk", 5, 1);
  ASSERT_EQ(1u, m.m_nPageClueList.size());
  CommonControlInfo const* clue = m.m_nControlList[m.m_nPageClueList[0]->m_nClueList[0]->m_nAudioIdList[0]];
  EXPECT_EQ(5, clue->m_nId) << "2 + 2 is the authored 4: above the largest id read so far";
  // The control record and the audio record of a synthetic sound must carry the same id.
  EXPECT_EQ(5, m.m_nAudioInfoList[clue->m_nInfoIndex]->m_nId);
}

// The list "1, 2 3, 4," holds the groups {1}, {2, 3} and {4}. Each spread of a group branches to
// the spreads of the next one and first selects its first entry. So 1 leads to 2 or 3 with 2
// selected, and both 2 and 3 lead to 4.
TEST_F(SpreadLoadTest, SpreadZeroSeedsTheReadingPathWithTheBooksBranches) {
  // Set before loading, because loading spread 0 marks the glossary and the reward spread as
  // visited.
  mEngine.context().m_nGlossarySpreadId = 9;
  mEngine.context().m_nRewardSpreadId = 10;
  ISSpreadMonitor m;
  m.Load("Bk", 0, 1);
  ArchiveReadingPath const& path = *GetTitleArchiver()->data_of<ArchiveReadingPath>();
  // The ids are used up by the branches, so the page's own list stays empty.
  EXPECT_TRUE(m.m_nPageInfoList[1]->m_nSpreadIdList.empty());
  ASSERT_EQ(3, path.mBranchCount);
  struct Record {
    int branch, selected, count;
    std::vector<int> choices;
  } const expected[] = {{1, 2, 2, {2, 3}}, {2, 4, 1, {4}}, {3, 4, 1, {4}}};
  for (int i = 0; i < 3; ++i) {
    ArchiveReadingPath::BranchRecord const& r = path.mBranch[i];
    EXPECT_EQ(expected[i].branch, r.branchSpread) << i;
    EXPECT_EQ(expected[i].selected, r.selectedSpread) << i;
    ASSERT_EQ(expected[i].count, r.choiceCount) << i;
    for (int k = 0; k < r.choiceCount; ++k) EXPECT_EQ(expected[i].choices[k], r.choice[k]) << i;
  }
  // The path follows the selected entries 1, 2 and 4; spread 3 is the choice not taken.
  for (int spread : {1, 2, 4}) EXPECT_TRUE(path.IsSpreadOnPath(spread)) << spread;
  EXPECT_FALSE(path.IsSpreadOnPath(3));
  EXPECT_TRUE(path.IsSpreadVisited(9));
  EXPECT_TRUE(path.IsSpreadVisited(10));
}

TEST_F(SpreadLoadTest, GroupsOfMoreThanTenSpreadsAreCut) {
  ISSpreadMonitor m;
  // The id is set by hand, since initBranchInfo is called here without loading a spread.
  m.m_nSpreadId = 0;
  // Not const, because the call empties the string it is given. The first group has twelve spreads
  // and the second just 20.
  std::string ids = "1 2 3 4 5 6 7 8 9 10 11 12, 20,";
  m.initBranchInfo(ids);
  ArchiveReadingPath const& path = *GetTitleArchiver()->data_of<ArchiveReadingPath>();
  ASSERT_EQ(10, path.mBranchCount) << "spreads 11 and 12 are past the group's ten";
  EXPECT_EQ(10, path.mBranch[9].branchSpread);
  EXPECT_EQ(20, path.mBranch[9].selectedSpread);
  EXPECT_EQ("", ids);
}

// A page below 1 opens page 1, and one past the end opens the last: 9 gives 4. Page 3 moves on to
// 4, as pages 2 and 3 are the two choices of page 1.
TEST_F(SpreadLoadTest, TheStartPageFollowsThePageRules) {
  struct Case {
    int asked, opened;
  } const cases[] = {{0, 1}, {-4, 1}, {9, 4}, {2, 2}, {3, 4}, {4, 4}};
  for (Case const& c : cases) {
    // A new monitor for each case, because a spread that is already open is not loaded again.
    ISSpreadMonitor m;
    m.Load("Bk", 4, c.asked);
    EXPECT_EQ(4, m.GetTotalPageNum());
    EXPECT_EQ(c.opened, m.GetPageId()) << "asked " << c.asked << " (page 3 is the choice not taken after 2)";
  }
  ISSpreadMonitor m;
  m.Load("Bk", 4, 2);
  m.Load("Bk", 4, 3);
  EXPECT_EQ(2, m.GetPageId()) << "the open spread is not loaded again";
}

// Pages 3, 4 and 5 are the choices of page 2. Standing on one of them means that the others were
// not taken, so the next page is 6.
TEST_F(SpreadLoadTest, ThePagesOfTheChoicesNotTakenAreSkipped) {
  ISSpreadMonitor m;
  m.Load("Pg", 7, 3);
  ASSERT_EQ(3, m.GetPageId());
  // With an argument the call only answers what follows that page; without one it also moves the
  // monitor.
  EXPECT_EQ(6, m.getNextPageId(3)) << "after the choice for page 3 come neither 4 nor 5";
  EXPECT_EQ(6, m.getNextPageId()) << "and the move lands there";
  // The answer is the page count plus one, 6 + 1, so a caller must compare it with the total
  // before using it.
  EXPECT_EQ(7, m.getNextPageId()) << "past the last page";
}

// Page 2 is an end page that waits for spread 5, and page 3 is its fallback, tied to it by number.
// Exactly one of them is offered at a time.
TEST_F(SpreadLoadTest, AFallbackEndPageStandsInOnlyWhileItsEndPageIsClosed) {
  ArchiveReadingPath& path = *GetTitleArchiver()->data_of<ArchiveReadingPath>();
  {
    // The scope ends this monitor before the visit is recorded, so the second one loads the spread
    // anew.
    ISSpreadMonitor m;
    m.Load("Pg", 8, 1);
    EXPECT_EQ(3, m.getNextPageId(1)) << "spread 5 unvisited: the end page is closed, the fallback opens";
  }
  // Records the visit directly, without loading spread 5.
  path.mVisitedSpreads.Set(5);
  ISSpreadMonitor m;
  m.Load("Pg", 8, 1);
  EXPECT_EQ(2, m.getNextPageId(1)) << "spread 5 visited: the end page itself";
  EXPECT_EQ(2, m.getNextPageId());
  EXPECT_TRUE(path.IsSpreadVisited(8)) << "reaching an end page marks its spread visited";
  EXPECT_EQ(4, m.getNextPageId(2)) << "the fallback is skipped while its end page is open";
}

// The book has no entry 8. The load still sets the spread id, but falls back to a single page, so
// the wanted page 3 becomes 1.
TEST_F(SpreadLoadTest, AMissingDescriptionGivesOnePageAndNoRecords) {
  ISSpreadMonitor m;
  ::testing::internal::CaptureStdout();
  int const previous = getTraceLevel();
  // The failure line appears only with tracing on, which SetUp has switched off.
  setTraceLevel(1);
  m.Load("Bk", 8, 3);
  setTraceLevel(previous);
  std::string const out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(8, m.GetSpreadId());
  EXPECT_EQ(1, m.GetTotalPageNum());
  EXPECT_EQ(1, m.GetPageId());
  EXPECT_TRUE(m.m_nControlList.empty());
  EXPECT_NE(std::string::npos, out.find("Load spread xml failed")) << out;
}

// Entry 6 has an empty name, so its path is the folder "Data/Bk/Spread05/", which exists but holds
// no description to read.
TEST_F(SpreadLoadTest, ADescriptionPathThatNamesAFolderReadsAsMissing) {
  ISSpreadMonitor m;
  m.Load("Bk", 6, 1);
  EXPECT_EQ(6, m.GetSpreadId());
  EXPECT_EQ(1, m.GetTotalPageNum());
  EXPECT_TRUE(m.m_nControlList.empty());
}

// Unloading drops what belongs to the spread. The mini-games and the read flag belong to the book
// and stay, so the next load need not read the description again.
TEST_F(SpreadLoadTest, UnloadEmptiesEveryListAndKeepsTheBook) {
  ISSpreadMonitor m;
  m.Load("Bk", 3, 1);
  ASSERT_FALSE(m.m_nControlList.empty());
  m.Unload();
  EXPECT_EQ(-1, m.GetSpreadId());
  EXPECT_TRUE(m.m_nControlList.empty() && m.m_nAudioInfoList.empty() && m.m_nTextInfoList.empty() &&
              m.m_nVDInfoList.empty() && m.m_nPageClueList.empty() && m.m_nPageInfoList.empty() &&
              m.m_nNeedIdTextList.empty());
  EXPECT_EQ(2u, m.m_nMiniGameInfoList.size());
  EXPECT_EQ(0, m.m_nNeedLoadBookConfig);
}

// ---------------------------------------------------------------- twins

class SpreadTwinTest : public SpreadLoadTest {
 protected:
  // The XML records of spread 3 with one delay the read-mode pass would
  // overwrite, as bytes of a compiled file.
  std::string TwinBytes() {
    // Loaded while no twin stands beside the XML, so the records come from the description itself.
    ISSpreadMonitor xml;
    xml.Load("Bk", 3, 1);
    IStage::SpreadData data;
    xml.exportSpreadData(data);
    // The XML gives text 4 a delay of 500, so 123 or 500 later tells which file was read.
    for (CommonControlInfo* c : data.m_nControlList)
      if (c->m_nId == 4 && c->m_nControlType == 2) c->m_nDelayTime = 123;
    // Saved outside the book's folder, so making the bytes does not put a twin in place; PutTwin
    // does that.
    std::string const path = mTitle / "twin.spd";
    EXPECT_TRUE(data.save(path, mTitle / "Data/Bk/Spread03/Spread03.xml"));
    return ScopedTempFolder::read(path);
  }
  // A twin has the name of its description with the ending ".spd" and lies in the same folder.
  void PutTwin(std::string const& bytes) { mTitle.write("Data/Bk/Spread03/Spread03.spd", bytes); }
  // Text 4 must be loaded, as the record is used without a null check.
  static int TextDelay(ISSpreadMonitor& m) { return Control(m, 4, 2)->m_nDelayTime; }
};

// The delay of 123 survives, so the twin was read and its delays were not worked out again.
TEST_F(SpreadTwinTest, AReadableTwinIsLoadedAsStoredWithoutTheDelayPass) {
  PutTwin(TwinBytes());
  ISSpreadMonitor m;
  m.Load("Bk", 3, 1);
  EXPECT_EQ(123, TextDelay(m));
  EXPECT_EQ(2, m.GetTotalPageNum());
  // This path comes from the book's description, so a twin does not replace the reading of
  // "BookConfig.xml".
  EXPECT_EQ("Loading/Load.xui", m.m_nSpreadResource.m_sPath5);
  EXPECT_EQ(1u, m.m_nVDInfoList.size());
}

// A round trip: the description is compiled, loaded as a twin and compiled again. Equal bytes mean
// that no stored field was lost or changed on the way.
TEST_F(SpreadTwinTest, ACompiledTwinLoadsFieldForFieldAsItsDescription) {
  ISSpreadMonitor xml;
  xml.Load("Bk", 3, 1);
  IStage::SpreadData fromXml;
  xml.exportSpreadData(fromXml);
  // Both saves name the same source file, because the twin's header stores it with its time;
  // otherwise the bytes would differ.
  std::string const source = mTitle / "Data/Bk/Spread03/Spread03.xml";
  ASSERT_TRUE(fromXml.save(mTitle / "Data/Bk/Spread03/Spread03.spd", source));
  ISSpreadMonitor twin;
  twin.Load("Bk", 3, 1);
  IStage::SpreadData fromTwin;
  twin.exportSpreadData(fromTwin);
  ASSERT_TRUE(fromTwin.save(mTitle / "again.spd", source));
  EXPECT_EQ(ScopedTempFolder::read(mTitle / "Data/Bk/Spread03/Spread03.spd"),
            ScopedTempFolder::read(mTitle / "again.spd"));
}

// A twin that fails any check must be dropped as a whole, and the spread read from the XML as if
// there were none. The delay of 500 and the two pages prove it for each kind of damage.
TEST_F(SpreadTwinTest, EachDamagedTwinFallsBackToTheDescription) {
  std::string const good = TwinBytes();
  // Overwrites one 32-bit word at a byte offset, low byte first, in a copy of the good bytes.
  auto withWord = [&good](std::size_t at, std::uint32_t value) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    return bytes;
  };
  std::string badIndex;
  {
    IStage::SpreadData data;
    ASSERT_TRUE(data.loadBytes(std::vector<unsigned char>(good.begin(), good.end())));
    // Position 40 lies past the end of every list here. The file is well formed otherwise, so only
    // a check of the indexes can find it.
    data.m_nControlList[0]->m_nInfoIndex = 40;
    ASSERT_TRUE(data.save(mTitle / "bad.spd", mTitle / "Data/Bk/Spread03/Spread03.xml"));
    badIndex = ScopedTempFolder::read(mTitle / "bad.spd");
  }
  // The page list's count stands after the header words, the source file,
  // its time, the page count and the seven resource strings.
  auto skipText = [&good](std::size_t from) {
    // Reads the length in front of a string and steps over the text, which is padded to a multiple
    // of four. With a length of 5 the step is 4 + (5 + 3) / 4 * 4 = 12 bytes.
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= std::uint32_t(std::uint8_t(good[from + i])) << (8 * i);
    return from + 4 + (n + 3) / 4 * 4;
  };
  // Starts behind the two header words, skips the source name, then eight bytes for the time and
  // the page count.
  std::size_t at = skipText(8) + 8;
  for (int i = 0; i < 7; ++i) at = skipText(at);
  struct Case {
    char const* name;
    std::string bytes;
  } const cases[] = {
      {"bad magic", withWord(0, 0x12345678)},
      {"schema 15", withWord(4, 15)},
      {"cut short", good.substr(0, good.size() - 9)},
      {"huge count", withWord(at, 0x7fffffff)},
      {"bad kind index", badIndex},
  };
  for (Case const& c : cases) {
    PutTwin(c.bytes);
    ISSpreadMonitor m;
    m.Load("Bk", 3, 1);
    EXPECT_EQ(500, TextDelay(m)) << c.name;
    EXPECT_EQ(2, m.GetTotalPageNum()) << c.name;
    EXPECT_EQ(2u, m.m_nPageInfoList.size()) << c.name;
  }
}

// Each reference is checked against the title folder after joining it to its base folder. One that
// leaves the folder is emptied and reported, while the rest of the twin is still used.
TEST_F(SpreadTwinTest, ATwinsReferencesOutOfTheTitleAreDroppedEachWithALineNamingTheTwin) {
  ISSpreadMonitor xml;
  xml.Load("Bk", 3, 1);
  IStage::SpreadData data;
  xml.exportSpreadData(data);
  std::string const absolute = mTitle / "Data/Bk/Spread03/Scene/S03.xui";
  data.m_nSpreadResource.m_sXuiFile = absolute;
  // The skin is joined to "Data/Bk/Spread03/", three folders deep, so four steps up end one level
  // above the title.
  data.m_nSpreadResource.m_sXuiSkinFile = "../../../../Skin.xui";
  data.m_nSpreadResource.m_sPath5 = "../Load.xui";
  ASSERT_FALSE(data.m_nAudioInfoList.empty());
  // The audio folder "Data/Bk/Audio/S03/" is four deep, so five steps up are needed to leave the
  // title.
  data.m_nAudioInfoList[0]->m_sFilePath = "../../../../../n.wav";
  ASSERT_TRUE(data.save(mTitle / "Data/Bk/Spread03/Spread03.spd", mTitle / "Data/Bk/Spread03/Spread03.xml"));

  // Set only now, when the twin is written, and cleared again after the load, since the setting is
  // global.
  TitleFile::SetTitleFolder(mTitle.path());
  ::testing::internal::CaptureStderr();
  ISSpreadMonitor m;
  m.Load("Bk", 3, 1);
  std::string const errors = ::testing::internal::GetCapturedStderr();
  TitleFile::SetTitleFolder("");

  // Each reads as missing; what stays inside is kept.
  IStage::SpreadResourceData const& r = m.m_nSpreadResource;
  EXPECT_EQ("", r.m_sXuiFile);
  EXPECT_EQ("", r.m_sXuiSkinFile);
  EXPECT_EQ("", r.m_sPath5);
  EXPECT_EQ("Data/Bk/Spread03/", r.m_sPath0);
  ASSERT_FALSE(m.m_nAudioInfoList.empty());
  EXPECT_EQ("", m.m_nAudioInfoList[0]->m_sFilePath);
  std::string const twin = "Storyloom: Data/Bk/Spread03/Spread03.spd: \"";
  std::string const climbs = "\" climbs out of the title folder\n";
  // The order of the lines is fixed too: scene, skin, sounds, then the loading scene. Climbing
  // paths are shown joined to their base folder, the absolute one as written.
  EXPECT_EQ(twin + absolute + "\" is an absolute path\n" + twin + "Data/Bk/Spread03/../../../../Skin.xui" + climbs +
                twin + r.m_sAudioFolderPath + "../../../../../n.wav" + climbs + twin + "../Load.xui" + climbs,
            errors);
}

// ---------------------------------------------------------------- ISCore_LoadMDD

// A monitor that counts how often the engine stops its controls.
struct CountingMonitor : ISSpreadMonitor {
  // The count doubles as the return value, and nothing is really stopped.
  int stopAllControls() override { return ++mStops; }
  int mStops = 0;
};

// With the reward spread at 20, counting starts again from 0 after it, so 23 becomes 23 - 21 = 2.
// Spread 20 itself is kept and a negative one becomes 0. Spreads 2 and 20 have no description, yet
// the calls still return 1.
TEST_F(SpreadLoadTest, LoadMDDFoldsSpreadsPastTheRewardSpread) {
  mEngine.context().m_nRewardSpreadId = 20;
  EXPECT_EQ(1, ISCore_LoadMDD(23, 1));
  EXPECT_EQ(2, ISCore_GetSpreadIndex());
  EXPECT_EQ(1, ISCore_LoadMDD(20, 1));
  EXPECT_EQ(20, ISCore_GetSpreadIndex());
  EXPECT_EQ(1, ISCore_LoadMDD(-3, 1));
  EXPECT_EQ(0, ISCore_GetSpreadIndex());
  EXPECT_TRUE(mEngine.context().m_Mutex.try_lock()) << "the lock is freed";
  // The check above took the lock, so it must be given back before the engine goes on.
  mEngine.context().m_Mutex.unlock();
}

TEST_F(SpreadLoadTest, LoadMDDRefusesTheOpenSpreadWithoutStoppingAnything) {
  CountingMonitor* monitor = new CountingMonitor;
  // Given to the engine's context in place of its own monitor, and not deleted by the test.
  mEngine.context().m_pSpreadMonitor = monitor;
  ASSERT_EQ(1, ISCore_LoadMDD(3, 1));
  EXPECT_EQ(1, monitor->mStops);
  // Only the spread counts, not the page: asking for page 2 of the open spread is refused, the
  // controls are not stopped again and page 1 stays open.
  EXPECT_EQ(IStage::kISFail, ISCore_LoadMDD(3, 2));
  EXPECT_EQ(1, monitor->mStops);
  EXPECT_EQ(1, ISCore_GetPageId());
  EXPECT_TRUE(mEngine.context().m_Mutex.try_lock()) << "the lock is freed on the refusal too";
  mEngine.context().m_Mutex.unlock();
}

// Opening the glossary switches the read mode to eReadMode_ReadOnMyOwn. Leaving it does not switch
// back by itself; that takes the m_bReadToMeWish flag and another load.
TEST_F(SpreadLoadTest, TheGlossaryReadsWithoutNarrationUntilTheWishComesBack) {
  IStage::IStageContext& context = mEngine.context();
  context.m_nGlossarySpreadId = 4;
  ISSpreadMonitor* monitor = new ISSpreadMonitor;
  context.m_pSpreadMonitor = monitor;
  // Starts with narration, so that the change on entering the glossary can be seen.
  monitor->SetReadMode(IStage::eReadMode_ReadToMe, 0);
  ASSERT_EQ(1, ISCore_LoadMDD(4, 1));
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, monitor->GetReadMode());
  ASSERT_EQ(1, ISCore_LoadMDD(3, 1));
  EXPECT_EQ(IStage::eReadMode_ReadOnMyOwn, monitor->GetReadMode()) << "no wish, the mode stays";
  // The flag is read on the next load, so the mode changes only when spread 5 opens.
  context.m_bReadToMeWish = 1;
  ASSERT_EQ(1, ISCore_LoadMDD(5, 1));
  EXPECT_EQ(IStage::eReadMode_ReadToMe, monitor->GetReadMode());
}

}  // namespace
