// The fixture book PageBook started at spread 1 by zuli-host: the loading
// scene's bar advances over the frames before the page shows, the page is
// seen through its camera at scale 2, and a touch on the book button there
// plays its press.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HostRun.h"

namespace {

using namespace HostRun;

const Rgb kLoadingBack{20, 20, 30};
const Rgb kBar{250, 250, 250};
const Rgb kSky{90, 140, 220};
const Rgb kPressed{220, 40, 40};
const int kFrames = 70;

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// PageBook opening on spread 1, every frame captured; the book button's
// place on screen is touched at frame 50.
RunResult PlaySpreadOne(const TempFolder& dir) {
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(dir / "PageBook")).c_str());
  std::string const config = dir / "PageBook/Data/config.xml";
  std::string xml = ReadAll(config);
  std::string const start = "<p name=\"StartSpread\" type=\"int\" value=\"";
  std::size_t const at = xml.find(start);
  if (at != std::string::npos) {
    xml[at + start.size()] = '1';
  } else {
    std::size_t const book = xml.find("<p name=\"StartBook\"");
    xml.insert(book, start + "1\"/>\n      ");
  }
  WriteAll(config, xml);
  // The fixture's HUD is a plain screen-sized scene, which takes every touch
  // (a scene wants focus); here it keeps its drawing but covers no area.
  std::string const hud = dir / "PageBook/Data/Xui/Hud.xui";
  std::string scene = ReadAll(hud);
  std::string const size = "<Id>HUD</Id><Width>480</Width><Height>272</Height>";
  std::size_t const sized = scene.find(size);
  if (sized != std::string::npos) scene.replace(sized, size.size(), "<Id>HUD</Id><Width>0</Width><Height>0</Height>");
  WriteAll(hud, scene);
  WriteAll(dir / "events.txt", "50 touch 300 165\n58 release\n");
  std::string frames;
  for (int i = 1; i <= kFrames; ++i) frames += (i > 1 ? "," : "") + std::to_string(i);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --events " + Quote(dir / "events.txt") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + frames + " " + Quote(STORYLOOM_LIB) +
                          " " + Quote(dir / "PageBook"));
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
  EXPECT_EQ(run.output.find("CreateScene failed!"), std::string::npos) << run.output;
}

}  // namespace
