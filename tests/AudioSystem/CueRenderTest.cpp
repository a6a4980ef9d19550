#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Base/File.h"
#include "SoundTestSupport.h"

namespace {

const int kFrameMs = 20;  // the render command's frame

// Start times in seconds of the sounds in a stereo WAV file: a sound starts
// where the signal rises after at least 50 ms of silence.
std::vector<double> Onsets(const std::string& path, int& rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  rate = info.samplerate;
  std::vector<double> onsets;
  const size_t quietNeeded = static_cast<size_t>(info.samplerate / 20);
  size_t quiet = quietNeeded;
  for (sf_count_t f = 0; f < info.frames; ++f) {
    const float level = std::fabs(samples[static_cast<size_t>(f * info.channels)]);
    if (level > 0.02f) {
      if (quiet >= quietNeeded) onsets.push_back(static_cast<double>(f) / info.samplerate);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsets;
}

TEST(CueRender, ThreeSoundsOfACueAreMixedAtTheirTimes) {
  TempFolder dir;
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) SoundTest::WriteTone(dir / name, 0.2);
  WriteAll(dir / "cues.xml", R"(<SoundCues><SoundCue SoundCueName="Three" SequenceName="s">
      <SoundNode FilePath="sounds\a.wav" WaitTime="0" Volume="100"/>
      <SoundNode FilePath="b.wav" WaitTime="300" Volume="100"/>
      <SoundNode FilePath="c.wav" WaitTime="200" Volume="100"/></SoundCue></SoundCues>)");
  const std::string out = dir / "out.wav";
  const std::string command = std::string("'" STORYLOOM_TOOL "' cue render '") + (dir / "cues.xml") + "' Three '" +
                              out + "' > '" + (dir / "log.txt") + "' 2>&1";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadAll(dir / "log.txt");

  int rate = 0;
  const std::vector<double> onsets = Onsets(out, rate);
  ASSERT_EQ(onsets.size(), 3u);
  // Each sound lasts 0.2 s. The sound system sees a sound's end in the frame
  // after the mix ran out, and the wait counts from the run after that.
  const double frame = kFrameMs / 1000.0;
  const double expected[] = {0.0, 0.2 + frame + 0.3, 0.2 + frame + 0.3 + 0.2 + frame + 0.2};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(onsets[i], expected[i], frame + 0.002) << "sound " << i;
}

TEST(CueRender, AnUnknownCueFailsAndWritesNoFile) {
  TempFolder dir;
  WriteAll(dir / "cues.xml", R"(<SoundCues/>)");
  const std::string out = dir / "out.wav";
  const std::string command =
      std::string("'" STORYLOOM_TOOL "' cue render '") + (dir / "cues.xml") + "' Nope '" + out + "' > /dev/null 2>&1";
  const int raw = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
  EXPECT_FALSE(File::isFileExist(out.c_str()));
}

}  // namespace
