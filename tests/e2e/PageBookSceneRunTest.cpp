// The fixture book PageBook started at spread 1 by zuli-host: the loading
// scene's bar advances over the frames before the page shows, the page is
// seen through its camera at scale 2, and a touch on the book button there
// plays its press; the save keeps the position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PageBookRun.h"

namespace {

using namespace HostRun;

const Rgb kLoadingBack{48, 50, 105};  // the loading sky behind the moon and stars
const Rgb kBar{254, 191, 59};         // the middle of the lit knob
const Rgb kSky{90, 140, 220};
const Rgb kPressed{220, 40, 40};
const int kFrames = 70;

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// PageBook opening on spread 1, every frame captured; the book button's
// place on screen is touched at frame 50.
RunResult PlaySpreadOne(const TempFolder& dir) {
  PageBookRun::KeepHudFromTouches(PageBookRun::CopyPageBook(dir, 1));
  WriteAll(dir / "events.txt", "50 touch 300 165\n58 release\n");
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --events " + Quote(dir / "events.txt") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + PageBookRun::EveryFrame(kFrames) +
                          " " + Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
}

TEST(PageBookSceneRun, TheLoadingBarAdvancesThenThePageShowsAndItsButtonPresses) {
  TempFolder dir;
  RunResult run = PlaySpreadOne(dir);
  ASSERT_EQ(run.status, 0) << run.output;
  auto at = [&](int frame, int x, int y) { return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y); };
  // The bar's length on each frame the loading scene shows.
  std::vector<int> bars;
  int firstPage = 0;
  for (int frame = 1; frame <= kFrames && !firstPage; ++frame) {
    if (Near(at(frame, 240, 100), kSky)) {
      firstPage = frame;
    } else if (Near(at(frame, 240, 100), kLoadingBack)) {
      int length = 0;
      while (length < 400 && Near(at(frame, 40 + length, 210), kBar)) length += 10;
      bars.push_back(length);
    }
  }
  ASSERT_GT(firstPage, 0) << "the page never showed\n" << run.output;
  ASSERT_GE(bars.size(), 2u) << run.output;
  int rises = 0;
  for (std::size_t i = 1; i < bars.size(); ++i) rises += bars[i] > bars[i - 1];
  EXPECT_GE(rises, 1) << "the bar never advanced";
  // Pressed through the camera: the button's look turns red while held.
  EXPECT_TRUE(Near(at(55, 300, 165), kPressed)) << at(55, 300, 165);
  EXPECT_EQ(run.output.find("CreateScene failed"), std::string::npos) << run.output;
  // The save written at the end holds the position read.
  EXPECT_EQ(PageBookRun::SaveWord(dir, "latest spread"), 1);
  EXPECT_EQ(PageBookRun::SaveWord(dir, "latest page"), 1);
}

}  // namespace
