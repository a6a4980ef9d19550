// The title save file "Book.dat": its layout, its loading and its saving.
#include "UserArchive/TitleArchiver.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "../Base/ScopedTempFolder.h"
#include "ArchiveTestSupport.h"
#include "Base/Trace.h"
#include "TitleConfig.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveLevel.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/ArchiveTutorial.h"

namespace {

const std::vector<TitleConfig::Row> kNoAchievements = {{"Root.StartBook", "string", "Fox"}};
const std::vector<TitleConfig::Row> kOneCollection = {{"Root.StartBook", "string", "Fox"},
                                                      {"Book.Fox.Achievements.1.type", "int", "2"},
                                                      {"Book.Fox.Achievements.1.goal", "int", "2"}};

// The state of the layout table: levels 2, 2, 1, grade 3; latest spread 3
// page 2; tutorials 0 and 5; spreads 0 and 1 visited; one branch.
void setKnownState(PlayerProfile& profile) {
  ArchiveLevel& level = *profile.data_of<ArchiveLevel>();
  level.mPlayerLevel = 2;
  level.mManualLevel = 2;
  level.mOriginalLevel = 1;
  level.mUserGrade = 3;
  ArchiveMess& mess = *profile.data_of<ArchiveMess>();
  mess.SetLatestSpreadId(3);
  mess.SetLatestPageId(2);
  ArchiveTutorial& tutorial = *profile.data_of<ArchiveTutorial>();
  tutorial.SetTutorialChecked(eTutorial_ReadingLevel);
  tutorial.SetTutorialChecked(eTutorial_StoryMap);
  ArchiveReadingPath& path = *profile.data_of<ArchiveReadingPath>();
  path.mBranchRecording = true;
  for (int spread : {0, 1}) {
    path.SetPageNumOnSpread(spread, 1);
    path.setPageVisited(spread, 0);
  }
  const int choices[] = {3, 4};
  path.pushBranchSelectionInfo(2, 4, 2, choices);
}

class TitleArchiverTest : public ::testing::Test {
 protected:
  void SetUp() override { setTraceLevel(0); }
  void TearDown() override { setTraceLevel(mTraceLevel); }

  std::string saveKnownState(const std::string& name) {
    std::unique_ptr<PlayerProfile> profile = makeTitleProfile(mFolder / name);
    setKnownState(*profile);
    EXPECT_TRUE(profile->save());
    return ScopedTempFolder::read(mFolder / name);
  }

  unsigned mTraceLevel = getTraceLevel();
  ScopedTempFolder mFolder;
  FakeEngineState mEngine;
};

TEST_F(TitleArchiverTest, KnownStateLaysOutAtTheseOffsets) {
  TitleConfig config(kNoAchievements);
  const std::string bytes = saveKnownState("Book.dat");
  ASSERT_EQ(2464u, bytes.size());
  EXPECT_EQ("BOOK", bytes.substr(0, 4));
  const struct {
    std::size_t offset;
    std::int32_t word;
  } table[] = {
      {0x0004, 0x18290018}, {0x0008, 2}, {0x000C, 2},  {0x0010, 1},  {0x0020, 3},  // levels, grade
      {0x04C8, 4},                                                                 // C: the level-change counters
      {0x04CC, 17},         {0x04D8, 1}, {0x04DC, 18}, {0x04EC, 19}, {0x04FC, 20}, {0x0508, 1},  {0x050C, 0},
      {0x0510, 0},                                                   // D, R
      {0x0514, 1},          {0x0518, 1}, {0x051C, 2},  {0x0520, 3},  // valid, mode, page, spread
      {0x0564, 0x21},                                                // tutorials 0 and 5
      {0x056C, 0x3},                                                 // spreads 0 and 1 visited
      {0x05F8, 1},                                                   // branch count
      {0x05FC, 2},          {0x0600, 4}, {0x0604, 2},  {0x0608, 3},  {0x060C, 4},  {0x0610, -1}, {0x0614, -1},
  };
  for (const auto& row : table) EXPECT_EQ(row.word, wordAt(bytes, row.offset)) << std::hex << row.offset;
}

TEST_F(TitleArchiverTest, CollectionItemsLengthenSectionOne) {
  TitleConfig config(kOneCollection);
  std::unique_ptr<PlayerProfile> profile = makeTitleProfile(mFolder / "Book.dat");
  setKnownState(*profile);
  ArchiveAchievement& achievements = *profile->data_of<ArchiveAchievement>();
  EXPECT_EQ(0, achievements.checkCountIdType(1, "3_1"));
  EXPECT_EQ(1, achievements.checkCountIdType(1, "3_2"));
  ASSERT_TRUE(profile->save());
  const std::string bytes = ScopedTempFolder::read(mFolder / "Book.dat");
  ASSERT_EQ(2496u, bytes.size());
  // Section 1 is 108 bytes: C, 4 counters, D, one collection with two ids, R.
  EXPECT_EQ(1, wordAt(bytes, 0x050C));
  EXPECT_EQ(1, wordAt(bytes, 0x0510));  // id
  EXPECT_EQ(1, wordAt(bytes, 0x0514));  // complete
  EXPECT_EQ(2, wordAt(bytes, 0x0518));  // goal
  EXPECT_EQ(2, wordAt(bytes, 0x051C));  // item ids
  EXPECT_EQ(3, wordAt(bytes, 0x0520));
  EXPECT_EQ(std::string("3_1\0", 4), bytes.substr(0x0524, 4));
  EXPECT_EQ(0, wordAt(bytes, 0x0530));  // R
  EXPECT_EQ(1, wordAt(bytes, 0x0534)) << "section 2 starts at 1224 + 108";
}

TEST_F(TitleArchiverTest, SavingAgainAndLoadingThenSavingGiveTheSameBytes) {
  TitleConfig config(kOneCollection);
  std::unique_ptr<PlayerProfile> profile = makeTitleProfile(mFolder / "Book.dat");
  setKnownState(*profile);
  profile->data_of<ArchiveAchievement>()->checkCountIdType(1, "3_1");
  ASSERT_TRUE(profile->save());
  const std::string first = ScopedTempFolder::read(mFolder / "Book.dat");
  ASSERT_TRUE(profile->save());
  EXPECT_EQ(first, ScopedTempFolder::read(mFolder / "Book.dat"));

  mFolder.write("Copy.dat", first);
  std::unique_ptr<PlayerProfile> again = makeTitleProfile(mFolder / "Copy.dat");
  ASSERT_TRUE(again->load());
  ASSERT_TRUE(again->save());
  EXPECT_EQ(first, ScopedTempFolder::read(mFolder / "Copy.dat"));
}

// What a section holds after a load, for the loading table.
struct Loaded {
  int playerLevel;
  int latestSpread;
  int userRecord;
  unsigned tutorials;
  int branchCount;
};

Loaded loadedOf(PlayerProfile& profile) {
  return {profile.data_of<ArchiveLevel>()->mPlayerLevel, profile.data_of<ArchiveMess>()->GetLatestSpreadId(),
          profile.data_of<ArchiveMess>()->mWord[ArchiveMess::eWord_UserRecord],
          profile.data_of<ArchiveTutorial>()->mTutorialBits, profile.data_of<ArchiveReadingPath>()->mBranchCount};
}

TEST_F(TitleArchiverTest, LoadingKeepsDefaultsForWhatTheFileCannotGive) {
  TitleConfig config(kOneCollection);
  std::unique_ptr<PlayerProfile> known = makeTitleProfile(mFolder / "Book.dat");
  setKnownState(*known);
  known->data_of<ArchiveAchievement>()->checkCountIdType(1, "3_1");
  mEngine.userRecord = true;
  ASSERT_TRUE(known->save());
  const std::string image = ScopedTempFolder::read(mFolder / "Book.dat");
  const std::size_t section2 = 0x052C;  // one collection with one item lengthens section 1 by 24 bytes

  const Loaded defaults{-1, -1, -1, 0, 0};
  const Loaded everything{2, 3, 1, 0x21, 1};
  const struct {
    const char* name;
    std::function<void(std::string&)> change;  // null: no file
    bool loads;
    Loaded expected;
    const char* problem;  // "": the file is left where it is
  } cases[] = {
      {"no file", nullptr, false, defaults, ""},
      {"whole file", [](std::string&) {}, true, everything, ""},
      {"wrong magic", [](std::string& b) { b[0] = 'F'; }, false, defaults, "bad header"},
      {"older schema", [](std::string& b) { setWordAt(b, 4, 0x18250000); }, false, defaults, "another schema"},
      {"cut inside section 2",
       [&](std::string& b) { b.resize(section2 + 16); },
       true,
       {2, 3, -1, 0, 0},
       "cut short at byte 1340"},
      {"8-byte section 2", [&](std::string& b) { b.resize(section2 + 8); }, true, {2, -1, -1, 0, 0}, "cut short"},
      {"counter count past the data",
       [](std::string& b) { setWordAt(b, 0x04C8, 0x7FFFFFFF); },
       false,
       {2, -1, -1, 0, 0},
       "section 1 unreadable"},
      {"item length past the data",
       [](std::string& b) { setWordAt(b, 0x0520, 0x10000); },
       false,
       {2, -1, -1, 0, 0},
       "section 1"},
      {"item count past the data",
       [](std::string& b) { setWordAt(b, 0x051C, 0xFFFFFFFF); },
       false,
       {2, -1, -1, 0, 0},
       "section 1"},
      // The reading path is the last section, 270 words; its word 36 is the branch count.
      {"branch count out of range",
       [](std::string& b) { setWordAt(b, b.size() - (270 - 36) * 4, 0xFFFFFFFF); },
       true,
       {2, 3, 1, 0x21, 0},
       "its branch count is out of range"},
      {"8 MB appended", [](std::string& b) { b.append(8u << 20, '\xFF'); }, true, everything,
       "8388608 bytes after its end"},
      // A word past its range takes its default and the file is set aside.
      {"latest spread 2147483647",
       [&](std::string& b) { setWordAt(b, section2 + 12, 0x7FFFFFFF); },
       true,
       {2, -1, 1, 0x21, 1},
       "its latest spread is out of range"},
      {"reading level 7",
       [](std::string& b) { setWordAt(b, 8, 7); },
       true,
       {-1, 3, 1, 0x21, 1},
       "its player level is out of range"},
      {"more than 16 MiB", [](std::string& b) { b.append(17u << 20, '\0'); }, false, defaults,
       "bytes, more than the 16 MiB a save file may hold"},
  };
  for (const auto& c : cases) {
    const std::string path = mFolder / "Case.dat";
    std::remove(path.c_str());
    // An older set-aside file is replaced by the newer one.
    mFolder.write("Case.dat.bad", "older");
    std::string bytes = image;
    if (c.change) {
      c.change(bytes);
      mFolder.write("Case.dat", bytes);
    }
    std::unique_ptr<PlayerProfile> profile = makeTitleProfile(path);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.loads, LoadTitleArchive(*profile)) << c.name;
    const std::string errors = ::testing::internal::GetCapturedStderr();
    if (*c.problem) {
      EXPECT_EQ(ScopedTempFolder::read(path + ".bad"), bytes) << c.name << ": the old bytes are kept";
      EXPECT_NE(access(path.c_str(), F_OK), 0) << c.name << ": the name is free for the next save";
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.name << ": " << errors;
      EXPECT_NE(errors.find(path + ": "), std::string::npos) << errors;
      EXPECT_NE(errors.find(c.problem), std::string::npos) << c.name << ": " << errors;
    } else {
      EXPECT_EQ(ScopedTempFolder::read(path + ".bad"), "older") << c.name;
      EXPECT_EQ(errors, "") << c.name;
    }
    const Loaded got = loadedOf(*profile);
    EXPECT_EQ(c.expected.playerLevel, got.playerLevel) << c.name;
    EXPECT_EQ(c.expected.latestSpread, got.latestSpread) << c.name;
    EXPECT_EQ(c.expected.userRecord, got.userRecord) << c.name;
    EXPECT_EQ(c.expected.tutorials, got.tutorials) << c.name;
    EXPECT_EQ(c.expected.branchCount, got.branchCount) << c.name;
  }
}

// Every word of every fixed section, taken just outside the range its layout
// gives it, is told in one line naming it and the file is set aside; the
// word loads as its fallback. Words that take any value are left out.
TEST_F(TitleArchiverTest, EveryWordOutsideItsRangeIsToldAndSetAside) {
  TitleConfig config(kNoAchievements);
  std::unique_ptr<PlayerProfile> known = makeTitleProfile(mFolder / "Book.dat");
  setKnownState(*known);
  ASSERT_TRUE(known->save());
  const std::string image = ScopedTempFolder::read(mFolder / "Book.dat");
  // Sections 2 to 4 are the file's last words; section 1 before them varies.
  const std::size_t section2 =
      image.size() - 4 * (ArchiveMess::kFileWords + ArchiveTutorial::kFileWords + ArchiveReadingPath::kFileWords);
  const struct {
    const char* name;
    std::size_t offset;
    unsigned words;
    ArchiveFileWord (*fileWord)(unsigned);
  } sections[] = {
      {"ArchiveLevel", 8, ArchiveLevel::kFileWords, ArchiveLevel::FileWord},
      {"ArchiveMess", section2, ArchiveMess::kFileWords, ArchiveMess::FileWord},
      {"ArchiveTutorial", section2 + 4 * ArchiveMess::kFileWords, ArchiveTutorial::kFileWords,
       ArchiveTutorial::FileWord},
      {"ArchiveReadingPath", section2 + 4 * (ArchiveMess::kFileWords + ArchiveTutorial::kFileWords),
       ArchiveReadingPath::kFileWords, ArchiveReadingPath::FileWord},
  };
  for (const auto& section : sections) {
    for (unsigned i = 0; i < section.words; ++i) {
      const ArchiveFileWord word = section.fileWord(i);
      std::uint32_t outside;
      if (word.isBitSet && word.high != ArchiveFileWord::kAny)
        outside = ~static_cast<std::uint32_t>(word.high);
      else if (!word.isBitSet && word.low != ArchiveFileWord::kAny && word.high < INT32_MAX)
        outside = static_cast<std::uint32_t>(word.high + 1);
      else if (!word.isBitSet && word.low != ArchiveFileWord::kAny && word.low > INT32_MIN)
        outside = static_cast<std::uint32_t>(word.low - (word.noneToo && word.low == 0 ? 2 : 1));
      else
        continue;
      const std::string path = mFolder / "Case.dat";
      std::remove((path + ".bad").c_str());
      std::string bytes = image;
      setWordAt(bytes, section.offset + 4 * i, outside);
      mFolder.write("Case.dat", bytes);
      std::unique_ptr<PlayerProfile> profile = makeTitleProfile(path);
      ::testing::internal::CaptureStderr();
      EXPECT_TRUE(LoadTitleArchive(*profile)) << section.name << " " << word.name;
      const std::string errors = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(errors.find("its " + word.What() + " is out of range; set aside"), std::string::npos)
          << section.name << " " << word.name << ": " << errors;
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << section.name << " " << word.name;
      EXPECT_EQ(ScopedTempFolder::read(path + ".bad"), bytes) << section.name << " " << word.name;
    }
  }
}

// A save that is a link out of its folder (to another title's save) is not
// read: the link is set aside, its target left as it is. One inside is read.
TEST_F(TitleArchiverTest, ALinkOutOfTheSavesFolderIsSetAside) {
  TitleConfig config(kNoAchievements);
  const std::string other = saveKnownState("Book.dat");
  ASSERT_EQ(0, mkdir((mFolder / "title").c_str(), 0755));
  const std::string path = mFolder / "title/Book.dat";
  ASSERT_EQ(0, symlink("../Book.dat", path.c_str()));
  std::unique_ptr<PlayerProfile> profile = makeTitleProfile(path);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadTitleArchive(*profile));
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, std::count(errors.begin(), errors.end(), '\n')) << errors;
  EXPECT_NE(errors.find(path + ": a link out of its folder; set aside as " + path + ".bad"), std::string::npos)
      << errors;
  struct stat st;
  EXPECT_EQ(0, lstat((path + ".bad").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link itself is kept aside";
  EXPECT_EQ(other, ScopedTempFolder::read(mFolder / "Book.dat")) << "the other save is untouched";
  EXPECT_EQ(-1, loadedOf(*profile).playerLevel);

  ASSERT_EQ(0, symlink("Book.dat", (mFolder / "Inside.dat").c_str()));
  std::unique_ptr<PlayerProfile> inside = makeTitleProfile(mFolder / "Inside.dat");
  EXPECT_TRUE(LoadTitleArchive(*inside));
  EXPECT_EQ(2, loadedOf(*inside).playerLevel);
}

TEST_F(TitleArchiverTest, ShortSectionTwoKeepsItsOtherWords) {
  TitleConfig config(kNoAchievements);
  std::string bytes = saveKnownState("Book.dat");
  bytes.resize(0x0514 + 8);  // valid and mode only
  std::unique_ptr<PlayerProfile> profile = makeTitleProfile(mFolder / "Short.dat");
  mFolder.write("Short.dat", bytes);
  ASSERT_TRUE(profile->load());
  const ArchiveMess& mess = *profile->data_of<ArchiveMess>();
  EXPECT_EQ(1, mess.mWord[ArchiveMess::eWord_Valid]);
  EXPECT_EQ(1, mess.mWord[ArchiveMess::eWord_ReadMode]);
  EXPECT_EQ(-1, mess.GetLatestSpreadId());
  EXPECT_EQ(-1, mess.mWord[ArchiveMess::eWord_MiniGameEntrySpread]);
  EXPECT_EQ(-1, mess.mWord[ArchiveMess::eWord_MiniGameEntryPage]);
}

TEST_F(TitleArchiverTest, AnOlderSchemaIsReplacedByTheNextSave) {
  TitleConfig config(kNoAchievements);
  std::string bytes = saveKnownState("Book.dat");
  setWordAt(bytes, 4, 0x18250000);
  mFolder.write("Book.dat", bytes);
  std::unique_ptr<PlayerProfile> profile = makeTitleProfile(mFolder / "Book.dat");
  EXPECT_FALSE(profile->load());
  ASSERT_TRUE(profile->save());
  const std::string saved = ScopedTempFolder::read(mFolder / "Book.dat");
  EXPECT_EQ(0x18290018, wordAt(saved, 4));
  EXPECT_EQ(-1, wordAt(saved, 0x0008)) << "defaults, not the old file's levels";
}

TEST_F(TitleArchiverTest, AStoredGoalReplacesTheConfiguredOne) {
  TitleConfig config({{"Root.StartBook", "string", "Fox"},
                      {"Book.Fox.Achievements.10.type", "int", "1"},
                      {"Book.Fox.Achievements.10.goal", "int", "5"}});
  std::unique_ptr<PlayerProfile> profile = makeTitleProfile(mFolder / "Book.dat");
  profile->data_of<ArchiveAchievement>()->mCounters[10].goal = 3;
  profile->data_of<ArchiveAchievement>()->mCounters[12].goal = 7;
  ASSERT_TRUE(profile->save());
  std::unique_ptr<PlayerProfile> loaded = makeTitleProfile(mFolder / "Book.dat");
  EXPECT_EQ(5u, loaded->data_of<ArchiveAchievement>()->mCounters[10].goal);
  ASSERT_TRUE(loaded->load());
  EXPECT_EQ(3u, loaded->data_of<ArchiveAchievement>()->mCounters[10].goal);
  EXPECT_EQ(7u, loaded->data_of<ArchiveAchievement>()->mCounters[12].goal) << "ids the configuration lacks stay";
}

TEST(TitleArchivePath, TheFileLiesInTheLocalDataFolder) {
  EXPECT_EQ("/dev/Players/7/LocalData/Fox/Book.dat", BuildTitleArchivePath("/dev/Players/7/LocalData/Fox/"));
  EXPECT_EQ("/dev/Players/7/LocalData/Fox/Book.dat", BuildTitleArchivePath("/dev/Players/7/LocalData/Fox"));
}

TEST(TitleArchiver, HoldsTheFiveSectionsUnderTheTitleHeader) {
  TitleConfig config(kNoAchievements);
  PlayerProfile* archive = GetTitleArchiver();
  ASSERT_NE(nullptr, archive);
  EXPECT_EQ(archive, GetTitleArchiver());
  EXPECT_EQ(kTitleArchiveMagic, archive->mMagic);
  EXPECT_EQ(kTitleArchiveSchema, archive->mSchema);
  const std::string& path = archive->getPath();
  ASSERT_GE(path.size(), 9u);
  EXPECT_EQ("/Book.dat", path.substr(path.size() - 9));
  ASSERT_EQ(5u, archive->getRecords().size());
  EXPECT_NE(nullptr, dynamic_cast<ArchiveLevel*>(archive->getRecords()[0]));
  EXPECT_NE(nullptr, dynamic_cast<ArchiveAchievement*>(archive->getRecords()[1]));
  EXPECT_NE(nullptr, dynamic_cast<ArchiveMess*>(archive->getRecords()[2]));
  EXPECT_NE(nullptr, dynamic_cast<ArchiveTutorial*>(archive->getRecords()[3]));
  EXPECT_NE(nullptr, dynamic_cast<ArchiveReadingPath*>(archive->getRecords()[4]));
  EXPECT_EQ(archive->getRecords()[2], archive->data_of<ArchiveMess>());
}

int gSaves = 0;
void CountSave() { ++gSaves; }

// A kept best is in its word and written through the saver at once; a word
// the section lacks keeps nothing and writes nothing.
TEST(TitleArchiver, AKeptBestIsWrittenAtOnce) {
  TitleConfig config(kNoAchievements);
  ArchiveMess& mess = *GetTitleArchiver()->data_of<ArchiveMess>();
  const ArchiveMess before = mess;
  SetTitleArchiveSaver(&CountSave);
  gSaves = 0;
  KeepTitleBest(ArchiveMess::eWord_MiniGameRecord2, 12);
  EXPECT_EQ(mess.mWord[ArchiveMess::eWord_MiniGameRecord2], 12);
  EXPECT_EQ(gSaves, 1);
  for (int word : {-1, 1, static_cast<int>(ArchiveMess::eWord_End)}) KeepTitleBest(word, 5);
  EXPECT_EQ(gSaves, 1);
  SetTitleArchiveSaver(nullptr);
  KeepTitleBest(ArchiveMess::eWord_TrainBestTime, 4);
  EXPECT_EQ(mess.mWord[ArchiveMess::eWord_TrainBestTime], 4) << "kept without a book open, written later";
  EXPECT_EQ(gSaves, 1);
  mess = before;
}

TEST(ArchiveTutorial, BitsZeroToElevenOnly) {
  ArchiveTutorial tutorial;
  tutorial.SetTutorialChecked(eTutorial_Unused6);
  tutorial.SetTutorialChecked(eTutorial_Unused11);
  tutorial.SetTutorialChecked(static_cast<ETutorialType>(12));
  tutorial.SetTutorialChecked(static_cast<ETutorialType>(-1));
  EXPECT_EQ(0x840u, tutorial.mTutorialBits);
  EXPECT_EQ(1, tutorial.IsTutorialChecked(eTutorial_Unused11));
  EXPECT_EQ(0, tutorial.IsTutorialChecked(static_cast<ETutorialType>(12)));
  EXPECT_EQ(0, tutorial.IsTutorialChecked(static_cast<ETutorialType>(40)));
  tutorial.SetTutorialUnChecked(eTutorial_Unused6);
  EXPECT_EQ(0x800u, tutorial.mTutorialBits);
}

}  // namespace

namespace {

TEST(TitleArchiverDemo, TheDemoTitleDeclaresLevellingAndAchievements) {
  gConfigFile.release();
  ASSERT_TRUE(gConfigFile.load(DEMO_TITLE "/Data/config.xml"));
  std::unique_ptr<PlayerProfile> profile = makeTitleProfile("/nonexistent/Book.dat");
  const ArchiveLevel& level = *profile->data_of<ArchiveLevel>();
  EXPECT_EQ(1u, level.mActivityCount);
  EXPECT_EQ(1, level.mVisitEveryActivity);
  ArchiveAchievement& achievements = *profile->data_of<ArchiveAchievement>();
  EXPECT_EQ(3u, achievements.mCountIds[1].goal) << "pages seen";
  EXPECT_EQ(3u, achievements.mCounters[10].goal) << "right answers";
  gConfigFile.release();
}

}  // namespace
