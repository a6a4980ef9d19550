/*
 * Checks a book's usage logging, which runs through one global logger pointer.
 * ISCore_CreateLogging sets it, the ISCore_Log calls write through it and ISCore_DestroyLogging
 * clears it. The fixture sends records to a log file in a temporary device folder and reads them
 * back; the other tests put a recording logger in the pointer or leave it null.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "CLogFile.h"
#include "EngineApiTestKit.h"
#include "IStage/ISCore_Log.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// The three values come back in the TitleStart record, after the record's name.
const char kMetaInfo[] = R"({"productId": 41007, "partNumber": "PN-77", "packageVersion": "1.2.0"})";

// The device's usage log of a device folder of the test, started empty.
class BookLoggingTest : public ::testing::Test {
 protected:
  // The device folder must be configured before the log path is asked for. The old log is removed
  // so that Records sees only this test's lines.
  void SetUp() override {
    ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(mDevice.path(), 1));
    mDevice.write("Titles/Book/MetaInfo.json", kMetaInfo);
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath(mDevice / "Titles/Book/");
    std::filesystem::create_directories(std::filesystem::path(UsagePath()).parent_path());
    std::filesystem::remove(UsagePath());
  }
  // The logger and the title path are global, so both are cleared for the tests that follow.
  void TearDown() override {
    ISCore_DestroyLogging();
    ZuliHost::DeviceStorage::Get().SetDefaultTitlePath("");
  }
  static std::string UsagePath() { return CLogFile::Instance()->GetPath(); }
  // Each record without its time stamp.
  static std::vector<std::string> Records() {
    // Drops everything up to the first tab. A line without a tab stays whole, since npos + 1 wraps
    // to 0.
    std::vector<std::string> lines;
    std::istringstream in(ScopedTempFolder::read(UsagePath()));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('\t') + 1));
    return lines;
  }

  ScopedTempFolder mDevice;
};

TEST_F(BookLoggingTest, OneLoggerWhoseRecordsReachTheUsageLog) {
  ISCore_CreateLogging();
  Logging* first = IStage::g_pBookLogging;
  ASSERT_NE(first, nullptr);
  ISCore_LogSetTitleExitReason(eTitleExitRestarted);
  ISCore_CreateLogging();
  EXPECT_EQ(IStage::g_pBookLogging, first);
  EXPECT_EQ(ISCore_LogGetTitleExitReason(), eTitleExitRestarted) << "only the creating call resets the reason";

  ISCore_DestroyLogging();
  EXPECT_EQ(IStage::g_pBookLogging, nullptr);
  ISCore_CreateLogging();
  // Captured only to keep the console quiet; the text is discarded.
  testing::internal::CaptureStdout();
  ISCore_LogTitleStart();
  ISCore_LogActivityStart("count", "play", "2");
  ISCore_LogActivityExit(3, eActivityExitClosed);
  ISCore_LogTitleExit();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Records(), (std::vector<std::string>{"TitleStart\t41007\tPN-77\t1.2.0\t1", "ActivityStart\tcount\tplay\t2",
                                                 "ActivityExit\t3\t5", "TitleExit\t1"}));
}

// Result 2 is written for both partly correct and wrong, while the timed partly correct answer
// gives 5.
TEST(BookLogging, APartlyCorrectAnswerIsLoggedAsAWrongOne) {
  enginetest::RecordingLog log;
  IStage::g_pBookLogging = &log;
  ISCore_LogQuestion(eAnswerPartlyCorrect, 12, "p", "a", 7);
  ISCore_LogQuestion(eAnswerWrong, 12, "p", "a", 7);
  ISCore_LogQuestion(eAnswerPartlyCorrectTimed, 12, "p", "a", 7);
  // The logger lives on this test's stack, so the global pointer must be cleared before it goes.
  IStage::g_pBookLogging = nullptr;
  EXPECT_EQ(log.questions.str(), "2 12 p a 7;2 12 p a 7;5 12 p a 7;");
}

// Each call must return quietly on a null logger, even with null question texts.
TEST(BookLogging, WithoutALoggerNothingHappens) {
  ISCore_DestroyLogging();
  EXPECT_EQ(IStage::g_pBookLogging, nullptr);
  ISCore_LogTitleStart();
  ISCore_LogGameStart("g");
  ISCore_LogLevelUp("2.0");
  ISCore_LogAchievementEarned(3, true);
  ISCore_LogQuestion(eAnswerCorrect, 1, nullptr, nullptr, 0);
  ISCore_LogTitleExit();
  EXPECT_EQ(IStage::g_pBookLogging, nullptr);
}

}  // namespace
