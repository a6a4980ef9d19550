/*
 * Checks the usage logging of a title: which events are accepted, in what order open levels are
 * closed, and which of two platform log files receives a record. Title, game, area and activity
 * events go to the usage log, the others to the app manager's log. Events are also echoed to
 * standard output, indented by depth, which several tests capture and compare. The fixture points
 * the device storage at a temporary folder whose meta information file supplies the product fields
 * of a title start.
 */
#include "BaseFramework/WbLogging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "CAppManager.h"
#include "CLogFile.h"
#include "QVR/CPlayerProfile.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

typedef std::vector<std::string> Lines;

// The three values appear in this order as the first fields of a TitleStart record.
const char kMetaInfo[] = R"({"productId": 41007, "partNumber": "PN-77", "packageVersion": "1.2.0"})";

class WbLoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with storage
    // that is not configured.
    ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1));
    mTitle = mDevice.write("Titles/Book/MetaInfo.json", kMetaInfo);
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(mDevice / "Titles/Book/");
    // The platform's log files are fixed by their first use in the process;
    // each test starts them empty wherever they are.
    for (const std::string& path : {usagePath(), appPath()}) {
      // The path may lie in the folder of an earlier test that is already gone, so the folder is
      // made again. Removing a file that does not exist is no error.
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::filesystem::remove(path);
    }
  }
  // The storage is shared by the whole process, and its title path still points into this test's
  // own folder.
  void TearDown() override { ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(""); }

  static std::string usagePath() { return CLogFile::Instance()->GetPath(); }
  static std::string appPath() { return CAppManager::Instance()->GetLogFile()->GetPath(); }

  // Each record as "name<TAB>fields", the time stamp in front removed.
  static Lines records(const std::string& path) {
    Lines lines;
    std::istringstream in(ScopedTempFolder::read(path));
    // Keeps what follows the first tab. A line without a tab is kept whole, because npos + 1 wraps
    // around to 0.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('\t') + 1));
    return lines;
  }

  ScopedTempFolder mDevice;
  std::string mTitle;
  WbLogging mLog;
};

TEST_F(WbLoggingTest, NestedEventsAndTheirClosingOrder) {
  testing::internal::CaptureStdout();
  mLog.logTitleStart();
  mLog.logGameStart("g1");
  mLog.logGameAreaStart("area");
  mLog.logActivityStart("count", "play", "2");
  // Only the title is closed by the test; the levels inside it close from the innermost outwards:
  // activity, area, game, title. The activity closed this way gets score 0 and reason 5, while the
  // title records the reason passed here.
  mLog.logTitleExit(eTitleExitDefault);
  const std::string echo = testing::internal::GetCapturedStdout();

  EXPECT_EQ(records(usagePath()),
            Lines({"TitleStart\t41007\tPN-77\t1.2.0\t1", "GameStart\tg1", "GameAreaStart\tarea",
                   "ActivityStart\tcount\tplay\t2", "ActivityExit\t0\t5", "GameAreaExit", "GameExit", "TitleExit\t1"}));
  EXPECT_EQ(echo,
            "TitleStart\n"
            "\tGameStart id: g1\n"
            "\t\tGameAreaStart id: area\n"
            "\t\t\tActivityStart activity: count mode: play level: 2\n"
            "\t\t\tActivityExit score: 0 reason: 5\n"
            "\t\tGameAreaExit\n"
            "\tGameExit\n"
            "TitleExit reason: 1\n");
  EXPECT_FALSE(mLog.isTitleOpen() || mLog.isGameOpen() || mLog.isGameAreaOpen() || mLog.isActivityOpen());
  EXPECT_TRUE(records(appPath()).empty());
}

TEST_F(WbLoggingTest, EventsWithoutOpenParentsAreDropped) {
  testing::internal::CaptureStdout();
  // With no title open, these four calls leave neither a record nor an echo, and the title start
  // that follows is the first output.
  mLog.logGameStart("g1");
  mLog.logActivityStart("a", "m", "l");
  mLog.logAchievementEarned(3, false);
  mLog.logTitleExit(eTitleExitDefault);
  mLog.logTitleStart();
  mLog.logGameAreaStart("area");  // no game open
  mLog.logCyoStart("c", "s");     // no activity open
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "TitleStart\n");
  EXPECT_FALSE(mLog.isGameOpen());
  EXPECT_FALSE(mLog.isCyoOpen());
  EXPECT_EQ(records(usagePath()), Lines({"TitleStart\t41007\tPN-77\t1.2.0\t1"}));
  EXPECT_TRUE(records(appPath()).empty());
}

TEST_F(WbLoggingTest, RestartsAndReplacedLevels) {
  mLog.logTitleStart();
  mLog.logActivityStart("a1", "m", "1");
  // Starting a2 closes a1 first. a2 then stays open while g1 starts, since there is no game to
  // replace, and is closed together with g1 when g2 starts.
  mLog.logActivityStart("a2", "m", "1");
  mLog.logGameStart("g1");
  mLog.logGameStart("g2");
  // A restart closes the open title first; with the meta information gone the
  // title then stays closed.
  std::filesystem::remove(mTitle);
  // Closes g2 and the title with reason 3 and then finds no meta information. The start of g3
  // therefore meets no open title and is dropped.
  mLog.logTitleStart();
  mLog.logGameStart("g3");
  EXPECT_EQ(records(usagePath()),
            Lines({"TitleStart\t41007\tPN-77\t1.2.0\t1", "ActivityStart\ta1\tm\t1", "ActivityExit\t0\t5",
                   "ActivityStart\ta2\tm\t1", "GameStart\tg1", "ActivityExit\t0\t5", "GameExit", "GameStart\tg2",
                   "GameExit", "TitleExit\t3"}));
  EXPECT_FALSE(mLog.isTitleOpen());
}

TEST_F(WbLoggingTest, CreateYourOwnOutlivesItsParents) {
  mLog.logTitleStart();
  mLog.logGameStart("g");
  mLog.logGameAreaStart("ga");
  mLog.logActivityStart("a", "m", "l");
  // Needs the open activity to be accepted, but does not end with it: the title exit closes the
  // activity and leaves this open until its own exit is logged.
  mLog.logCyoStart("cyo", "sub");
  mLog.logTitleExit(eTitleExitDefault);
  EXPECT_TRUE(mLog.isCyoOpen());
  mLog.logCyoExit("cyo", "sub");
  EXPECT_FALSE(mLog.isCyoOpen());
  EXPECT_EQ(records(appPath()), Lines({"CyoStart\tcyo\tsub", "CyoExit\tcyo\tsub"}));
}

TEST_F(WbLoggingTest, UncheckedEventsGoToTheAppManagerLog) {
  testing::internal::CaptureStdout();
  // No title is started in this test, so these events are recorded whatever levels are open.
  mLog.logLevelUp("3");
  mLog.logLevelDown("2");
  mLog.logTutorialStart("t1");
  mLog.logTutorialExit();
  mLog.logHintRequest(17, "p=1");
  mLog.logQuestion(eAnswerCorrect, 5, "p", "yes", 0);
  // 70000 does not fit into 16 bits. The correct answer records it in full, while the wrong and
  // the partly correct one record 70000 - 65536 = 4464. The echo of the wrong answer still shows
  // 70000.
  mLog.logQuestion(eAnswerCorrectTimed, 5, "p", "yes", 70000);
  mLog.logQuestion(eAnswerWrong, 6, "p", "no", 0);
  mLog.logQuestion(eAnswerWrongTimed, 6, "p", "no", 70000);
  mLog.logQuestion(eAnswerPartlyCorrect, 7, "p", "half", 0);
  mLog.logQuestion(eAnswerPartlyCorrectTimed, 7, "p", "half", 70000);
  // Matches none of the answer types used above and leaves neither a record nor an echo.
  mLog.logQuestion(static_cast<AnswerType>(6), 8, "p", "x", 1);
  // A null text is recorded as an empty field, so the last record ends right after its tab.
  mLog.logLevelUp(nullptr);
  const std::string echo = testing::internal::GetCapturedStdout();

  EXPECT_EQ(records(appPath()),
            Lines({"LevelUp\t3", "LevelDown\t2", "TutorialStart\tt1", "TutorialExit", "HintRequest\t17\tp=1",
                   "CorrectAnswer\t5\tp\tyes", "CorrectAnswerTimed\t5\tp\tyes\t70000", "WrongAnswer\t6\tp\tno",
                   "WrongAnswerTimed\t6\tp\tno\t4464", "SemiCorrectAnswer\t7\tp\thalf",
                   "SemiCorrectAnswerTimed\t7\tp\thalf\t4464", "LevelUp\t"}));
  EXPECT_TRUE(records(usagePath()).empty());
  EXPECT_NE(echo.find("\t\t\t\tWrongAnswerTimed questionID: 6 params: p answer: no time: 70000\n"), std::string::npos);
  EXPECT_NE(echo.find("\t\t\t\tHintRequest questionID: 17 params: p=1\n"), std::string::npos);
  EXPECT_NE(echo.find("\t\t\t\tCorrectAnswer questionID: 5 params: p answer: yes\n"), std::string::npos);
  EXPECT_EQ(echo.find("questionID: 8"), std::string::npos);
}

// A badge is told, not recorded: the profile takes it from the title save
// file, which holds it first.
TEST_F(WbLoggingTest, ABadgeIsToldAndLeftToTheTitleSaveFile) {
  mLog.logTitleStart();
  testing::internal::CaptureStdout();
  // Both calls echo the same kind of line, but only the one with false also leaves a record in the
  // app manager's log. Neither of them gives the player's profile the badge.
  mLog.logAchievementEarned(12, true);
  mLog.logAchievementEarned(13, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\tAchievementEarned id: 12\n\tAchievementEarned id: 13\n");
  EXPECT_FALSE(QVR::CPlayerProfile(1).HasBadge(12));
  EXPECT_FALSE(QVR::CPlayerProfile(1).HasBadge(13));
  EXPECT_EQ(records(appPath()), Lines({"AchievementEarned\t13"}));
}

}  // namespace
