// Sixteen WAV voices, 10 s of audio, through the sound system and the
// platform mixer at 60 frames a second, against a plain loop summing the
// same decoded samples; prints the CPU time per second of audio and the ratio.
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

namespace {

const int kVoices = 16;
const int kSeconds = 10;
const int kRate = ZuliHost::AudioMixer::kRate;
const int kFramesPerSecond = 60;

// Stereo at the mixer's rate, so both sides sum the very same samples.
struct Fixture {
  std::vector<std::string> paths;
  std::vector<std::vector<float>> decoded;
  Fixture() {
    char folder[] = "/tmp/bench-sound-XXXXXX";
    const std::string dir = mkdtemp(folder);
    for (int v = 0; v < kVoices; ++v) {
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Times are in milliseconds per iteration, one iteration being kSeconds of audio.
  const double ours = reporter.time("BM_SixteenVoicesThroughSoundSystem");
  if (ours > 0) std::printf("16 voices: %.3f ms of CPU per second of audio\n", ours / kSeconds);
  reporter.printRatio("sound system / plain sum", "BM_SixteenVoicesThroughSoundSystem", "BM_SixteenVoicesPlainSum");
  benchmark::Shutdown();
  return 0;
}
