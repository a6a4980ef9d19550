// The achievement section: its three kinds of progress, the page mapping and
// what a stored section gives back.
#include "UserArchive/ArchiveAchievement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "Base/Trace.h"
#include "TitleConfig.h"

namespace {

// Type 1 declares a counter, 2 a collection of distinct items and 3 a run of hits in a row. A page
// mapping reads target(sources), where the sources are single pages or ranges written "a to b",
// separated by commas. Its rows cover a good range, a reversed one, one that is too long and a
// page that already has a target.
const std::vector<TitleConfig::Row> kBook = {
    {"Root.StartBook", "string", "Fox"},
    {"Book.Fox.Achievements.1.type", "int", "2"},
    {"Book.Fox.Achievements.1.goal", "int", "3"},
    {"Book.Fox.Achievements.1.bEnablePageMapping", "int", "1"},
    {"Book.Fox.Achievements.1.PageMapping0", "string", "3_1(3_2,3_5 to 3_8)"},
    {"Book.Fox.Achievements.1.PageMapping1", "string", "4_1(4_8 to 4_5)"},
    {"Book.Fox.Achievements.1.PageMapping2", "string", "5_1(5_1 to 5_40)"},
    {"Book.Fox.Achievements.1.PageMapping3", "string", "6_1(3_2)"},
    {"Book.Fox.Achievements.2.type", "int", "2"},
    {"Book.Fox.Achievements.2.goal", "int", "2"},
    {"Book.Fox.Achievements.2.excludeCount", "int", "2"},
    {"Book.Fox.Achievements.2.exclude1", "string", "cover"},
    {"Book.Fox.Achievements.2.exclude2", "string", "2_9"},
    {"Book.Fox.Achievements.10.type", "int", "1"},
    {"Book.Fox.Achievements.10.goal", "int", "3"},
    {"Book.Fox.Achievements.11.type", "int", "3"},
    {"Book.Fox.Achievements.11.goal", "int", "3"},
    {"Book.Fox.Achievements.12.type", "int", "4"},
    {"Book.Fox.Achievements.12.goal", "int", "3"},
    {"Book.Fox.Achievements.13.type", "int", "1"},
};

class ArchiveAchievementTest : public ::testing::Test {
 protected:
  void SetUp() override { setTraceLevel(0); }
  void TearDown() override { setTraceLevel(mTraceLevel); }

  // Reports each hit (1) or miss (0) to achievement 11 and collects the answers. The run lives in
  // mSection, so a second call goes on where the first stopped.
  std::vector<int> run(const std::vector<int>& reports) {
    std::vector<int> results;
    for (int hit : reports) results.push_back(mSection.checkCountInRowType(11, hit));
    return results;
  }

  // Members are initialized before SetUp runs, so this holds the level from before the fixture
  // silenced it.
  unsigned mTraceLevel = getTraceLevel();
  TitleConfig mConfig{kBook};
  // Has to stay below mConfig: members are built in the order of declaration, and the section
  // reads its tables from the configuration while being constructed.
  ArchiveAchievement mSection;
};

TEST_F(ArchiveAchievementTest, TheConfigurationDeclaresTheTables) {
  ASSERT_TRUE(mConfig.loaded());
  EXPECT_EQ(1u, mSection.mCountIds.count(1));
  EXPECT_EQ(1u, mSection.mCountIds.count(2));
  EXPECT_EQ(3u, mSection.mCounters[10].goal);
  EXPECT_EQ(1u, mSection.mCountInRows.count(11));
  // Asks with count() because indexing a map with [] would create the very entry that should be
  // missing.
  EXPECT_EQ(0u, mSection.mCounters.count(12) + mSection.mCountIds.count(12) + mSection.mCountInRows.count(12))
      << "type 4 declares nothing";
  EXPECT_EQ(0u, mSection.mCounters.count(13)) << "no goal declares nothing";
  // These four have no rows in the configuration; the section adds them itself with a goal of 1.
  for (int id : {17, 18, 19, 20}) EXPECT_EQ(1u, mSection.mCounters[id].goal) << id;
  EXPECT_EQ((std::set<std::string>{"cover", "2_9"}), mSection.mExclusions[2]);
}

TEST_F(ArchiveAchievementTest, EachKindCompletesOnceAtItsGoal) {
  std::vector<int> counter;
  for (int i = 0; i < 4; ++i) counter.push_back(mSection.checkCounterType(10));
  // With goal 3 only the third call answers 1. The answer marks the moment of completion, so the
  // fourth is 0 again, while getAchievementState goes on saying 1.
  EXPECT_EQ((std::vector<int>{0, 0, 1, 0}), counter);
  EXPECT_EQ(1, mSection.getAchievementState(10));

  // The run goes 1, 2, back to 0 on the miss, then 1, 2, 3, and reaches its goal on the sixth
  // report.
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 1}), run({1, 1, 0, 1, 1, 1})) << "hit hit miss hit hit hit";
  EXPECT_EQ((std::vector<int>{0}), run({1})) << "complete stays complete";

  EXPECT_EQ(0, mSection.checkCountIdType(2, "3_1"));
  EXPECT_EQ(0, mSection.checkCountIdType(2, "3_1")) << "a repeated item counts once";
  EXPECT_EQ(1, mSection.checkCountIdType(2, "3_2"));
  EXPECT_EQ((std::vector<std::string>{"3_1", "3_2"}), mSection.mCountIds[2].items);

  // Each check looks only in the table of its own kind, so an id declared as another kind is
  // answered with 0 and not converted.
  EXPECT_EQ(0, mSection.checkCounterType(11)) << "a run is not a counter";
  EXPECT_EQ(0, mSection.checkCountInRowType(10, 1));
  EXPECT_EQ(0, mSection.checkCountIdType(10, "x"));
  EXPECT_EQ(0, mSection.checkCounterType(5)) << "nothing declared";
  EXPECT_EQ(0, mSection.getAchievementState(5));
}

TEST_F(ArchiveAchievementTest, ItemsCountInLowerCaseAndExclusionsNever) {
  EXPECT_EQ(0, mSection.checkCountIdType(2, "cover"));
  EXPECT_EQ(0, mSection.checkCountIdType(2, "2_9"));
  // Excluded items are dropped before they are stored, so they bring the goal of 2 no closer.
  EXPECT_TRUE(mSection.mCountIds[2].items.empty());
  EXPECT_EQ(0, mSection.checkCountIdType(2, "A"));
  EXPECT_EQ(0, mSection.checkCountIdType(2, "a")) << "\"A\" and \"a\" are one item";
  EXPECT_EQ((std::vector<std::string>{"a"}), mSection.mCountIds[2].items);
  EXPECT_EQ(0, mSection.checkCountIdType(2, std::string(64, 'x'))) << "over 63 characters is refused";
  EXPECT_EQ(1u, mSection.mCountIds[2].items.size());
  // 63 characters are still allowed. Together with "a" this is the second item, which meets the
  // goal and so shows that the longer id before it was not counted.
  EXPECT_EQ(1, mSection.checkCountIdType(2, std::string(63, 'x')));
}

TEST_F(ArchiveAchievementTest, PageMappingCountsRangesAsTheirTarget) {
  ASSERT_EQ(1, mSection.mPageMappingEnabled);
  // 3_2 is named singly and 3_5 to 3_8 comes from the range with both ends included. The last
  // mapping row also claims 3_2, for 6_1, but the first one holds.
  const std::map<std::string, std::string> expected = {
      {"3_2", "3_1"}, {"3_5", "3_1"}, {"3_6", "3_1"}, {"3_7", "3_1"}, {"3_8", "3_1"}};
  EXPECT_EQ(expected, mSection.mPageMapping)
      << "\"4_8 to 4_5\" and a 40-page range add nothing; 3_2 keeps its first target";
  EXPECT_EQ(0, mSection.checkCountIdType(1, "3_6"));
  // 3_6 was stored as 3_1, so this call is a repeat. With 4_6, which has no mapping and keeps its
  // own name, there are two items of the three needed, and no call completes.
  EXPECT_EQ(0, mSection.checkCountIdType(1, "3_1")) << "3_6 counts as 3_1";
  EXPECT_EQ(0, mSection.checkCountIdType(1, "4_6"));
  EXPECT_EQ((std::vector<std::string>{"3_1", "4_6"}), mSection.mCountIds[1].items);
  EXPECT_EQ(0, mSection.checkCountIdType(2, "3_6"));
  EXPECT_EQ("3_6", mSection.mCountIds[2].items.back()) << "the mapping is achievement 1's";
}

TEST_F(ArchiveAchievementTest, ResetKeepsCompletionAndClearAllClearsTheIdsPresent) {
  for (int i = 0; i < 3; ++i) mSection.checkCounterType(10);
  mSection.checkCountIdType(2, "a");
  mSection.checkCountInRowType(11, 1);
  // A reset empties the progress only. The counter was completed above, so its count returns to 0
  // while its state stays 1.
  mSection.resetAchievementCount(10);
  mSection.resetAchievementCount(2);
  mSection.resetAchievementCount(11);
  EXPECT_EQ(0u, mSection.mCounters[10].count);
  EXPECT_EQ(1, mSection.getAchievementState(10));
  EXPECT_TRUE(mSection.mCountIds[2].items.empty());
  EXPECT_EQ(0u, mSection.mCountInRows[11].run);

  for (int i = 0; i < 3; ++i) mSection.checkCounterType(10);
  mSection.checkCounterType(17);
  // Taken before clearAll to show that clearing walks the entries present. Indexing the map by
  // position would add new ones, such as id 0, which would then be saved as well.
  const std::size_t counters = mSection.mCounters.size();
  mSection.clearAll();
  EXPECT_EQ(counters, mSection.mCounters.size()) << "no entries made for indexes";
  EXPECT_EQ(0u, mSection.mCounters.count(0));
  EXPECT_EQ(0, mSection.getAchievementState(10));
  EXPECT_EQ(0, mSection.getAchievementState(17));
  EXPECT_EQ(0u, mSection.mCounters[10].count);
}

TEST(ArchiveAchievementEmpty, LevelChangeCountersAloneMakeSeventySixBytes) {
  TitleConfig config({{"Root.StartBook", "string", "Fox"}});
  ArchiveAchievement section;
  BinaryAccess::SaveWriter writer;
  section.serialize(writer);
  // Three table counts of 4 bytes make 12, and four counters of 16 bytes make 64, together 76.
  EXPECT_EQ(76u, writer.GetPosition());
  EXPECT_EQ(4u, section.mCounters.size());
  EXPECT_TRUE(section.mCountIds.empty());
  EXPECT_EQ(0, section.mPageMappingEnabled);
}

TEST_F(ArchiveAchievementTest, AStoredSectionRestoresItsRecords) {
  mSection.checkCountIdType(2, "b");
  mSection.checkCountInRowType(11, 1);
  mSection.checkCounterType(10);
  BinaryAccess::SaveWriter writer;
  mSection.serialize(writer);
  // Only the first GetPosition() bytes are the written section, so the copy is limited to them and
  // not to the size of the buffer.
  std::string bytes(reinterpret_cast<const char*>(writer.GetBuffer().data()), writer.GetPosition());

  // A new section has the configured tables but no progress, so the values checked below can only
  // come from the stored bytes.
  ArchiveAchievement loaded;
  BinaryAccess::LoadReader reader(std::vector<unsigned char>(bytes.begin(), bytes.end()));
  EXPECT_TRUE(loaded.deserialize(reader));
  EXPECT_EQ(1u, loaded.mCounters[10].count);
  EXPECT_EQ(1u, loaded.mCountInRows[11].run);
  EXPECT_EQ((std::vector<std::string>{"b"}), loaded.mCountIds[2].items);
  // Nothing may be left over, or whatever is read next from the same data would start at the wrong
  // place.
  EXPECT_EQ(0u, reader.Remaining());
}

// Section bytes built word by word: C = 0, one collection (id 2, goal 5)
// with the given ids, R = 0.
std::string collectionSection(const std::vector<std::string>& items) {
  BinaryAccess::SaveWriter writer;
  writer.Write(0u);
  writer.Write(1u);
  writer.Write(2);
  writer.Write(0);
  writer.Write(5u);
  // The number of items goes before the items because the reader needs it to know where the list
  // ends. It counts what is stored, including entries that loading will drop.
  writer.Write(static_cast<std::uint32_t>(items.size()));
  for (const std::string& item : items) writer.Write(item);
  writer.Write(0u);
  return std::string(reinterpret_cast<const char*>(writer.GetBuffer().data()), writer.GetPosition());
}

TEST_F(ArchiveAchievementTest, StoredItemListsKeepTheirRules) {
  // Of the five stored ids the second "x" is a repeat and the 64 z's are one character too long,
  // which leaves three in their stored order.
  const std::string bytes = collectionSection({"x", "y", "x", std::string(64, 'z'), "w"});
  BinaryAccess::LoadReader reader(std::vector<unsigned char>(bytes.begin(), bytes.end()));
  EXPECT_TRUE(mSection.deserialize(reader));
  EXPECT_EQ((std::vector<std::string>{"x", "y", "w"}), mSection.mCountIds[2].items)
      << "duplicates and over-long ids dropped";
  // The configuration gives achievement 2 a goal of 2, so 5 shows that the stored goal takes its
  // place.
  EXPECT_EQ(5u, mSection.mCountIds[2].goal);

  // Every cut of the section either reads whole tables or is refused; none
  // reads past the data.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    ArchiveAchievement cut;
    BinaryAccess::LoadReader part(std::vector<unsigned char>(bytes.begin(), bytes.begin() + size));
    const bool read = cut.deserialize(part);
    // Below 8 bytes the number of collections is not complete, so no collection is expected and
    // the read succeeds. From 8 bytes on one collection is announced and has to be there in full,
    // so cuts inside it are refused. The last 4 bytes are the number of runs; a cut there loses
    // only that number, which is accepted as no runs.
    EXPECT_EQ(size < 8 || size >= bytes.size() - 4, read) << size;
  }
}

}  // namespace
