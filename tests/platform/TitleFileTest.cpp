#include "TitleFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gSunk;

void Sink(const char* line) { gSunk.push_back(line); }

std::string ReportToStderr(const std::string& referrer, const std::string& reason, bool* reported = nullptr) {
  ::testing::internal::CaptureStderr();
  const bool now = TitleFile::Report(referrer, reason);
  if (reported) *reported = now;
  return ::testing::internal::GetCapturedStderr();
}

TEST(TitleFile, ReportsEachLineOnceOnStandardError) {
  bool reported = false;
  EXPECT_EQ("Data/config.xml: cannot be read\n", ReportToStderr("Data/config.xml", "cannot be read", &reported));
  EXPECT_TRUE(reported);
  // The same line again (a loader asked every frame) stays quiet; another reason does not.
  EXPECT_EQ("", ReportToStderr("Data/config.xml", "cannot be read", &reported));
  EXPECT_FALSE(reported);
  EXPECT_EQ("Data/config.xml: no such file\n", ReportToStderr("Data/config.xml", "no such file"));
  // Line breaks in a name from title data do not split the line.
  EXPECT_EQ("Data/a b.xml: bad  name\n", ReportToStderr("Data/a\nb.xml", "bad\r\nname"));
}

TEST(TitleFile, SinkTakesTheLineInsteadOfStandardError) {
  TitleFile::SetReportSink(Sink);
  gSunk.clear();
  EXPECT_EQ("", ReportToStderr("Data/Book/Spread01.xml", "refused"));
  EXPECT_EQ("", ReportToStderr("Data/Book/Spread01.xml", "refused"));
  TitleFile::SetReportSink(nullptr);
  EXPECT_EQ(std::vector<std::string>{"Data/Book/Spread01.xml: refused"}, gSunk);
}

}  // namespace
