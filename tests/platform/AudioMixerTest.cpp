#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Morvanta/Zuli/CAudioKio.h"
#include "Morvanta/Zuli/CAudioMessage.h"
#include "TempFolder.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/EventHub.h"

using namespace Morvanta::Zuli;
using ZuliHost::AudioMixer;
using ZuliHost::DeviceClock;
using ZuliHost::EventHub;

namespace {

// A mono tone of `seconds` at 22050 Hz (resampled by the mixer to its rate).
void WriteTone(const std::string& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> s(static_cast<size_t>(seconds * info.samplerate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.1f);
  sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
}

class Completion : public IEventListener {
 public:
  Completion() : IEventListener({kAllAudioEvents}) {}
  int Notify(const IEventMessage& m) override {
    const auto& data = static_cast<const CAudioMessage&>(m).GetAudioMsgData();
    (m.GetEventType() == kAudioCompletedEvent ? completed : times).push_back(data);
    return 1;
  }
  std::vector<tAudioMsgTimeEvent> completed, times;
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeviceClock::Get().UseVirtual(true);
    std::string error;
    ASSERT_TRUE(AudioMixer::Get().Open("", error)) << error;
    WriteTone(dir / "half.wav", 0.5);
  }
  void TearDown() override {
    AudioMixer::Get().Close();
    EventHub::Get().Reset();
    DeviceClock::Get().UseVirtual(false);
  }
  void Wait(double seconds) { DeviceClock::Get().Advance(static_cast<uint64_t>(seconds * 1e6)); }
  TempFolder dir;
  CAudioKio audio;
};

TEST_F(AudioTest, SoundsEndOnTheDeviceClockAndTellTheirListener) {
  Completion listener;
  const unsigned long a = audio.StartAudio(dir / "half.wav", 100, 128, 0, &listener, 0, kAudioFlagCompletion);
  const unsigned long b = audio.StartAudio(dir / "half.wav", 100, 128, 0);
  ASSERT_NE(a, kInvalidAudioId);
  EXPECT_NE(a, b);
  Wait(0.4);
  EXPECT_TRUE(audio.IsAudioPlaying(a));
  Wait(0.2);
  EXPECT_FALSE(audio.IsAudioPlaying(a));
  EXPECT_TRUE(listener.completed.empty()) << "events wait for the application's turn";
  EventHub::Get().Dispatch();
  ASSERT_EQ(listener.completed.size(), 1u);
  EXPECT_EQ(listener.completed[0].audioId, a);
  audio.StopAudio(a);  // harmless on an ended sound
  const unsigned long c = audio.StartAudio(dir / "half.wav", 100, 128, 0);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b) << "ids are never reused";
}

TEST_F(AudioTest, PausedSoundsKeepPlayingStatusAndTheirPlace) {
  const unsigned long id = audio.StartAudio(dir / "half.wav", 100, 128, 0);
  Wait(0.3);
  audio.PauseAudio(id);
  Wait(5);
  EXPECT_TRUE(audio.IsAudioPlaying(id));
  audio.ResumeAudio(id);
  Wait(0.15);
  EXPECT_TRUE(audio.IsAudioPlaying(id));
  Wait(0.1);
  EXPECT_FALSE(audio.IsAudioPlaying(id));
}

TEST_F(AudioTest, LoopsAndTimeEvents) {
  Completion listener;
  const unsigned long looped = audio.StartAudio(dir / "half.wav", 50, 128, 0, nullptr, 2, kAudioFlagLoop);
  const unsigned long forever =
      audio.StartAudio(dir / "half.wav", 50, 128, 0, nullptr, kAudioLoopForever, kAudioFlagLoop);
  const unsigned long timed = audio.StartAudio(dir / "half.wav", 50, 128, 0, &listener, 100, 0x11);
  Wait(1.45);
  EXPECT_TRUE(audio.IsAudioPlaying(looped)) << "three plays of 0.5 s";
  Wait(0.1);
  EXPECT_FALSE(audio.IsAudioPlaying(looped));
  EXPECT_TRUE(audio.IsAudioPlaying(forever));
  EventHub::Get().Dispatch();
  ASSERT_GE(listener.times.size(), 4u);
  EXPECT_EQ(listener.times[0].time, 100u);
  EXPECT_EQ(listener.times[3].time, 400u);
  EXPECT_EQ(listener.completed.size(), 1u);
  (void)timed;
}

TEST_F(AudioTest, UnplayableFilesAreRefused) {
  WriteAll(dir / "broken.wav", "RIFF\x10\0\0\0WAVEjunk");
  EXPECT_EQ(audio.StartAudio(dir / "missing.wav", 100, 128, 0), kInvalidAudioId);
  EXPECT_EQ(audio.StartAudio(dir / "broken.wav", 100, 128, 0), kInvalidAudioId);
  EXPECT_FALSE(audio.IsAudioPlaying(kInvalidAudioId));
}

TEST_F(AudioTest, FullMixerGivesWayOnlyToHigherPriority) {
  std::vector<unsigned long> ids;
  for (size_t i = 0; i < AudioMixer::kMaxVoices; ++i) ids.push_back(audio.StartAudio(dir / "half.wav", 10, 100, 0));
  EXPECT_EQ(audio.StartAudio(dir / "half.wav", 10, 100, 0), kInvalidAudioId);
  const unsigned long urgent = audio.StartAudio(dir / "half.wav", 10, 200, 0);
  EXPECT_NE(urgent, kInvalidAudioId);
  EXPECT_EQ(AudioMixer::Get().VoiceCount(), AudioMixer::kMaxVoices);
}

TEST_F(AudioTest, MixIntoWavFileFollowsVolumeAndPan) {
  std::string error;
  ASSERT_TRUE(AudioMixer::Get().Open(dir / "out.wav", error)) << error;
  audio.SetMasterVolume(100);
  audio.StartAudio(dir / "half.wav", 100, 128, -100);  // left only
  Wait(1.0);
  AudioMixer::Get().Close();
  SF_INFO info{};
  SNDFILE* f = sf_open((dir / "out.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(info.channels, 2);
  EXPECT_NEAR(static_cast<double>(info.frames), AudioMixer::kRate * 1.0, 2.0) << "as long as the clock ran";
  std::vector<float> s(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(f, s.data(), info.frames);
  sf_close(f);
  float left = 0, right = 0, tail = 0;
  for (size_t i = 0; i < s.size() / 2; ++i) {
    if (i < static_cast<size_t>(AudioMixer::kRate * 0.45)) {
      left = std::max(left, std::fabs(s[i * 2]));
      right = std::max(right, std::fabs(s[i * 2 + 1]));
    } else if (i > static_cast<size_t>(AudioMixer::kRate * 0.55)) {
      tail = std::max(tail, std::fabs(s[i * 2]));
    }
  }
  EXPECT_NEAR(left, 0.5f, 0.02f);
  EXPECT_EQ(right, 0.0f);
  EXPECT_EQ(tail, 0.0f) << "silence after the sound ended";
}

TEST_F(AudioTest, PauseAllHoldsOnlyEarlierSoundsAndSeeksInMilliseconds) {
  // 3 s at 22050 Hz: silence for 1.5 s, then a tone.
  {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open((dir / "late.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<float> s(22050 * 3, 0.0f);
    for (size_t i = 22050 * 3 / 2; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.1f);
    sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
    sf_close(f);
  }
  WriteTone(dir / "long.wav", 3.0);
  std::string error;
  ASSERT_TRUE(AudioMixer::Get().Open(dir / "out.wav", error)) << error;
  audio.SetAudioResourcePath(dir.Path());
  const unsigned long before = audio.StartAudio("long.wav", 100, 128, -100);  // left
  ASSERT_NE(before, kInvalidAudioId) << "found under the resource path";
  audio.PauseAllAudio();
  const unsigned long after = audio.StartAudio(dir / "late.wav", 100, 128, 100);  // right
  audio.SeekAudioTime(after, 1500);
  EXPECT_EQ(audio.GetAudioTime(after), 1500u);
  Wait(0.5);
  EXPECT_EQ(audio.GetAudioTime(after), 2000u);
  EXPECT_EQ(audio.GetAudioTime(before), 0u) << "held where it was";
  audio.ResumeAllAudio();
  Wait(0.5);
  EXPECT_EQ(audio.GetAudioTime(before), 500u);
  audio.StopAudio(after);
  EXPECT_FALSE(audio.IsAudioPlaying(after)) << "at once after the stop";
  EXPECT_EQ(audio.GetAudioTime(after), 0u);
  audio.SeekAudioTime(after, 10);  // no sound: ignored
  AudioMixer::Get().Close();

  SF_INFO info{};
  SNDFILE* f = sf_open((dir / "out.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<float> s(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(f, s.data(), info.frames);
  sf_close(f);
  auto peak = [&](double from, double to, int channel) {
    float m = 0;
    for (size_t i = static_cast<size_t>(from * AudioMixer::kRate); i < static_cast<size_t>(to * AudioMixer::kRate); ++i)
      m = std::max(m, std::fabs(s.at(i * 2 + channel)));
    return m;
  };
  EXPECT_EQ(peak(0.0, 0.49, 0), 0.0f) << "the sound started before the pause stays silent";
  EXPECT_NEAR(peak(0.0, 0.49, 1), 0.5f, 0.02f) << "the later sound is heard from 1500 ms on";
  EXPECT_NEAR(peak(0.51, 0.99, 0), 0.5f, 0.02f) << "resumed";
}

}  // namespace
