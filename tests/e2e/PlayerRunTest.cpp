#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

using namespace HostRun;

// The sample title's background colour, 0.96 0.82 0.45.
const Rgb kSampleBackground{245, 209, 115};

bool Near(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1; }

TEST(PlayerRun, SampleTitlePlaysAndShowsItsColour) {
  TempFolder dir;
  RunResult run = RunHost(dir, "--virtual-clock --frames 120 --capture " + Quote(dir / "cap") +
                                   " --capture-at 60,120 " + Quote(STORYLOOM_LIB) + " " + Quote(SAMPLE_TITLE));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Near(PixelOf(dir / "cap/60.png", 10, 10), kSampleBackground)) << PixelOf(dir / "cap/60.png", 10, 10);
  EXPECT_TRUE(Near(PixelOf(dir / "cap/120.png", 470, 260), kSampleBackground));
  EXPECT_NE(run.output.find("set current path to"), std::string::npos);
}

TEST(PlayerRun, TitleExitReasonFollowsTheManagerState) {
  struct Case {
    int state;
    const char* record;
  } cases[] = {{4, "\tTitleExit\t3"}, {0, "\tTitleExit\t0"}, {7, "\tTitleExit\t0"}};
  for (const Case& c : cases) {
    TempFolder dir;
    WriteAll(dir / "events.txt", "5 appstate " + std::to_string(c.state) + "\n");
    RunResult run = RunHost(dir, "--virtual-clock --frames 10 --events " + Quote(dir / "events.txt") + " " +
                                     Quote(STORYLOOM_LIB) + " " + Quote(SAMPLE_TITLE));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string log = ReadAll(dir / "device/Logs/usage.log");
    EXPECT_NE(log.find("\tTitleStart\t2001\tSL-LF-0001\t1.0.0\t1"), std::string::npos) << log;
    EXPECT_NE(log.find(c.record), std::string::npos) << c.state << "\n" << log;
  }
}

}  // namespace
