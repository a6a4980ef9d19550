// Sixteen voices, fifteen WAV files and one MIDI file, 10 s of audio,
// through the sound system and the platform mixer at 60 frames a second,
// against a plain loop summing the same decoded (and rendered) samples;
// prints the CPU time per second of audio and the ratio. The MIDI file is
// rendered whole when it starts, before the frames timed (a device renders
// it on the renderer's thread in the time its frames leave); its rendering
// is timed on its own.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundFXBank.h"
#include "AudioSystem/WembSoundSystem.h"
#include "RatioReporter.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/MidiRenderer.h"

namespace {

const int kVoices = 16;
const int kSeconds = 10;
const int kRate = ZuliHost::AudioMixer::kRate;
const int kFramesPerSecond = 60;

void PutBigEndian(std::string& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// kSeconds of piano at 120 a minute: an arpeggio, a note a beat, over a bass
// note held through each bar.
std::string MidiTune() {
  std::string track("\0\xff\x51\x03\x07\xa1\x20\0\xc0\0", 10);
  const int kBeats = kSeconds * 2, kTicks = 480;
  const char arpeggio[] = {60, 64, 67, 72};
  for (int beat = 0; beat < kBeats; ++beat) {
    if (beat % 4 == 0) track += std::string("\0\x90\x30\x50", 4);
    track += std::string("\0\x90", 2) + arpeggio[beat % 4] + "\x50";
    PutBigEndian(track, 0x8000 | (kTicks >> 7 << 8) | (kTicks & 0x7f), 2);  // a beat, as a variable-length number
    track += std::string("\x80", 1) + arpeggio[beat % 4] + std::string("\0", 1);
    if (beat % 4 == 3) track += std::string("\0\x80\x30\0", 4);
  }
  track += std::string("\0\xff\x2f\0", 4);
  std::string file("MThd\0\0\0\x06\0\0\0\x01\x01\xe0MTrk", 18);
  PutBigEndian(file, static_cast<uint32_t>(track.size()), 4);
  return file + track;
}

// Stereo at the mixer's rate, so both sides sum the very same samples; the
// first voice is the MIDI tune, rendered as the mixer renders it.
struct Fixture {
  std::vector<std::string> paths;
  std::vector<std::vector<float>> decoded;
  std::string midi;
  Fixture() {
    char folder[] = "/tmp/bench-sound-XXXXXX";
    const std::string dir = mkdtemp(folder);
    midi = MidiTune();
    paths.push_back(dir + "/voice0.mid");
    std::FILE* out = std::fopen(paths[0].c_str(), "wb");
    std::fwrite(midi.data(), 1, midi.size(), out);
    std::fclose(out);
    std::vector<float> rendered;
    ZuliHost::MidiRenderer::Get().Render(midi, ZuliHost::DeviceStorage::Get().SoundFontPath(),
                                         static_cast<size_t>(kRate) * kSeconds, rendered);
    // Allocated as the decoded files are, so that the plain sum's sixteen
    // streams lie in memory as they do with sixteen files.
    decoded.emplace_back(static_cast<size_t>(kRate) * kSeconds * 2);
    std::copy_n(rendered.begin(), std::min(rendered.size(), decoded[0].size()), decoded[0].begin());
    for (int v = 1; v < kVoices; ++v) {
      const std::string path = dir + "/voice" + std::to_string(v) + ".wav";
      SF_INFO info{};
      info.samplerate = kRate;
      info.channels = 2;
      info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
      SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
      std::vector<float> samples(static_cast<size_t>(kRate) * kSeconds * 2);
      for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.05f * std::sin(static_cast<float>(i) * 0.01f * (v + 1));
      sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
      sf_close(file);
      SF_INFO readInfo{};
      file = sf_open(path.c_str(), SFM_READ, &readInfo);
      std::vector<float> back(static_cast<size_t>(readInfo.frames) * 2);
      sf_readf_float(file, back.data(), readInfo.frames);
      sf_close(file);
      paths.push_back(path);
      decoded.push_back(std::move(back));
    }
  }
  ~Fixture() {
    for (const std::string& p : paths) std::remove(p.c_str());
    rmdir(paths[0].substr(0, paths[0].rfind('/')).c_str());
  }
};

const Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

void BM_SixteenVoicesThroughSoundSystem(benchmark::State& state) {
  const Fixture& files = Files();
  ZuliHost::DeviceClock::Get().UseVirtual(true);
  std::string error;
  ZuliHost::AudioMixer::Get().Open("", error);
  const float frameMs = 1000.0f / kFramesPerSecond;
  for (auto _ : state) {
    state.PauseTiming();
    WembSound::WembSoundSystem* system = nullptr;
    WembSound::WembSoundSystem::create(&system);
    system->initialize(nullptr);
    auto* bank = new WembSound::WembSoundFXBank;
    bank->initialize(system);
    system->manageSFXBank(bank);
    WembSound::PlayParams params;
    params.volume = 200;
    for (int v = 0; v < kVoices; ++v) {
      params.pan = -128 + v * 16;
      system->playByFileName(files.paths[v].c_str(), nullptr, &params, nullptr, 0, 0, 0, 0, 0, nullptr);
    }
    ZuliHost::MidiRenderer::Get().Finish();
    // The WAV files are decoded as they play: here, as the reference's were.
    ZuliHost::AudioMixer::Get().DecodeAll();
    state.ResumeTiming();
    for (int frame = 0; frame < kSeconds * kFramesPerSecond; ++frame) {
      ZuliHost::DeviceClock::Get().Advance(1000000 / kFramesPerSecond);
      system->update(frameMs);
    }
    state.PauseTiming();
    WembSound::WembSoundSystem::destroy(system);
    state.ResumeTiming();
  }
  ZuliHost::AudioMixer::Get().Close();
}

// What starting the MIDI voice costs: its whole rendering.
void BM_MidiTuneRendering(benchmark::State& state) {
  const Fixture& files = Files();
  std::vector<float> pcm;
  for (auto _ : state) {
    ZuliHost::MidiRenderer::Get().Render(files.midi, ZuliHost::DeviceStorage::Get().SoundFontPath(),
                                         static_cast<size_t>(kRate) * kSeconds, pcm);
    benchmark::DoNotOptimize(pcm.data());
  }
}

void BM_SixteenVoicesPlainSum(benchmark::State& state) {
  const Fixture& files = Files();
  const size_t block = kRate / kFramesPerSecond;
  std::vector<float> mix(block * 2);
  float sink = 0;
  for (auto _ : state) {
    for (size_t start = 0; start < static_cast<size_t>(kRate) * kSeconds; start += block) {
      const size_t n = std::min(block, static_cast<size_t>(kRate) * kSeconds - start);
      std::fill(mix.begin(), mix.end(), 0.0f);
      for (int v = 0; v < kVoices; ++v) {
        const float* s = files.decoded[v].data() + start * 2;
        const float gain = 0.78f, left = gain, right = gain * 0.5f;
        for (size_t i = 0; i < n; ++i) {
          mix[i * 2] += s[i * 2] * left;
          mix[i * 2 + 1] += s[i * 2 + 1] * right;
        }
      }
      for (float& x : mix) x = std::clamp(x, -1.0f, 1.0f);
      sink += mix[0];
    }
    benchmark::DoNotOptimize(sink);
  }
}

BENCHMARK(BM_SixteenVoicesThroughSoundSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenVoicesPlainSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiTuneRendering)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Times are in milliseconds per iteration, one iteration being kSeconds of audio.
  const double ours = reporter.time("BM_SixteenVoicesThroughSoundSystem");
  if (ours > 0) std::printf("16 voices: %.3f ms of CPU per second of audio\n", ours / kSeconds);
  const double rendering = reporter.time("BM_MidiTuneRendering");
  if (rendering > 0) std::printf("MIDI at its start: %.3f ms of CPU per second of music\n", rendering / kSeconds);
  reporter.printRatio("sound system / plain sum", "BM_SixteenVoicesThroughSoundSystem", "BM_SixteenVoicesPlainSum");
  benchmark::Shutdown();
  return 0;
}
