// The page elements of PageBook's spread 3 played by zuli-host: the owl, a
// touch animation, rests in its idle animation; a tap plays its press
// animation and starts its follower sound, and once idle again it plays its
// one random animation after its idle time. The fox, a draggable character,
// dragged against the unseen wall and ledge stops at their edges, the drags report
// no press and do not turn the page, and a tap does; the dial touched left
// of its centre shows 75.
#include <gtest/gtest.h>

#include <string>

#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const Rgb kRest{120, 70, 30}, kLook{240, 220, 40}, kFlap{255, 255, 255};
const int kFrames = 300, kTap = 100;
const double kHootHz = 1100;

TEST(PageBookElementsRun, ATapPlaysTheOwlsPressThenItsSoundThenItLooksAroundWhenIdle) {
  TempFolder dir;
  KeepHudFromTouches(CopyPageBook(dir, 3));
  ASSERT_TRUE(PrepareSave(dir, {{"read mode", 1}, {"latest spread", -1}, {"latest page", -1}}));
  WriteAll(dir / "events.txt", std::to_string(kTap) + " touch 330 130\n" + std::to_string(kTap + 6) + " release\n");
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --events " +
                                   Quote(dir / "events.txt") + " --audio-out " + Quote(dir / "out.wav") +
                                   " --capture " + Quote(dir / "cap") + " --capture-at " + EveryFrame(kFrames) + " " +
                                   Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
  ASSERT_EQ(run.status, 0) << run.output;
  auto owl = [&](int frame) { return At(dir, frame, 330, 130); };
  EXPECT_TRUE(Near(owl(kTap - 1), kRest)) << owl(kTap - 1);
  // The press animation (20 frames) from the tap's frame.
  EXPECT_TRUE(Near(owl(kTap + 1), kFlap)) << owl(kTap + 1);
  const Mix mix = ReadMix(dir / "out.wav");
  // A press-started animation passes its start on to its followers with the
  // press: the hoot (0.5 s) comes with it.
  EXPECT_LT(mix.Strength(kTap - 20, kTap, kHootHz), 0.03);
  EXPECT_GT(mix.Strength(kTap + 2, kTap + 25, kHootHz), 0.1);
  EXPECT_LT(mix.Strength(kTap + 40, kTap + 60, kHootHz), 0.03);
  // Idle again, "Random3", its only random animation, comes after the idle
  // time of 600 (counted down by a frame's time per 50 ms tick), then rest.
  int looked = 0;
  for (int frame = kTap; frame <= kFrames && !looked; ++frame)
    if (Near(owl(frame), kLook)) looked = frame;
  ASSERT_GT(looked, 0) << "the random animation never played";
  EXPECT_GE(looked - kTap, 20 + 36);
  EXPECT_LE(looked - kTap, 20 + 3 * 36 + 60);
  EXPECT_TRUE(Near(owl(kFrames), kRest)) << owl(kFrames);
}

const Rgb kPaper{250, 240, 210}, kFox{200, 80, 40}, kBar{40, 120, 200};
const double kYipHz = 1320;

// A touch at (x, y) from `frame` on, moved by (dx, dy) per frame `steps`
// times, released two frames after the last move.
std::string Drag(int frame, int x, int y, int dx, int dy, int steps) {
  std::string events = std::to_string(frame) + " touch " + std::to_string(x) + " " + std::to_string(y) + "\n";
  for (int i = 1; i <= steps; ++i)
    events +=
        std::to_string(frame + i) + " touch " + std::to_string(x + i * dx) + " " + std::to_string(y + i * dy) + "\n";
  return events + std::to_string(frame + steps + 2) + " release\n";
}

TEST(PageBookElementsRun, TheFoxStopsAtTheWallAndTheLedgeAndTheDialShowsSeventyFive) {
  TempFolder dir;
  KeepHudFromTouches(CopyPageBook(dir, 3));
  ASSERT_TRUE(PrepareSave(dir, {{"read mode", 1}, {"latest spread", -1}, {"latest page", -1}}));
  // The fox (40 x 40 from (60, 170)) dragged 120 px right into the wall
  // (x 160..200, y 150..230), then 100 px up into the ledge (y 120,
  // x 100..200); then a tap on it, and a touch left of the dial's centre
  // (280, 200).
  const int right = 100, up = 130, tap = 160, dial = 200, frames = 230;
  WriteAll(dir / "events.txt", Drag(right, 80, 190, 10, 0, 12) + Drag(up, 139, 190, 0, -10, 10) +
                                   Drag(tap, 139, 150, 0, 0, 0) + Drag(dial, 260, 200, 0, 0, 0));
  RunResult run = RunHost(dir, "--virtual-clock --frames " + std::to_string(frames) + " --events " +
                                   Quote(dir / "events.txt") + " --audio-out " + Quote(dir / "out.wav") +
                                   " --capture " + Quote(dir / "cap") + " --capture-at " + EveryFrame(frames) + " " +
                                   Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_TRUE(Near(At(dir, right - 1, 61, 190), kFox)) << At(dir, right - 1, 61, 190);
  // Against the wall its right edge stops on the wall's left edge (x 160,
  // the wall's first column never drawn), the finger 40 px further on; under
  // the ledge its top edge stops on the segment (y 120).
  struct {
    int frame, x, y;
    bool fox;
    const char* what;
  } const pixels[] = {
      {up - 5, 119, 190, false, "left of the stopped fox"},
      {up - 5, 120, 190, true, "its left column"},
      {up - 5, 159, 190, true, "its right column"},
      {up - 5, 160, 190, false, "the wall's first column"},
      {tap - 5, 139, 119, false, "above the ledge"},
      {tap - 5, 139, 120, true, "its top row under the ledge"},
      {tap - 5, 159, 159, true, "its bottom right pixel, still off the wall"},
      {tap - 5, 139, 160, false, "below the fox"},
  };
  for (const auto& p : pixels) {
    const Rgb c = At(dir, p.frame, p.x, p.y);
    EXPECT_EQ(Near(c, kFox), p.fox) << p.what << " at (" << p.x << ", " << p.y << ") in frame " << p.frame << ": " << c;
  }
  // The page did not turn under the drags (its mark at (25, 65)).
  const Rgb mark{60, 200, 190};
  EXPECT_TRUE(Near(At(dir, dial - 1, 25, 65), mark)) << At(dir, dial - 1, 25, 65);
  // Only the tap is a press: its yip comes when the press timer fires, 200 ms
  // after the touch.
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_LT(mix.Strength(right, tap, kYipHz), 0.03);
  EXPECT_GT(mix.Strength(tap + 14, tap + 40, kYipHz), 0.1);
  // The dial's knob (y 234..242) stands at x 250 + its value.
  auto knob = [&](int frame, int value) {
    return Near(At(dir, frame, 250 + value, 238), kBar) && Near(At(dir, frame, 251 + value, 238), kBar) &&
           Near(At(dir, frame, 249 + value, 238), kPaper) && Near(At(dir, frame, 252 + value, 238), kPaper);
  };
  EXPECT_TRUE(knob(dial - 1, 0)) << "0 before the touch";
  EXPECT_TRUE(knob(frames, 75)) << At(dir, frames, 324, 238) << " " << At(dir, frames, 325, 238);
}

}  // namespace
