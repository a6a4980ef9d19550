// A copy of the fixture book PageBook with a logo, started at spread 1 and
// played by zuli-host on the virtual clock: after the logo the page's left
// arrow comes about 1.5 s after the page has settled; a swipe, the down-arrow
// key, a press on the right arrow and the up-arrow key then walk the
// pages, the last turn into the mini-game of spread 1 page 2. On the title
// page of a new save the arrows' hints blink until a forward turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "HostRun.h"
#include "PageBookRun.h"

namespace {

using namespace HostRun;

const Rgb kSky{90, 140, 220};
const Rgb kCover{230, 150, 30};
const Rgb kIntro{150, 60, 200};
const Rgb kArrow{245, 245, 245};
const int kFrames = 730;

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// PageBook with "Root.Logo1" and the start spread 1; every fourth frame
// from 200 on captured.
RunResult Play(const TempFolder& dir) {
  const std::string title = dir / "PageBook";
  std::system(("cp -r " + Quote(PAGEBOOK_TITLE) + " " + Quote(title)).c_str());
  std::system(("cp " + Quote(std::string(PAGEBOOK_TITLE) + "/../Logo/logo.png") + " " + Quote(title + "/Data/logo.png"))
                  .c_str());
  std::string config = ReadAll(title + "/Data/config.xml");
  const std::string book = "<p name=\"StartBook\" type=\"string\" value=\"PageBook\"/>";
  config = Replace(config, book, book + "\n      <p name=\"Logo1\" type=\"string\" value=\"Data/logo.png\"/>");
  config = Replace(config, "<p name=\"StartSpread\" type=\"int\" value=\"0\"/>",
                   "<p name=\"StartSpread\" type=\"int\" value=\"1\"/>");
  WriteAll(title + "/Data/config.xml", config);
  // A left swipe of 100 px over 6 frames (forward), the down-arrow key 0x2
  // (back), a tap on the right arrow (forward) and the up-arrow key 0x1
  // (forward again, from the page of the mini-game).
  WriteAll(dir / "events.txt",
           "420 touch 300 136\n421 touch 280 136\n422 touch 260 136\n423 touch 240 136\n424 touch 220 136\n"
           "425 touch 200 136\n426 release\n500 buttons 0x2\n502 buttons 0\n570 touch 458 136\n574 release\n"
           "650 buttons 0x1\n652 buttons 0\n");
  std::string frames;
  for (int i = 200; i <= kFrames; i += 4) frames += (i > 200 ? "," : "") + std::to_string(i);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --events " + Quote(dir / "events.txt") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + frames + " " + Quote(STORYLOOM_LIB) +
                          " " + Quote(title));
}

TEST(PageBookOverlayRun, AfterTheLogoSwipesArrowsAndKeysTurnThePages) {
  TempFolder dir;
  RunResult run = Play(dir);
  ASSERT_EQ(run.status, 0) << run.output;
  auto at = [&](int frame, int x, int y) { return PixelOf(dir / ("cap/" + std::to_string(frame) + ".png"), x, y); };
  auto page = [&](int frame) { return at(frame, 240, 100); };
  // The arrows' plates are read beside their arrowheads, where they are flat.
  auto leftArrow = [&](int frame) { return Near(at(frame, 9, 136), kArrow); };

  // The first page after the logo, its left arrow still hidden.
  int first = 0;
  for (int frame = 200; frame <= 400 && !first; frame += 4)
    if (Near(page(frame), kSky)) first = frame;
  ASSERT_GT(first, 0) << "spread 1 never showed after the logo\n" << run.output;
  EXPECT_GE(first, 240) << "the logo comes first";
  EXPECT_FALSE(leftArrow(first)) << at(first, 9, 136);
  int shown = 0;
  for (int frame = first; frame <= first + 180 && !shown; frame += 4)
    if (leftArrow(frame)) shown = frame;
  ASSERT_GT(shown, 0) << "the left arrow never came";
  EXPECT_GE(shown - first, 60) << "about 1.5 s after the page";
  EXPECT_LE(shown - first, 130);

  // Each turn checked by the page the next one reaches: the swipe went to
  // page 2 (else the key would reach spread 0), the key back to page 1 (else
  // the tap would enter the mini-game), the tap to page 2 (else the key
  // would stay in the spread).
  EXPECT_TRUE(Near(page(496), kSky)) << page(496);
  EXPECT_TRUE(Near(page(564), kSky)) << page(564) << ": not spread 0's cover " << kCover;
  EXPECT_TRUE(Near(page(644), kSky)) << page(644) << ": not yet the mini-game";
  EXPECT_TRUE(Near(page(720), kIntro)) << page(720) << ": the mini-game's intro";
  EXPECT_EQ(run.output.find("CreateScene failed"), std::string::npos) << run.output;
}

// Two runs of PageBook's title page on one device: in the first (a new
// save) the right and menu arrows pulse their yellow glow (their blue falls
// away from the arrow's white) from the overlay's first refresh on; the save
// at its end ends the hints, so the next run shows them steady.
TEST(PageBookOverlayRun, TheTitlePageOfANewSaveBlinksTheArrowsAndTheNextRunShowsThemSteady) {
  const int kFrom = 130, kFrames = 200;
  struct Arrow {
    const char* name;
    int x, y;
  } const arrows[] = {{"right arrow", 445, 136}, {"menu arrow", 226, 20}};
  TempFolder dir;
  const std::string book = PageBookRun::CopyPageBook(dir, 0);
  std::string frames;
  for (int i = kFrom; i <= kFrames; i += 2) frames += (i > kFrom ? "," : "") + std::to_string(i);
  // The lowest and highest blue of each arrow over the captured frames.
  auto run = [&](const std::string& cap) {
    RunResult result =
        RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --capture " + Quote(dir / cap) +
                         " --capture-at " + frames + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<std::pair<int, int>> blues;
    for (const Arrow& a : arrows) {
      std::pair<int, int> range{256, -1};
      for (int f = kFrom; f <= kFrames; f += 2) {
        const int b = PixelOf(dir / (cap + "/" + std::to_string(f) + ".png"), a.x, a.y).b;
        range.first = std::min(range.first, b);
        range.second = std::max(range.second, b);
      }
      blues.push_back(range);
    }
    return blues;
  };
  const std::vector<std::pair<int, int>> first = run("cap1");
  EXPECT_EQ(1, PageBookRun::SaveWord(dir, "next arrow hint done"));
  EXPECT_EQ(1, PageBookRun::SaveWord(dir, "menu arrow hint done"));
  const std::vector<std::pair<int, int>> next = run("cap2");
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_LT(first[i].first, 150) << arrows[i].name << " glows";
    EXPECT_GT(first[i].second, 230) << arrows[i].name << " fades back to white";
    EXPECT_GE(next[i].first, 240) << arrows[i].name << " steady and shown in the next run";
  }
}

}  // namespace
