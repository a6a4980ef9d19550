// PageBook's story-text spread 2 played by zuli-host: while the narration
// plays, the words of the reader's level light up one after another in the
// windows its "TimeParam" gives (the current word red, those read grey,
// those to come black), all black after the last; a touch on the word with
// its own text control lights it and plays its sound. Page 2's text of three
// text pages turns its own pages as the reading reaches them and under the
// book's page turns, which reach the book only past its first text page.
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
// PageBook opening spread 2 at `page`, with the text elements' font, and
// the HUD kept from taking the touches.
std::string CopyStoryBook(const TempFolder& dir, int page) {
  const std::string book = CopyPageBook(dir, 2, page);
  std::system(("mkdir -p " + Quote(book + "/Data/Fonts") + " && cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf " +
               Quote(book + "/Data/Fonts/ZOVirevuDode.ttf"))
                  .c_str());
  KeepHudFromTouches(book);
  return book;
}

RunResult PlaySpreadTwo(const TempFolder& dir) {
  const std::string book = CopyStoryBook(dir, 1);
  // "hoot", the second word, is touched well after the narration.
  WriteAll(dir / "events.txt", "200 touch 165 142\n206 release\n");
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --events " + Quote(dir / "events.txt") +
                          " --audio-out " + Quote(dir / "out.wav") + " --capture " + Quote(dir / "cap") +
                          " --capture-at " + EveryFrame(kFrames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
}

// The words of the text line in a captured frame.
std::vector<Ink> WordsAt(const TempFolder& dir, int frame) {
  Frame f;
  EXPECT_TRUE(f.Read(dir / ("cap/" + std::to_string(frame) + ".png"))) << frame;
  return WordsOf(f);
}

TEST(PageBookStoryRun, TheWordsLightUpInTheirTimeWindowsAndATouchedWordPlaysItsSound) {
  TempFolder dir;
  RunResult run = PlaySpreadTwo(dir);
  ASSERT_EQ(run.status, 0) << run.output;
  auto words = [&](int frame) { return WordsAt(dir, frame); };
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

// Page 2 read with me (the arrows show while the narration plays): its
// ten words, 0.6 s each, stand on three lines of 3, 5 and 2 words, one
// text page each. The right-arrow key during word 5 turns to text page 3
// early; after the reading the left-arrow key turns back to text pages 2
// and 1 and then to the book's page 1 (the four words of page 1's text).
const int kTextFrames = 480;
const int kFirstLit = 11;                // the frame word 1 lights in, about
const int kEarlyTurn = kFirstLit + 170;  // late in word 5's window
const int kBackTurns[] = {kFirstLit + 380, kFirstLit + 410, kFirstLit + 440};

RunResult PlayThreePageText(const TempFolder& dir) {
  const std::string book = CopyStoryBook(dir, 2);
  EXPECT_TRUE(PrepareSave(dir, {{"read mode", 1}, {"latest spread", -1}, {"latest page", -1}}));
  std::string events = std::to_string(kEarlyTurn) + " buttons 0x1\n" + std::to_string(kEarlyTurn + 2) + " buttons 0\n";
  for (int at : kBackTurns) events += std::to_string(at) + " buttons 0x2\n" + std::to_string(at + 2) + " buttons 0\n";
  WriteAll(dir / "events.txt", events);
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(kTextFrames) + " --events " +
                          Quote(dir / "events.txt") + " --capture " + Quote(dir / "cap") + " --capture-at " +
                          EveryFrame(kTextFrames) + " " + Quote(STORYLOOM_LIB) + " " + Quote(book));
}

TEST(PageBookStoryRun, ALongTextTurnsItsOwnPagesAsItIsReadAndBeforeTheBooksPage) {
  TempFolder dir;
  RunResult run = PlayThreePageText(dir);
  ASSERT_EQ(run.status, 0) << run.output;
  auto words = [&](int frame) { return Describe(WordsAt(dir, frame)); };
  int first = 0;
  for (int frame = 1; frame <= kTextFrames && !first; ++frame)
    if (words(frame) == "red black black") first = frame;
  ASSERT_GT(first, 0) << "the first word never lit\n" << run.output;
  // The keys are set for the reading's start; they must fall in their words.
  ASSERT_LE(std::abs(first - kFirstLit), 8) << "word 1 lit in frame " << first;
  auto inWord = [&](int n) { return first + (n - 1) * kWordFrames + kWordFrames / 2; };

  // Each frame shows one text page: the words of that line only.
  const struct {
    int frame;
    const char* shown;
    const char* why;
  } steps[] = {
      {inWord(2), "grey red black", "text page 1"},
      {inWord(3), "grey grey red", "text page 1"},
      {inWord(4), "red black black black black", "the reading turned to text page 2 for its first word"},
      {first + 4 * kWordFrames + 4, "grey red black black black", "text page 2"},
      {kEarlyTurn + 8, "black black", "the key turned to text page 3, not the book's page"},
      {inWord(8), "black black", "text page 3 while line 2 is read"},
      {inWord(9), "red black", "text page 3, reached without another turn"},
      {inWord(10), "grey red", "text page 3"},
      {first + 10 * kWordFrames + 10, "black black", "after the last value: all black"},
      {kBackTurns[0] + 8, "black black black black black", "back to text page 2"},
      {kBackTurns[1] + 8, "black black black", "back to text page 1"},
  };
  for (const auto& step : steps) EXPECT_EQ(words(step.frame), step.shown) << step.why << ", frame " << step.frame;
  // Past the first text page the key turns the book back to its page 1,
  // whose text is read with its first word lit.
  bool pageOne = false;
  for (int frame = kBackTurns[2] + 2; frame <= kTextFrames && !pageOne; ++frame)
    pageOne = words(frame) == "red black black black";
  EXPECT_TRUE(pageOne) << "the book's page 1 never showed; last frame: " << words(kTextFrames);
}

}  // namespace
