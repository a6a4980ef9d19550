/*
 * Checks the calls that keep a player's records: visited pages, question ids, levels, game bests
 * and achievements. They work on the sections of the archive from GetTitleArchiver, which is
 * shared by all tests, so the fixture deletes the sections before and after each test and they are
 * made again on first use. Achievement goals and titles come from the rows in kBook. A reached
 * goal shows up in two places, the reward pages in gPages and the badges in mLog, while the save
 * tests look for the archive file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../UserArchive/TitleConfig.h"
#include "EngineApiTestKit.h"
#include "EngineTestSupport.h"
#include "IStage/Core/IStageApiAchievement.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiProgress.h"
#include "IStage/ISCore_Log.h"
#include "UserArchive/ArchiveAchievement.h"
#include "UserArchive/ArchiveMess.h"
#include "UserArchive/ArchiveReadingPath.h"
#include "UserArchive/TitleArchiver.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

using Badge = enginetest::RecordingLog::Badge;

// The reward pages queued, in order.
struct RewardPage {
  // Held as strings of their own, so they can be compared after the call that passed the reward
  // has returned.
  std::string visual, title, message;
  int kind;
  _XUIOBJ* owner;
  bool operator==(RewardPage const& o) const {
    return visual == o.visual && title == o.title && message == o.message && kind == o.kind && owner == o.owner;
  }
};
std::vector<RewardPage> gPages;

// The number in each key is the achievement id. In the tests type 1 counts calls, type 2 different
// ids and type 3 hits in a row. Achievement 12 has no title, so no page can be shown for it. The
// goal of 5 for 14 to 16 lies above what the mini game test reaches, so only their counters move.
// Id 9 has no rows and serves as the unconfigured case.
const std::vector<TitleConfig::Row> kBook = {
    {"Root.StartBook", "string", "Fox"},
    {"Book.Fox.Achievements.1.type", "int", "2"},
    {"Book.Fox.Achievements.1.goal", "int", "2"},
    {"Book.Fox.Achievements.1.title", "string", "Reader"},
    {"Book.Fox.Achievements.1.discription", "string", "Two pages"},
    {"Book.Fox.Achievements.10.type", "int", "1"},
    {"Book.Fox.Achievements.10.goal", "int", "2"},
    {"Book.Fox.Achievements.10.title", "string", "Right"},
    {"Book.Fox.Achievements.10.discription", "string", "Two right answers"},
    {"Book.Fox.Achievements.11.type", "int", "3"},
    {"Book.Fox.Achievements.11.goal", "int", "1"},
    {"Book.Fox.Achievements.11.title", "string", "Row"},
    {"Book.Fox.Achievements.11.discription", "string", "In a row"},
    {"Book.Fox.Achievements.12.type", "int", "1"},
    {"Book.Fox.Achievements.12.goal", "int", "1"},
    {"Book.Fox.Achievements.12.discription", "string", "No title"},
    {"Book.Fox.Achievements.14.type", "int", "1"},
    {"Book.Fox.Achievements.14.goal", "int", "5"},
    {"Book.Fox.Achievements.15.type", "int", "1"},
    {"Book.Fox.Achievements.15.goal", "int", "5"},
    {"Book.Fox.Achievements.16.type", "int", "1"},
    {"Book.Fox.Achievements.16.goal", "int", "5"},
};

// The title save file of player `player` in a device folder of the test,
// with fresh sections; a logger and a reward queue that record.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mConfig.loaded());
    ForgetSections();
    // Points into the fixture itself, so TearDown has to clear it before the fixture is destroyed.
    IStage::g_pBookLogging = &mLog;
    gPages.clear();
    IStage::GApiElementOps.rewardPage.ShowRewardPage = [](char const* visual, _XUIOBJ* owner, int,
                                                          IStage::ISMBReward const* r) {
      gPages.push_back({visual, r->szTitle, r->szMessage, r->nKind, owner});
      return 0;
    };
  }
  void TearDown() override {
    IStage::g_pBookLogging = nullptr;
    IStage::GApiElementOps = IStage::ISApiElementOps();
    ForgetSections();
  }
  // Every section made again on its next use, as for a new player.
  static void ForgetSections() {
    // The map holds plain pointers, so each section is deleted before the entries are cleared.
    // References obtained earlier through data_of are dead after this.
    for (auto& entry : GetTitleArchiver()->getRecords()) delete entry.second;
    GetTitleArchiver()->getRecords().clear();
  }
  static ArchiveAchievement& Achievements() { return *GetTitleArchiver()->data_of<ArchiveAchievement>(); }

  // Members are built in the order they are declared, so the configuration is in place before the
  // engine is made.
  TitleConfig mConfig{kBook};
  BareEngine mEngine{1, "Fox"};
  enginetest::RecordingLog mLog;
};

TEST_F(RecordsTest, VisitsOfSpreadsAndPages) {
  // Announces three pages, 0 to 2. They are then visited as 1, 2, 0, so the order plays no part in
  // completing the spread.
  ISCore_SetPageNumOnSpread(4, 3);
  ISCore_SetPageVisited(4, 1);
  ISCore_SetPageVisited(4, 2);
  EXPECT_EQ(ISCore_IsPageVisited(4, 1), 1);
  ISCore_SetPageVisited(4, 0);
  EXPECT_EQ(ISCore_IsSpreadVisited(4), 1) << "all three pages";

  ISCore_ClearSpreadVisitData(4);
  EXPECT_EQ(ISCore_IsPageVisited(4, 1), 0);
  EXPECT_EQ(ISCore_IsSpreadVisited(4), 0);
  EXPECT_EQ(GetTitleArchiver()->data_of<ArchiveReadingPath>()->mPageState[4].pageCount, 3) << "the count stays";
}

TEST_F(RecordsTest, CallsOutsideTheRangesTouchNothing) {
  // Spread 0 gets real data first, so that a bad index landing on it would change something that
  // can be seen.
  ISCore_SetPageNumOnSpread(0, 2);
  ISCore_SetPageVisited(0, 0);
  // A copy, not a reference: it must keep the old values while the calls below run.
  const ArchiveReadingPath before = *GetTitleArchiver()->data_of<ArchiveReadingPath>();
  for (int spread : {-1, 64, 1000}) {
    ISCore_SetPageNumOnSpread(spread, 5);
    ISCore_SetPageVisited(spread, 0);
    ISCore_ClearSpreadVisitData(spread);
    EXPECT_EQ(ISCore_IsSpreadVisited(spread), 0) << spread;
  }
  for (int page : {-1, 32}) {
    ISCore_SetPageVisited(0, page);
    EXPECT_EQ(ISCore_IsPageVisited(0, page), 0) << page;
  }
  const ArchiveReadingPath& after = *GetTitleArchiver()->data_of<ArchiveReadingPath>();
  EXPECT_EQ(after.mVisitedSpreads.mWord[0], before.mVisitedSpreads.mWord[0]);
  // Goes through all paged spreads, since a stray write could have landed in any of them.
  for (int s = 0; s < ArchiveReadingPath::kPagedSpreads; ++s) {
    EXPECT_EQ(after.mPageState[s].pageCount, before.mPageState[s].pageCount) << s;
    EXPECT_EQ(after.mPageState[s].visited.mWord[0], before.mPageState[s].visited.mWord[0]) << s;
  }

  ISActivity_SetQuestionID(7, 5);
  ISActivity_SetQuestionID(256, 9);
  ISActivity_SetQuestionID(-1, 9);
  EXPECT_EQ(ISActivity_GetQuestionID(7), 5);
  // The write of 9 to this id was dropped, so reading it gives 0; the 5 under id 7 is untouched as
  // well.
  EXPECT_EQ(ISActivity_GetQuestionID(256), 0);
}

TEST_F(RecordsTest, AMissingReadingPathIsCreatedEmpty) {
  // The reading path is stored under key 4. Merely asking about a spread is enough to create it.
  EXPECT_EQ(GetTitleArchiver()->getRecords().count(4), 0u);
  EXPECT_EQ(ISCore_IsSpreadVisited(2), 0);
  EXPECT_EQ(GetTitleArchiver()->getRecords().count(4), 1u);
  // The test assumes no particular clue, only that the index decided is the one read back.
  const int clue = ISCore_DecideClueIndex();
  EXPECT_EQ(ISCore_GetClueIndex(), clue);
}

TEST_F(RecordsTest, FinishedMiniGamesCountTheirAchievements) {
  // The first three games count for achievements 14, 15 and 16; "MiniGame2" comes twice, so 15
  // ends at 2. The other two names count nowhere. The result is 0 in every case and does not tell
  // whether anything was counted.
  for (char const* game : {"MiniGame1", "MiniGame2", "MiniGame2", "MiniGame3", "MiniGame4", ""}) {
    mEngine.context().m_sMiniGameName = game;
    EXPECT_EQ(ISCore_CheckMiniGameAchievement(), 0);
  }
  EXPECT_EQ(Achievements().mCounters[14].count, 1u);
  EXPECT_EQ(Achievements().mCounters[15].count, 2u);
  EXPECT_EQ(Achievements().mCounters[16].count, 1u);
}

TEST_F(RecordsTest, TheActivityReplayButtonNeedsTheActivityMenu) { EXPECT_EQ(ISCore_EnableActivityReplay(1), 0); }

TEST_F(RecordsTest, TheAmbientIdleRange) {
  // With both limits at 0 the call returns 0 but still fills in 2000 and 5000. One limit above 0
  // is enough to use the pair as it stands: {0, 200} returns 1 with a minimum of 0.
  const struct {
    int min, max;
    int result, gotMin, gotMax;
  } cases[] = {{0, 0, 0, 2000, 5000}, {3000, 3000, 1, 3000, 3000}, {0, 200, 1, 0, 200}};
  for (const auto& c : cases) {
    IStage::GAmbientAnimIdleTimeRangeMin = c.min;
    IStage::GAmbientAnimIdleTimeRangeMax = c.max;
    int min = -1, max = -1;
    EXPECT_EQ(ISAnim_GetAmbientIdleTimeRange(&min, &max), c.result) << c.min << " " << c.max;
    EXPECT_EQ(min, c.gotMin);
    EXPECT_EQ(max, c.gotMax);
  }
  int min = -1;
  // The last pair of the loop, 0 and 200, is still set, which is why the minimum is 0 and not
  // 2000. A null output is skipped.
  ISAnim_GetAmbientIdleTimeRange(&min, nullptr);
  EXPECT_EQ(min, 0);
  // The fixture does not restore these globals, so the test does it.
  IStage::GAmbientAnimIdleTimeRangeMin = IStage::GAmbientAnimIdleTimeRangeMax = 0;
}

TEST_F(RecordsTest, SavingWritesTheArchiveExceptForPlayerThree) {
  // The archive's path is fixed by its first use in the process.
  const std::string path = GetTitleArchiver()->getPath();
  // The folder must exist for the save to succeed, and an older file must be gone or finding one
  // would prove nothing.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove(path);
  ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mEngine.device(), 3));
  ISCore_SaveAll();
  // The path is the same for both players, so its absence means that nothing was saved, not that
  // the file went elsewhere.
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mEngine.device(), 1));
  ISCore_SaveAll();
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

// Before the book has read its levels (during the logo) a save, the
// frame's or any other, keeps the levels the file holds.
TEST_F(RecordsTest, ASaveBeforeTheBookStartedKeepsTheSavedLevels) {
  ArchiveLevel& levels = *GetTitleArchiver()->data_of<ArchiveLevel>();
  // Set directly in the section, in the place of levels read from a file. The book's own level is
  // set to none below, so an early copy would overwrite the 2.
  levels.mPlayerLevel = levels.mManualLevel = levels.mOriginalLevel = 2;
  mEngine.context().m_nPlayerLevel = IStage::eLevel_None;
  mEngine.context().m_bBookStarted = false;
  ISCore_SaveAll();
  ISCore_KeepProgress();
  EXPECT_EQ(2, levels.mPlayerLevel);
  EXPECT_EQ(2, levels.mManualLevel);
  EXPECT_EQ(2, levels.mOriginalLevel);
  mEngine.context().m_bBookStarted = true;
  ISCore_SaveAll();
  // The book's level is still eLevel_None, and the save now copies it over the 2.
  EXPECT_EQ(-1, levels.mPlayerLevel) << "once started, the book's own";
  std::filesystem::remove(GetTitleArchiver()->getPath());
}

// A best made in a game is written the moment it is kept while the book is
// open (a device stopped on the result card loses nothing), as a power-low
// save writes: never for player 3, who keeps it in memory only.
TEST_F(RecordsTest, AKeptBestIsWrittenAtOnceExceptForPlayerThree) {
  const std::string path = GetTitleArchiver()->getPath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove(path);
  ArchiveMess& mess = *GetTitleArchiver()->data_of<ArchiveMess>();
  ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mEngine.device(), 3));
  KeepTitleBest(ArchiveMess::eWord_MiniGameRecord1, 9);
  EXPECT_EQ(mess.mWord[ArchiveMess::eWord_MiniGameRecord1], 9);
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mEngine.device(), 1));
  // No ISCore_SaveAll is called in this test, so the file can only come from keeping the best.
  KeepTitleBest(ArchiveMess::eWord_TrainBestTime, 7);
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

TEST_F(RecordsTest, ReachingAGoalQueuesOneBadgePageAndOneRecord) {
  // The achievements are stored under key 1.
  EXPECT_EQ(GetTitleArchiver()->getRecords().count(1), 0u);
  ISCore_CheckCounterAchievement(10);
  EXPECT_EQ(GetTitleArchiver()->getRecords().count(1), 1u) << "made by the first call";
  EXPECT_TRUE(gPages.empty());
  // The goal is 2, so this call reaches it. The next one goes past it and must add neither a
  // second page nor a second badge.
  ISCore_CheckCounterAchievement(10);
  ISCore_CheckCounterAchievement(10);
  // The card says which badge: its title and its words.
  EXPECT_EQ(gPages, (std::vector<RewardPage>{{"RewardPage", "Right", "Two right answers", 0, nullptr}}));
  EXPECT_EQ(mLog.badges, (std::vector<Badge>{{10, true}}));
  EXPECT_NE(ISCore_GetAchievementState(10), 0);
  EXPECT_EQ(ISCore_GetAchievementState(9), 0) << "not configured";
}

TEST_F(RecordsTest, TheKindsOfAchievement) {
  // The goal is 2 different ids: "2_1" twice leaves the count at 1, and "2_2" completes it.
  ISCore_CheckCountIdAchievement(1, "2_1");
  ISCore_CheckCountIdAchievement(1, "2_1");
  EXPECT_TRUE(mLog.badges.empty()) << "a page seen twice counts once";
  ISCore_CheckCountIdAchievement(1, "2_2");
  EXPECT_EQ(mLog.badges, (std::vector<Badge>{{1, true}}));

  // The 0 breaks the row. Since the goal is 1, a single counted hit would already have added a
  // badge.
  ISCore_CheckCountInRowAchievement(11, 0);
  ISCore_CheckCountInRowAchievement(11, 0);
  EXPECT_EQ(mLog.badges.size(), 1u) << "a reset never shows";

  ISCore_CheckCounterAchievement(12);
  // The flag in the record tells whether a page was shown with the badge. The one page in gPages
  // belongs to achievement 1.
  EXPECT_EQ(mLog.badges.back(), (Badge{12, false})) << "no title: logged, no page";
  EXPECT_EQ(gPages.size(), 1u);

  ISCore_ResetAchievementCount(10);
  ISCore_ClearAllAchievement();
  // Achievement 1 was earned above, so a 0 here shows that clearing took it back.
  EXPECT_EQ(ISCore_GetAchievementState(1), 0);
}

}  // namespace
