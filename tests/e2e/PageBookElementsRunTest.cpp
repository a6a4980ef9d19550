// The page elements of PageBook's spread 3 played by zuli-host: the owl, a
// touch animation, rests in its idle animation; a tap plays its press
// animation and starts its follower sound, and once idle again it plays its
// one random animation after its idle time.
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
  RunResult run =
      RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --events " + Quote(dir / "events.txt") +
                       " --audio-out " + Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                       EveryFrame(kFrames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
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

}  // namespace
