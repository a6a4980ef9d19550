// PageBook's page-flow spread 3 played by zuli-host: its page scene starts
// the first page's controls on its first frame (the page's mark, narration,
// music, ambient), the music's end ends the page in read-to-me and the page
// turns a second later; reading with me keeps the page and brings in the
// ambient once the music is over.
#include <gtest/gtest.h>

#include <string>

#include "PageBookRun.h"

namespace {

using namespace PageBookRun;

const int kFrames = 260;
const double kMusicHz = 220, kAmbientHz = 330, kNarrationHz = 440;

// The page shown in a frame: the mark of page n is a square at (40 n - 15, 65).
int PageShown(const TempFolder& dir, int frame) {
  const Rgb paper{250, 240, 210};
  int shown = 0;
  for (int n = 1; n <= 4; ++n) {
    const Rgb c = At(dir, frame, 40 * n - 15, 65);
    if (!Near(c, paper) && c.g > 190 && c.g < 210) shown = shown ? -1 : n;
  }
  return shown;
}

// The first frame at or after `from` that shows `page`; 0 when none does.
int FirstFrameOf(const TempFolder& dir, int page, int from = 1) {
  for (int frame = from; frame <= kFrames; ++frame)
    if (PageShown(dir, frame) == page) return frame;
  return 0;
}

// Spread 3 in the saved reading mode, with every frame and the sound kept.
RunResult PlaySpreadThree(const TempFolder& dir, int mode) {
  CopyPageBook(dir, 3);
  EXPECT_TRUE(PrepareSave(dir, {{"read mode", mode}, {"latest spread", -1}, {"latest page", -1}}));
  return RunHost(dir, "--virtual-clock --frames " + std::to_string(kFrames) + " --audio-out " + Quote(dir / "out.wav") +
                          " --capture " + Quote(dir / "cap") + " --capture-at " + EveryFrame(kFrames) + " " +
                          Quote(STORYLOOM_LIB) + " " + Quote(dir / "PageBook"));
}

TEST(PageBookPagesRun, ReadToMeTurnsThePageTheFirstFrameASecondAfterTheMusicEnds) {
  TempFolder dir;
  RunResult run = PlaySpreadThree(dir, 0);
  ASSERT_EQ(run.status, 0) << run.output;
  const int first = FirstFrameOf(dir, 1);
  ASSERT_GT(first, 0) << "page 1 never showed\n" << run.output;
  const int second = FirstFrameOf(dir, 2, first);
  ASSERT_GT(second, 0) << "the page never turned\n" << run.output;

  const Mix mix = ReadMix(dir / "out.wav");
  ASSERT_GT(mix.rate, 0);
  // The narration starts with the page and speaks over the music, which is
  // heard once the narration is done; the ambient plays at volume 0.
  EXPECT_GT(mix.Strength(first, first + 40, kNarrationHz), 0.1);
  EXPECT_GT(mix.Strength(first + 80, first + 110, kMusicHz), 0.1);
  EXPECT_LT(mix.Strength(first, kFrames, kAmbientHz), 0.01);
  // The narration's end ended no page: the page turns only after the music's.
  const double musicEnd = mix.LastSoundMs();
  EXPECT_GT(musicEnd, (first + 110) * 1000.0 / 60);
  const double turn = second * 1000.0 / 60;
  EXPECT_GE(turn - musicEnd, 1000.0 - 1000.0 / 60) << "turned at frame " << second;
  // The sound's end is reported in the frame after it is heard out.
  EXPECT_LE(turn - musicEnd, 1000.0 + 4 * 1000.0 / 60) << "turned at frame " << second;
  EXPECT_EQ(SaveWord(dir, "latest page"), 2);
  EXPECT_EQ(SaveWord(dir, "latest spread"), 3);
}

TEST(PageBookPagesRun, ReadingWithMeKeepsThePageAndTheAmbientComesInAfterTheMusic) {
  TempFolder dir;
  RunResult run = PlaySpreadThree(dir, 1);
  ASSERT_EQ(run.status, 0) << run.output;
  const int first = FirstFrameOf(dir, 1);
  ASSERT_GT(first, 0) << run.output;
  EXPECT_EQ(PageShown(dir, kFrames), 1) << "the page must not turn by itself";

  const Mix mix = ReadMix(dir / "out.wav");
  EXPECT_GT(mix.Strength(first, first + 40, kNarrationHz), 0.1);
  // The ambient waits for the music (2 s from the page's start), then rises.
  EXPECT_LT(mix.Strength(first, first + 110, kAmbientHz), 0.01);
  EXPECT_GT(mix.Strength(kFrames - 30, kFrames, kAmbientHz), 0.05);
  EXPECT_EQ(SaveWord(dir, "latest page"), 1);
}

// The page's music as a MIDI file, the platform tests' tune (2027 ms: 220,
// 262, 294 and 392 Hz, half a second each): heard once the narration is
// done, and its end turns the page in read-to-me a second later, as a
// WAV's does. Frames are captured only around the page's start and turn.
TEST(PageBookPagesRun, MidiMusicIsHeardAndItsEndTurnsThePage) {
  TempFolder dir;
  const std::string spread = CopyPageBook(dir, 3) + "/Data/PageBook/Spread03/";
  WriteAll(spread + "Audio/music.mid", ReadAll(MIDI_TUNE));
  std::string xml = ReadAll(spread + "Spread03.xml");
  const std::size_t at = xml.find("FilePath=\"music.wav\"");
  ASSERT_NE(at, std::string::npos);
  WriteAll(spread + "Spread03.xml", xml.replace(at, 20, "FilePath=\"music.mid\""));
  ASSERT_TRUE(PrepareSave(dir, {{"read mode", 0}, {"latest spread", -1}, {"latest page", -1}}));
  std::string frames;
  for (int f = 1; f <= kFrames; ++f)
    if (f <= 20 || (f >= 170 && f <= 220)) frames += (frames.empty() ? "" : ",") + std::to_string(f);
  RunResult run = RunHost(dir, "--virtual-clock --frames 220 --audio-out " + Quote(dir / "out.wav") + " --capture " +
                                   Quote(dir / "cap") + " --capture-at " + frames + " " + Quote(STORYLOOM_LIB) + " " +
                                   Quote(dir / "PageBook"));
  ASSERT_EQ(run.status, 0) << run.output;
  const int first = FirstFrameOf(dir, 1);
  ASSERT_GT(first, 0) << run.output;
  const Mix mix = ReadMix(dir / "out.wav");
  // The tune's last note, a piano's G fading, well above its neighbours.
  const double note = mix.Strength(first + 92, first + 118, 392);
  EXPECT_GT(note, 0.005) << run.output;
  EXPECT_GT(note, 4 * mix.Strength(first + 92, first + 118, 370));
  EXPECT_GT(note, 4 * mix.Strength(first + 92, first + 118, 415));
  const double musicEnd = mix.LastSoundMs();
  EXPECT_NEAR(musicEnd - first * 1000.0 / 60, 2027, 50) << "the whole tune, from the page's start";
  const int second = FirstFrameOf(dir, 2, 170);
  ASSERT_GT(second, 0) << "the page never turned\n" << run.output;
  EXPECT_GE(second * 1000.0 / 60 - musicEnd, 1000.0 - 1000.0 / 60);
  EXPECT_LE(second * 1000.0 / 60 - musicEnd, 1000.0 + 4 * 1000.0 / 60);
}

}  // namespace
