// PageBook's story-text spread 2 played by zuli-host: while the narration
// plays, the words of the reader's level light up one after another in the
// windows its "TimeParam" gives (the current word red, those read grey,
// those to come black), all black after the last; a touch on the word with
// its own text control lights it and plays its sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const int kFrames = 240;
const int kWordFrames = 36;  // each narrated word lasts 0.6 s
const double kHootHz = 990;
RunResult PlaySpreadTwo(const TempFolder& dir) {
  const std::string book = CopyPageBook(dir, 2);
  // The text elements' font, and the HUD kept from taking the touches.
  std::system(("mkdir -p " + Quote(book + "/Data/Fonts") + " && cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf " +
               Quote(book + "/Data/Fonts/ZOVirevuDode.ttf"))
                  .c_str());
  KeepHudFromTouches(book);
  // "hoot", the second word, is touched well after the narration.
  WriteAll(dir / "events.txt", "200 touch 165 142\n206 release\n");
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --events " + Quote(dir / "events.txt") +
                          " --audio-out " + Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") +
                          " --capture-at " + EveryFrame(kFrames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
}

TEST(PageBookStoryRun, TheWordsLightUpInTheirTimeWindowsAndATouchedWordPlaysItsSound) {
  TempFolder dir;
  RunResult run = PlaySpreadTwo(dir);
  ASSERT_EQ(run.status, 0) << run.output;
  auto words = [&](int frame) {
    Frame f;
    EXPECT_TRUE(f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) << frame;
    return WordsOf(f);
  };
  int first = 0;
  for (int frame = 1; frame <= kFrames && !first; ++frame) {
    const std::vector<Ink> w = words(frame);
    if (!w.empty() && w[0] == kRed) first = frame;
  }
  ASSERT_GT(first, 0) << "the first word never lit\n" << run.output;
  // The level-2 text of four words, the middle of each word's window.
  const std::string expected[] = {"red black black black", "grey red black black", "grey grey red black",
                                  "grey grey grey red"};
  for (int n = 0; n < 4; ++n) {
    const int frame = first + n * kWordFrames + kWordFrames / 2;
    EXPECT_EQ(Describe(words(frame)), expected[n]) << "frame " << frame;
  }
  EXPECT_EQ(Describe(words(first + 4 * kWordFrames + 10)), "black black black black") << "after the last value";
  // The touched word lights up and its own control's sound plays.
  EXPECT_EQ(Describe(words(206)), "black red black black");
  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_LT(mix.Strength(1, 200, kHootHz), 0.01);
  EXPECT_GT(mix.Strength(202, 230, kHootHz), 0.1);
}

}  // namespace
