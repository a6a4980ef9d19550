#include "ZuliHost/SoundFileStream.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/SoundSamples.h"

using ZuliHost::AudioMixer;
using ZuliHost::SoundFileStream;
using ZuliHost::SoundSamples;

namespace {

// Frame k of channel c of the test files: values float samples hold exactly,
// whose halves are exact too.
float Sample(std::size_t k, int c) { return static_cast<float>(k % 509) / 512 - 0.25f * c; }

struct Case {
  const char* what;
  int rate, channels;
  std::size_t frames;
};

// The sound as its readers meet it, asking for `step` frames more each time.
std::vector<float> ReadInSteps(SoundSamples& sound, std::size_t step) {
  std::vector<float> frames;
  for (std::size_t asked = step;; asked += step) {
    const std::size_t ready = sound.Ready(asked);
    while (frames.size() / 2 < ready) {
      std::size_t run = 0;
      const float* from = sound.At(frames.size() / 2, run);
      frames.insert(frames.end(), from, from + std::min(run, ready - frames.size() / 2) * 2);
    }
    if (ready < asked) return frames;
  }
}

}  // namespace

// A file decoded as it plays gives the frames the whole file brought to the
// mixer's format would: stereo as it is, mono on both sides, further
// channels left out, and a 22050 Hz sound with a new frame halfway between
// each two of the file's, whatever pieces its readers ask for.
TEST(SoundFileStream, GivesTheWholeFilesFramesInTheMixersFormatPieceByPiece) {
  static_assert(AudioMixer::kRate == 44100, "the cases double 22050 Hz");
  const Case cases[] = {
      {"mono at half the rate", 22050, 1, 10000},
      {"three channels at half the rate", 22050, 3, 10000},
      {"stereo at the mixer's rate", 44100, 2, 40000},
      {"an empty file", 22050, 1, 0},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "sound.wav";
    SF_INFO info{};
    info.samplerate = c.rate;
    info.channels = c.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    std::vector<float> file;
    for (std::size_t k = 0; k < c.frames; ++k)
      for (int ch = 0; ch < c.channels; ++ch) file.push_back(Sample(k, ch));
    sf_writef_float(out, file.data(), static_cast<sf_count_t>(c.frames));
    sf_close(out);

    std::vector<float> expected;
    auto side = [&](std::size_t k, int ch) { return Sample(k, c.channels > 1 ? ch : 0); };
    for (std::size_t k = 0; k < c.frames; ++k) {
      for (int ch = 0; ch < 2; ++ch) expected.push_back(side(k, ch));
      if (c.rate == AudioMixer::kRate || k + 1 == c.frames) continue;
      for (int ch = 0; ch < 2; ++ch) expected.push_back((side(k, ch) + side(k + 1, ch)) / 2);
    }
    for (std::size_t step : {std::size_t{1}, std::size_t{735}, std::size_t{1} << 20}) {
      SCOPED_TRACE("read " + std::to_string(step) + " frames at a time");
      SF_INFO read{};
      SNDFILE* in = sf_open(path.c_str(), SFM_READ, &read);
      ASSERT_NE(in, nullptr);
      auto sound = SoundFileStream::Open(in, read.channels, read.samplerate, static_cast<std::size_t>(read.frames));
      EXPECT_EQ(ReadInSteps(*sound, step), expected);
      EXPECT_TRUE(sound->IsComplete() && sound->IsWhole());
    }
  }
}
