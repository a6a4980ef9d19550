// PageBook's step-by-step mini-game played by zuli-host from spread 1 page 2:
// the right-arrow key shows the intro, its start button launches the game,
// a picture dropped into its container shows the right item, "done" plays
// the closing voice-over whose end shows the outro, and the outro's start
// button opens the reading path's next spread.
#include <gtest/gtest.h>

#include <string>

#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const Rgb kIntro{150, 60, 200};
const Rgb kOutro{30, 170, 160};
const Rgb kGameBack{250, 240, 220};
const Rgb kBox{60, 120, 60};
const Rgb kRightItem{200, 60, 60};
const Rgb kSpreadTwo{255, 255, 255};
const double kClosingHz = 400;
const int kFrames = 800, kEvery = 4;
const int kLaunch = 300, kDrop = 510, kDone = 600, kLeave = 720;

// The first captured frame in [from, to] whose pixel (x, y) is near `colour`; 0 when none.
int FirstShowing(const TempFolder& dir, int from, int to, int x, int y, const Rgb& colour) {
  for (int frame = from + (kEvery - from % kEvery) % kEvery; frame <= to; frame += kEvery)
    if (Near(At(dir, frame, x, y), colour)) return frame;
  return 0;
}

TEST(PageBookMiniGameRun, FromTheIntroThroughTheGameAndOutroToTheNextSpread) {
  TempFolder dir;
  const std::string book = CopyPageBook(dir, 1, 2);
  KeepHudFromTouches(book);
  // Key 0x1 enters the mini-game from the page; "T_Start" (200..280,
  // 180..240) launches it; the picture at (40, 180) goes into the container
  // at (150, 150); "done" sits at (400, 20); "T_Start" again leaves.
  WriteAll(dir / "events.txt", "150 buttons 0x1\n152 buttons 0\n" + std::to_string(kLaunch) +
                                   " touch 240 210\n304 release\n500 touch 70 210\n502 touch 100 205\n"
                                   "504 touch 150 200\n506 touch 200 200\n" +
                                   std::to_string(kDrop) + " release\n" + std::to_string(kDone) +
                                   " touch 430 50\n604 release\n" + std::to_string(kLeave) +
                                   " touch 240 210\n724 release\n");
  std::string frames;
  for (int i = kEvery; i <= kFrames; i += kEvery) frames += (i > kEvery ? "," : "") + std::to_string(i);
  RunResult run =
      RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --events " + Quote(dir / "events.txt") +
                       " --audio-out " + Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") +
                       " --capture-at " + frames + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
  ASSERT_EQ(run.status, 0) << run.output;

  const int intro = FirstShowing(dir, 152, kLaunch, 240, 100, kIntro);
  ASSERT_GT(intro, 0) << "the intro never showed\n" << run.output;
  EXPECT_TRUE(Near(At(dir, intro, 240, 210), {245, 245, 245})) << "its start button";
  const int game = FirstShowing(dir, kLaunch, kDrop, 240, 100, kGameBack);
  ASSERT_GT(game, 0) << "the game never showed\n" << run.output;
  EXPECT_TRUE(Near(At(dir, kDrop - 6, 230, 230), kBox)) << "the empty container before the drop";
  EXPECT_TRUE(Near(At(dir, kDrop + 10, 230, 230), kRightItem)) << "the right item's picture after it";
  EXPECT_TRUE(Near(At(dir, kDone - 4, 230, 230), kRightItem));

  // The closing voice-over (0.6 s) is heard before the outro, which shows
  // once it has ended.
  const int outro = FirstShowing(dir, kDone, kLeave, 240, 100, kOutro);
  ASSERT_GT(outro, 0) << "the outro never showed\n" << run.output;
  EXPECT_GE(outro, kDone + 36) << "not before the voice-over's end";
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(mix.Strength(kDone + 4, kDone + 34, kClosingHz), 0.05);
  EXPECT_LT(mix.Strength(kDrop + 10, kDone, kClosingHz), 0.01);

  const int back = FirstShowing(dir, kLeave, kFrames, 240, 100, kSpreadTwo);
  ASSERT_GT(back, 0) << "the book never came back\n" << run.output;
  EXPECT_EQ(2, SaveWord(dir, "latest spread"));
  EXPECT_EQ(1, SaveWord(dir, "latest page"));
  EXPECT_EQ(run.output.find("trigger not found"), std::string::npos) << run.output;
}

}  // namespace
