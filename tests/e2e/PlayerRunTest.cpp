/*
 * Runs the demo title in the host on a virtual clock and judges each run from outside, by its exit
 * status, output, captured pictures and usage log. Each run gets its own temporary folder, where
 * captures, event scripts and device files land, so no run sees another's results. A run's status
 * is asserted before its pictures or log are read, since those mean little after a failed run.
 */
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

namespace {

using namespace HostRun;

// The scene demo title's background colour, 0.96 0.82 0.45.
const Rgb kDemoBackground{245, 209, 115};

// One step of slack per channel absorbs rounding: 0.96 * 255 is 244.8, which may come out as 244
// or 245.
bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

TEST(PlayerRun, DemoTitlePlaysAndShowsItsColour) {
  TempFolder dir;
  RunResult run = RunHost(dir, "--virtual-clock --frames 120 --capture " + Quote(dir / "cap") +
                                   " --capture-at 60,120 " + Quote(STORYLOOM_LIB) + " " + Quote(DEMO_TITLE));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(Near(PixelOf(dir / "cap/60.png", 10, 10), kDemoBackground)) << PixelOf(dir / "cap/60.png", 10, 10);
  EXPECT_TRUE(Near(PixelOf(dir / "cap/120.png", 470, 260), kDemoBackground));
  EXPECT_NE(run.output.find("set current path to"), std::string::npos);
}

// White ink of the overlay text in a box of the picture.
int InkIn(const std::string& png, int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  // An unreadable or wrongly sized picture gives -1, which fails both the "more than 20" and the
  // "exactly 0" check, so a missing capture cannot pass as an empty one.
  if (!ZuliHost::FrameCapture::ReadPng(png, rgba, w, h) || w != 480 || h != 272) return -1;
  int ink = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      // The background (245, 209, 115) passes on red alone, so it is not counted as ink.
      if (p[0] > 240 && p[1] > 240 && p[2] > 240) ++ink;
    }
  return ink;
}

TEST(PlayerRun, FpsLineDrawnWithTheDefaultFontWhenConfigured) {
  TempFolder dir;
  // The setting is changed in a copy, leaving the shared title as it is for the other tests.
  std::system(("cp -r " + Quote(DEMO_TITLE) + " " + Quote(dir / "Title")).c_str());
  std::string config = ReadAll(dir / "Title/Data/config.xml");
  const std::string off = "name=\"ShowFPS\" type=\"bool\" value=\"false\"";
  ASSERT_NE(config.find(off), std::string::npos);
  config.replace(config.find(off), off.size(), "name=\"ShowFPS\" type=\"bool\" value=\"true\"");
  WriteAll(dir / "Title/Data/config.xml", config);
  RunResult run = RunHost(dir, "--virtual-clock --frames 60 --capture " + Quote(dir / "cap") + " --capture-at 60 " +
                                   Quote(STORYLOOM_LIB) + " " + Quote(dir / "Title"));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string png = dir / "cap/60.png";
  EXPECT_GT(InkIn(png, 0, 0, 80, 16), 20) << "the fps line at the top left";
  EXPECT_EQ(InkIn(png, 0, 40, 480, 272), 0) << "nothing else: the statistics are off";
}

TEST(PlayerRun, TitleExitReasonFollowsTheManagerState) {
  struct Case {
    int state;
    const char* record;
  } cases[] = {{4, "\tTitleExit\t3"}, {0, "\tTitleExit\t0"}, {7, "\tTitleExit\t0"}};
  // States 0 and 7 both expect reason 0; only 4 expects 3.
  for (const Case& c : cases) {
    TempFolder dir;
    WriteAll(dir / "events.txt", "5 appstate " + std::to_string(c.state) + "\n");
    RunResult run = RunHost(dir, "--virtual-clock --frames 10 --events " + Quote(dir / "events.txt") + " " +
                                     Quote(STORYLOOM_LIB) + " " + Quote(DEMO_TITLE));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string log = ReadAll(dir / "device/Logs/usage.log");
    EXPECT_NE(log.find("\tTitleStart\t2001\tSL-LF-0001\t1.0.0\t1"), std::string::npos) << log;
    EXPECT_NE(log.find(c.record), std::string::npos) << c.state << "\n" << log;
  }
}

}  // namespace
