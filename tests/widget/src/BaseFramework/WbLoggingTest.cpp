/*
 * Checks the nested usage contexts title, game, game area, activity and episode, where a start
 * needs its parent open and an exit first closes whatever is open inside. Each accepted event is
 * echoed to standard output, indented by its depth, and most are also written as a tab-separated
 * record to one of two files. Title, game, game area and activity records go to the usage log, the
 * others to the application manager's log. The tests capture the echo and read both files back, so
 * the fixture has to supply device storage, title information and empty logs first.
 */
#include "BaseFramework/WbLogging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CAppManager.h"
#include "CLogFile.h"
#include "QVR/CPlayerProfile.h"
#include "TempFolder.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

typedef std::vector<std::string> Lines;

class WidgetLogging : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on
    // unconfigured storage.
    ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mDevice / "device", 1));
    std::filesystem::create_directories(mDevice / "title");
    WriteAll(mDevice / "title/MetaInfo.json",
             R"({"productId": 52001, "partNumber": "PN-9", "packageVersion": "2.0.1"})");
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(mDevice / "title/");
    // The platform fixes its log files at their first use in the process; each
    // test starts them empty wherever they are.
    for (const std::string& path : {UsageLog(), AppLog()}) {
      // The fixed path may lie in a folder set up by an earlier test, so its directory is created
      // again before the file is cleared.
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::filesystem::remove(path);
    }
  }
  // The default title path is process-wide and would otherwise go on pointing into this test's
  // temporary folder.
  void TearDown() override { ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(""); }

  static std::string UsageLog() { return CLogFile::Instance()->GetPath(); }
  static std::string AppLog() { return CAppManager::Instance()->GetLogFile()->GetPath(); }
  // Each record as "name<TAB>fields", without the time stamp in front.
  static Lines Records(const std::string& path) {
    Lines lines;
    std::istringstream in(ReadAll(path));
    // Cuts through the first tab, so a stamp followed by "GameStart" and "g" leaves
    // "GameStart<TAB>g". A line without any tab is kept whole, because npos + 1 wraps to 0.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('\t') + 1));
    return lines;
  }
  // Opens all five levels from the outside in; any other order would have the inner starts
  // refused.
  void OpenEverything() {
    mLog.logTitleStart();
    mLog.logGameStart("g");
    mLog.logGameAreaStart("ga");
    mLog.logActivityStart("a", "m", "l");
    mLog.logCyoStart("c", "s");
    // ASSERT_TRUE returns from this helper only, so a test that calls it still runs on after a
    // failure here.
    ASSERT_TRUE(mLog.isCyoOpen());
  }

  TempFolder mDevice;
  WbLogging mLog;
};

TEST_F(WidgetLogging, TitleExitClosesEveryInnerContextInnermostFirst) {
  OpenEverything();
  // Capturing begins after the contexts are open, so the echo holds the exits alone, while the
  // files hold the starts as well.
  testing::internal::CaptureStdout();
  mLog.logTitleExit(eTitleExitDefault);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\t\t\t\tCyoExit id: Unknown sublevel: Unknown\n"
            "\t\t\tActivityExit score: 0 reason: 5\n"
            "\t\tGameAreaExit\n"
            "\tGameExit\n"
            "TitleExit reason: 1\n");
  // The implied activity exit records score 0 and reason 5, the same reason that
  // eActivityExitClosed gives.
  EXPECT_EQ(Records(UsageLog()),
            Lines({"TitleStart\t52001\tPN-9\t2.0.1\t1", "GameStart\tg", "GameAreaStart\tga", "ActivityStart\ta\tm\tl",
                   "ActivityExit\t0\t5", "GameAreaExit", "GameExit", "TitleExit\t1"}));
  // Episode events are missing from the usage log above because they are recorded here. An episode
  // closed from outside has no id or sublevel supplied, so both read "Unknown".
  EXPECT_EQ(Records(AppLog()), Lines({"CyoStart\tc\ts", "CyoExit\tUnknown\tUnknown"}));
  EXPECT_FALSE(mLog.isTitleOpen() || mLog.isGameOpen() || mLog.isGameAreaOpen() || mLog.isActivityOpen() ||
               mLog.isCyoOpen());
}

// Starting a second activity or episode counts as an exit too: the open one is closed with default
// values before the new one is echoed. Contexts outside the closed one stay open and print
// nothing.
TEST_F(WidgetLogging, EachExitClosesWhatIsOpenInsideIt) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and get their
    // logger as an argument.
    void (*close)(WbLogging&);
    const char* echo;
  };
  const Case cases[] = {
      {"activity exit", [](WbLogging& log) { log.logActivityExit(7, eActivityExitClosed); },
       "\t\t\t\tCyoExit id: Unknown sublevel: Unknown\n\t\t\tActivityExit score: 7 reason: 5\n"},
      {"new activity", [](WbLogging& log) { log.logActivityStart("b", "m", "l"); },
       "\t\t\t\tCyoExit id: Unknown sublevel: Unknown\n\t\t\tActivityExit score: 0 reason: 5\n"
       "\t\t\tActivityStart activity: b mode: m level: l\n"},
      {"new episode", [](WbLogging& log) { log.logCyoStart("d", "t"); },
       "\t\t\t\tCyoExit id: Unknown sublevel: Unknown\n\t\t\t\tCyoStart id: d sublevel: t\n"},
      {"game area exit", [](WbLogging& log) { log.logGameAreaExit(); },
       "\t\t\t\tCyoExit id: Unknown sublevel: Unknown\n\t\t\tActivityExit score: 0 reason: 5\n\t\tGameAreaExit\n"},
      {"game exit", [](WbLogging& log) { log.logGameExit(); },
       "\t\t\t\tCyoExit id: Unknown sublevel: Unknown\n\t\t\tActivityExit score: 0 reason: 5\n\t\tGameAreaExit\n"
       "\tGameExit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own logger, because the title and other outer contexts are still open when
    // a case ends.
    WbLogging log;
    log.logTitleStart();
    log.logGameStart("g");
    log.logGameAreaStart("ga");
    log.logActivityStart("a", "m", "l");
    log.logCyoStart("c", "s");
    testing::internal::CaptureStdout();
    c.close(log);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.echo);
  }
}

TEST_F(WidgetLogging, EventsWithoutTheirOpenParentsWriteNothing) {
  testing::internal::CaptureStdout();
  mLog.logGameStart("g");  // no title
  mLog.logTitleStart();
  mLog.logGameAreaStart("ga");           // no game
  mLog.logActivityStart("a", "m", "l");  // title open, game area closed
  mLog.logGameStart("g");
  mLog.logActivityStart("a", "m", "l");  // still no game area
  mLog.logGameAreaStart("ga");
  mLog.logCyoStart("c", "s");  // no activity
  mLog.logActivityExit(1, eActivityExitClosed);
  mLog.logCyoExit("c", "s");
  // Of the ten calls only three are accepted. The refused ones leave no trace in the echo, in
  // either file or in the open flags.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "TitleStart\n\tGameStart id: g\n\t\tGameAreaStart id: ga\n");
  EXPECT_EQ(Records(UsageLog()), Lines({"TitleStart\t52001\tPN-9\t2.0.1\t1", "GameStart\tg", "GameAreaStart\tga"}));
  EXPECT_TRUE(Records(AppLog()).empty());
  EXPECT_FALSE(mLog.isActivityOpen() || mLog.isCyoOpen());
}

TEST_F(WidgetLogging, ATitleWithoutValidMetaInformationStaysClosed) {
  mLog.logTitleStart();
  std::filesystem::remove(mDevice / "title/MetaInfo.json");
  mLog.logTitleStart();  // closes the open title, then finds nothing to open
  EXPECT_FALSE(mLog.isTitleOpen());
  // A title closed by a new start is recorded with reason 3, not the 1 of eTitleExitDefault. The
  // exit is written although the new title cannot open.
  EXPECT_EQ(Records(UsageLog()), Lines({"TitleStart\t52001\tPN-9\t2.0.1\t1", "TitleExit\t3"}));
}

TEST_F(WidgetLogging, AnAchievementIsABadgeSavedOnlyWhileTheTitleIsOpen) {
  testing::internal::CaptureStdout();
  mLog.logAchievementEarned(12);
  // Checks for the file itself, so a refused badge must not even create a profile.
  EXPECT_FALSE(std::filesystem::exists(QVR::CPlayerProfile::ProfilePath(1)));
  mLog.logTitleStart();
  mLog.logAchievementEarned(12);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "TitleStart\n\tAchievementEarned id: 12\n");
  // Read through a newly built profile object, which shows that the badge was stored and not just
  // held in memory.
  EXPECT_TRUE(QVR::CPlayerProfile(1).HasBadge(12));
  EXPECT_FALSE(QVR::CPlayerProfile(2).HasBadge(12));
  EXPECT_TRUE(Records(AppLog()).empty()) << "a badge writes no record";
}

// These events need no open context: no title is started here, yet they are written. Their echo
// has a fixed indent of four tabs.
TEST_F(WidgetLogging, UncheckedEventsGoToTheApplicationManagersLog) {
  testing::internal::CaptureStdout();
  mLog.logLevelUp("3");
  // A null level is written as empty text, so the record still has its tab and an empty field.
  mLog.logLevelDown(nullptr);
  mLog.logTutorialStart("t1");
  mLog.logTutorialExit();
  mLog.logHintRequest(17, "p=1");
  // Untimed answers leave out the time field altogether.
  mLog.logQuestion(eAnswerCorrect, 5, "p", "yes", 0);
  mLog.logQuestion(eAnswerCorrectTimed, 5, "p", "yes", 70000);
  // The record of a timed wrong answer holds the time modulo 65536, so 70000 is stored as 70000 -
  // 65536 = 4464. The echo and the timed correct answer show the full 70000.
  mLog.logQuestion(eAnswerWrongTimed, 6, "p", "no", 70000);
  mLog.logQuestion(eAnswerPartlyCorrect, 7, "p", "half", 0);
  // Produces neither a record nor an echo, which is why both expected lists end with the partly
  // correct answer.
  mLog.logQuestion(static_cast<AnswerType>(6), 8, "p", "x", 1);
  const std::string echo = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Records(AppLog()),
            Lines({"LevelUp\t3", "LevelDown\t", "TutorialStart\tt1", "TutorialExit", "HintRequest\t17\tp=1",
                   "CorrectAnswer\t5\tp\tyes", "CorrectAnswerTimed\t5\tp\tyes\t70000",
                   "WrongAnswerTimed\t6\tp\tno\t4464", "SemiCorrectAnswer\t7\tp\thalf"}));
  EXPECT_TRUE(Records(UsageLog()).empty());
  EXPECT_EQ(echo,
            "\t\t\t\tLevelUp newLevel: 3\n"
            "\t\t\t\tLevelDown newLevel: \n"
            "\t\t\t\tTutorialStart id: t1\n"
            "\t\t\t\tTutorialExit\n"
            "\t\t\t\tHintRequest questionID: 17 params: p=1\n"
            "\t\t\t\tCorrectAnswer questionID: 5 params: p answer: yes\n"
            "\t\t\t\tCorrectAnswerTimed questionID: 5 params: p answer: yes time: 70000\n"
            "\t\t\t\tWrongAnswerTimed questionID: 6 params: p answer: no time: 70000\n"
            "\t\t\t\tSemiCorrectAnswer questionID: 7 params: p answer: half\n");
}

}  // namespace
