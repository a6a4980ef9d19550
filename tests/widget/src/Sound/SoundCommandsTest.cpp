/*
 * Runs the command line tool's "sound render" as a separate process and checks its exit status,
 * its printed text and the WAV files it writes. A temporary folder gets a one-second tone and a
 * small project; the rendered files are then read back for length and peak.
 */
#include <sndfile.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ToolRun.h"

namespace {

// The frames of a rendered file and its loudest sample.
bool ReadWav(const std::string& path, long& frames, float& peak) {
  // libsndfile wants the format field zero when opening for reading, hence the cleared struct. On
  // failure the outputs are left untouched.
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  // Samples are interleaved, so the buffer holds frames times channels.
  std::vector<float> s(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_float(f, s.data(), info.frames);
  sf_close(f);
  frames = static_cast<long>(info.frames);
  peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  return true;
}

TEST(LarkspurToolSound, RenderMixesACueIntoAWavFile) {
  TempFolder dir;
  mkdir((dir / "res").c_str(), 0755);
  mkdir((dir / "res/Sound").c_str(), 0755);
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open((dir / "res/Sound/ding.wav").c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(i * 0.1f);
  sf_writef_float(f, tone.data(), static_cast<sf_count_t>(tone.size()));
  sf_close(f);
  const std::string project = dir / "res/Sound/Test.soundproject";
  WriteAll(project,
           "<P><G><Cue Name=\"ding\" Volume=\"50\"><N Name=\"Wave\" FileName=\"ding.wav\"/></Cue>"
           "<Cue Name=\"loop\"><N Name=\"Loop\" LoopCount=\"-1\" Children=\"1;\"/><N Name=\"Wave\" "
           "FileName=\"ding.wav\"/></Cue>"
           "</G></P>");

  ToolRun run = runToolAt(LARKSPUR_TOOL_PATH, "sound render " + project + " ding " + (dir / "ding-out.wav"));
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with position 0 tests whether the output starts with this text.
  EXPECT_EQ(run.out.rfind(dir / "ding-out.wav: ding, ", 0), 0u) << "the result alone, no trace: " << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  long frames = 0;
  float peak = 0;
  ASSERT_TRUE(ReadWav(dir / "ding-out.wav", frames, peak));
  // The tone lasts one second and the output has 44100 frames a second, though the source has
  // 22050. The tolerance is 44100 / 30 = 1470 frames.
  EXPECT_NEAR(frames, 44100, 44100 / 30) << "as long as the cue";
  // The tone's peak 0.5 times the cue's volume of 50 percent gives 0.25.
  EXPECT_NEAR(peak, 0.25f, 0.02f) << "at the cue's volume";

  // An endless cue has no length of its own, so --seconds sets it: 44100 * 2.5 = 110250 frames.
  run = runToolAt(LARKSPUR_TOOL_PATH, "sound render " + project + " loop " + (dir / "loop.wav") + " --seconds 2.5");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(ReadWav(dir / "loop.wav", frames, peak));
  EXPECT_NEAR(frames, 44100 * 2.5, 44100 / 30);

  EXPECT_EQ(runToolAt(LARKSPUR_TOOL_PATH, "sound render " + project + " nope " + (dir / "x.wav")).status, 1);
  WriteAll(dir / "bad.soundproject", "<P><G><Cue><N Name=\"Echo\"/></Cue></G></P>");
  run = runToolAt(LARKSPUR_TOOL_PATH, "sound render " + (dir / "bad.soundproject") + " c " + (dir / "x.wav"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("soundNode != __null"), std::string::npos) << run.err;
  // A negative length is a usage error with status 2, unlike the unknown cue and broken project
  // above, which give 1.
  EXPECT_EQ(
      runToolAt(LARKSPUR_TOOL_PATH, "sound render " + project + " ding " + (dir / "x.wav") + " --seconds -1").status,
      2);
}

}  // namespace
