// The level section: activity checks, resets, bounds and its file words.
#include "UserArchive/ArchiveLevel.h"

#include <gtest/gtest.h>

#include "Base/Trace.h"
#include "TitleConfig.h"

namespace {

// Holds the level section to its rules for configured activity counts, resets, table limits and
// file words. The section reads its activity count while it is constructed, so each test builds
// its TitleConfig first and the ArchiveLevel after it. Checks, counted questions and progress ids
// then go in through the setters, and the tests look at the public fields as well as the getters.
// The last test sends a filled section through a SaveWriter and a LoadReader into a second one.
// The fixture sets the trace level to 0 for each test and puts the earlier level back.
class ArchiveLevelTest : public ::testing::Test {
 protected:
  void SetUp() override { setTraceLevel(0); }
  void TearDown() override { setTraceLevel(mTraceLevel); }
  // Initialised when the fixture is constructed, before SetUp runs, so it holds the level from
  // before the change to 0.
  unsigned mTraceLevel = getTraceLevel();
};

TEST_F(ArchiveLevelTest, AllActivitiesCheckedCountsFromOne) {
  const struct {
    const char* name;
    std::vector<TitleConfig::Row> config;
    std::vector<unsigned> checked;
    int expected;
  } cases[] = {
      {"nothing checked",
       {{"AutoLeveling.NumActivity", "unsigned int", "3"}, {"AutoLeveling.bAccessEachActivity", "bool", "true"}},
       {},
       0},
      {"bit 0 is no activity",
       {{"AutoLeveling.NumActivity", "unsigned int", "3"}, {"AutoLeveling.bAccessEachActivity", "bool", "true"}},
       {0, 1, 2},
       0},
      {"1 to 3",
       {{"AutoLeveling.NumActivity", "unsigned int", "3"}, {"AutoLeveling.bAccessEachActivity", "bool", "true"}},
       {1, 2, 3},
       1},
      {"flag missing", {{"AutoLeveling.NumActivity", "unsigned int", "3"}}, {}, 1},
      {"no activities", {{"AutoLeveling.bAccessEachActivity", "bool", "true"}}, {}, 1},
  };
  for (const auto& c : cases) {
    TitleConfig config(c.config);
    ArchiveLevel level;
    // In the row that checks 0, 1 and 2 of three activities, activity 3 is still open, so the
    // answer is 0. With the count or the flag missing there is nothing to wait for, and the answer
    // is 1 without a check.
    for (unsigned n : c.checked) level.SetActivityChecked(n);
    EXPECT_EQ(c.expected, level.IsAllActivityChecked()) << c.name;
  }
}

TEST_F(ArchiveLevelTest, AnActivityCountAbove255CountsAs255) {
  TitleConfig config(
      {{"AutoLeveling.NumActivity", "unsigned int", "4000"}, {"AutoLeveling.bAccessEachActivity", "bool", "true"}});
  ArchiveLevel level;
  EXPECT_EQ(255u, level.mActivityCount);
  // Stops at 254, so that just one activity is open and the check of 255 alone turns the answer
  // from 0 to 1.
  for (unsigned n = 1; n < 255; ++n) level.SetActivityChecked(n);
  EXPECT_EQ(0, level.IsAllActivityChecked());
  level.SetActivityChecked(255);
  EXPECT_EQ(1, level.IsAllActivityChecked());
}

TEST_F(ArchiveLevelTest, ResetAllKeepsTheCountsAndRestoresTheCurrentPath) {
  TitleConfig config({{"AutoLeveling.NumActivity", "unsigned int", "2"}});
  gConfigFile.setCurrentPath("Root");
  ArchiveLevel level;
  EXPECT_EQ("Root", gConfigFile.getCurrentPath());
  EXPECT_EQ(-1, level.mPlayerLevel);
  EXPECT_EQ(255, level.mUserGrade);
  level.mPlayerLevel = level.mManualLevel = level.mOriginalLevel = 2;
  level.mUserGrade = 3;
  level.mAnswerCount = 4;
  level.mRightCount = 3;
  level.mWrongCount = 1;
  level.SetQuestionCounted(7);
  level.SetActivityChecked(1);
  level.SetActivityProgressId(9, 44);
  level.MarkLevelingOccured(1);
  // The levels, the grade and the marks go back to their defaults, while the answer counts 4, 3
  // and 1 and the configured count of 2 stay.
  level.ResetAll();
  EXPECT_EQ(-1, level.mPlayerLevel);
  EXPECT_EQ(-1, level.mManualLevel);
  EXPECT_EQ(-1, level.mOriginalLevel);
  EXPECT_EQ(255, level.mUserGrade);
  EXPECT_EQ(4, level.mAnswerCount);
  EXPECT_EQ(3, level.mRightCount);
  EXPECT_EQ(1, level.mWrongCount);
  EXPECT_FALSE(level.IsQuestionCounted(7));
  EXPECT_EQ(0, level.GetActivityProgressId(9));
  EXPECT_EQ(0, level.IsLevelingOccured());
  EXPECT_EQ(2u, level.mActivityCount);
}

TEST_F(ArchiveLevelTest, NumbersOutsideTheTablesAreIgnored) {
  TitleConfig config({});
  ArchiveLevel level;
  EXPECT_TRUE(level.SetQuestionCounted(1023));
  EXPECT_TRUE(level.SetQuestionCounted(1023)) << "a question counted twice is one bit";
  EXPECT_FALSE(level.SetQuestionCounted(1024));
  EXPECT_FALSE(level.SetQuestionCounted(-1));
  EXPECT_TRUE(level.IsQuestionCounted(1023));
  EXPECT_FALSE(level.IsQuestionCounted(1024));
  // 1023 is 31 * 32 + 31, the top bit of word 31.
  EXPECT_EQ(0x80000000u, level.mCountedQuestions.mWord[31]);
  level.SetActivityChecked(256);
  level.SetActivityProgressId(256, 5);
  level.SetActivityProgressId(-1, 5);
  level.SetActivityProgressId(255, 6);
  EXPECT_EQ(6, level.GetActivityProgressId(255));
  EXPECT_EQ(0, level.GetActivityProgressId(256));
  EXPECT_EQ(0, level.GetActivityProgressId(-1));
  // Looks at all the words, so that a 256 wrapped round to bit 0 would show too.
  for (std::uint32_t word : level.mVisitedActivities.mWord) EXPECT_EQ(0u, word);
}

TEST_F(ArchiveLevelTest, TheLevelTypeComesFromTheConfigurationNotTheFile) {
  TitleConfig config({{"Book.Fox.levelType", "string", "1"}});
  ArchiveLevel saved;
  saved.ReadLevelType("Fox");
  EXPECT_EQ(1, saved.mLevelType);
  saved.mPlayerLevel = 2;
  saved.mManualLevel = 2;
  saved.mOriginalLevel = 1;
  saved.mUserGrade = 3;
  saved.mActivityProgress[255] = 12;
  saved.MarkLevelingOccured(1);
  BinaryAccess::SaveWriter writer;
  saved.serialize(writer);
  ASSERT_EQ(ArchiveLevel::kFileWords * 4, writer.GetPosition());

  ArchiveLevel loaded;
  BinaryAccess::LoadReader reader(
      std::vector<unsigned char>(writer.GetBuffer().begin(), writer.GetBuffer().begin() + writer.GetPosition()));
  EXPECT_TRUE(loaded.deserialize(reader));
  EXPECT_EQ(2, loaded.mPlayerLevel);
  EXPECT_EQ(2, loaded.mManualLevel);
  EXPECT_EQ(1, loaded.mOriginalLevel);
  EXPECT_EQ(3, loaded.mUserGrade);
  EXPECT_EQ(12, loaded.GetActivityProgressId(255));
  EXPECT_EQ(1, loaded.IsLevelingOccured());
  // The saved section had type 1, yet the loaded one keeps 0 until ReadLevelType finds a key for
  // its book.
  EXPECT_EQ(0, loaded.mLevelType);
  loaded.ReadLevelType("Owl");
  EXPECT_EQ(0, loaded.mLevelType) << "another book's key is not this book's";
}

}  // namespace
