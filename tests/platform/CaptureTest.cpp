/*
 * Records from a WAV file that stands in for the microphone and reads the result back. The virtual
 * clock alone decides how much sound passes, and since the source is a ramp, a sample's value
 * tells which part of it was recorded. Source, clock mode and microphone flag belong to shared
 * singletons, so the test sets them back at its end.
 */
#include <sndfile.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <vector>

#include "Morvanta/Zuli/CCameraKio.h"
#include "TempFolder.h"
#include "ZuliHost/AudioCapture.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"

using namespace Morvanta::Zuli;
using ZuliHost::AudioCapture;
using ZuliHost::DeviceClock;
using ZuliHost::DeviceStorage;

namespace {

// One second of a ramp at the capture rate: sample i is i / 22050 (so it is its own position).
void WriteRamp(const std::string& path) {
  SF_INFO info{};
  info.samplerate = AudioCapture::kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> s(AudioCapture::kRate);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(i) / AudioCapture::kRate;
  sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
}

// A file that cannot be opened gives an empty vector and leaves rate as it was. Frames equal
// samples only because the recordings are mono.
std::vector<float> ReadAllSamples(const std::string& path, int& rate) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  std::vector<float> s;
  if (!f) return s;
  s.resize(static_cast<size_t>(info.frames));
  sf_readf_float(f, s.data(), info.frames);
  sf_close(f);
  rate = info.samplerate;
  return s;
}

TEST(Capture, RecordsTheMicrophoneFileOnTheDeviceClockSkippingPauses) {
  TempFolder dir;
  ASSERT_TRUE(DeviceStorage::Get().Configure(dir / "device", 1));
  WriteRamp(dir / "mic.wav");
  DeviceClock::Get().UseVirtual(true);
  AudioCapture::Get().SetSource(dir / "mic.wav");
  CCameraKio camera;
  ASSERT_TRUE(camera.IsCameraPresent());
  const tAudCapHndl h = camera.StartAudioCapture(dir / "audio.tmp");
  ASSERT_NE(h, kInvalidAudCapHndl);
  EXPECT_EQ(camera.StartAudioCapture(dir / "second.tmp"), kInvalidAudCapHndl) << "one microphone";
  DeviceClock::Get().Advance(500000);
  EXPECT_TRUE(camera.PauseAudioCapture(h));
  DeviceClock::Get().Advance(200000);
  EXPECT_TRUE(camera.ResumeAudioCapture(h));
  // Recording runs for 500000 + 300000 microseconds, so 0.8 s or 17640 samples are expected; the
  // paused 200000 add nothing.
  DeviceClock::Get().Advance(300000);
  EXPECT_EQ(camera.StopAudioCapture(h), kNoErr);
  EXPECT_NE(camera.StopAudioCapture(h), kNoErr);

  int rate = 0;
  const std::vector<float> s = ReadAllSamples(dir / "audio.tmp", rate);
  EXPECT_EQ(rate, AudioCapture::kRate);
  EXPECT_NEAR(static_cast<double>(s.size()), AudioCapture::kRate * 0.8, 2.0);
  // Guards the index read below, 11125. The pause came after 11025 samples, so that one is 100
  // past it and near 0.5045; a source that ran on while paused would give about 0.7045.
  ASSERT_GT(s.size(), static_cast<size_t>(AudioCapture::kRate * 0.6));
  // The microphone's sound goes on where it was paused.
  EXPECT_NEAR(s[AudioCapture::kRate / 2 + 100], (AudioCapture::kRate / 2 + 100) / 22050.0f, 1e-3);

  DeviceStorage::Get().SetMicrophonePresent(false);
  EXPECT_EQ(camera.StartAudioCapture(dir / "none.tmp"), kInvalidAudCapHndl);
  DeviceStorage::Get().SetMicrophonePresent(true);
  AudioCapture::Get().SetSource("");
  DeviceClock::Get().UseVirtual(false);
}

}  // namespace
