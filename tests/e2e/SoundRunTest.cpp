/*
 * Plays a generated tone through the host on a virtual clock and measures the captured mix. The
 * test writes a title folder holding the tone and a sound list, runs the host with the fixture
 * application for 90 frames, then reads the output file back to check its length, channels,
 * loudness and timing.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HostRun.h"

namespace {

using namespace HostRun;

const int kRate = 44100;

// One second of a mono tone at 22050 Hz.
void WriteTone(const std::string& path) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  std::vector<float> samples(22050);
  // Peaks at 0.5, so the 0.4 asked of the left channel below leaves some room for loss in the mix.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.2f);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
}

TEST(SoundRun, AHardLeftToneIsCapturedInTheLeftChannelForOneSecond) {
  TempFolder dir;
  const std::string title = MakeTitle(dir, "Title", "{}");
  WriteTone(title + "/tone.wav");
  // Pan 128 is read back as -128: hard left.
  WriteAll(title + "/sounds.xml", R"(<SFXList><SFXNode SFXName="tone">
      <SFXSample FileName="tone.wav" Volume="255" Pan="128" Priority="128"/></SFXNode></SFXList>)");
  const std::string out = dir / "out.wav";
  RunResult run = RunHost(dir, "--virtual-clock --frames 90 --audio-out " + Quote(out) + " " +
                                   Quote(SOUND_FIXTURE_APP) + " " + Quote(title));
  ASSERT_EQ(run.status, 0) << run.output;

  SF_INFO info{};
  SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << run.output;
  ASSERT_EQ(info.channels, 2);
  ASSERT_EQ(info.samplerate, kRate);
  // Samples are interleaved: frame f has its left at f * 2 and its right at f * 2 + 1.
  std::vector<float> mix(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(file, mix.data(), info.frames);
  sf_close(file);
  EXPECT_NEAR(static_cast<double>(info.frames) / kRate, 1.5, 1.0 / 60) << "90 frames were mixed";

  long first = -1, last = -1;
  float leftPeak = 0, rightPeak = 0;
  for (long f = 0; f < info.frames; ++f) {
    const float left = std::fabs(mix[f * 2]), right = std::fabs(mix[f * 2 + 1]);
    leftPeak = std::max(leftPeak, left);
    rightPeak = std::max(rightPeak, right);
    // Only the outermost loud samples are kept, so the sine's zero crossings do not shorten the
    // measured span.
    if (left > 0.01f) {
      if (first < 0) first = f;
      last = f;
    }
  }
  EXPECT_GT(leftPeak, 0.4f) << "the tone at full volume";
  EXPECT_EQ(rightPeak, 0.0f) << "nothing on the right";
  // A silent left channel leaves -1 here, which would pass the next check.
  ASSERT_GE(first, 0);
  EXPECT_LT(first, kRate / 60) << "the tone starts with the application";
  // Without rate conversion the 22050 samples would last only 0.5 s at 44100 Hz.
  EXPECT_NEAR(static_cast<double>(last - first + 1) / kRate, 1.0, 1.0 / 60);
}

}  // namespace
