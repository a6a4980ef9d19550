/*
 * Plays sounds through CAudioKio and checks what AudioMixer makes of them, by status queries, by
 * listener events and by reading back the WAV file it mixed into. Time in the fixture's tests is
 * virtual: sounds move on only when Wait advances DeviceClock, which lets the tests look just
 * before and just after an expected end. Events reach a listener only when EventHub dispatches
 * them. A test that studies the mix opens the mixer on a file, lets the clock run and closes the
 * mixer before it reads. Clock, mixer, hub, storage and MIDI renderer are process-wide, so a test
 * must put back what it changes.
 */
#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Morvanta/Zuli/CAudioKio.h"
#include "Morvanta/Zuli/CAudioMessage.h"
#include "HeapMeter.h"
#include "TempFolder.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/EventHub.h"
#include "ZuliHost/MidiRenderer.h"

using namespace Morvanta::Zuli;
using ZuliHost::AudioMixer;
using ZuliHost::DeviceClock;
using ZuliHost::DeviceStorage;
using ZuliHost::EventHub;
using ZuliHost::MidiRenderer;

namespace {

// A mono tone of `seconds` at 22050 Hz (resampled by the mixer to its rate).
void WriteTone(const std::string& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  // Half a second gives 11025 samples. The tone advances 0.1 radian a sample, about 351 Hz, and
  // peaks at 0.5, the level that later tests look for in the mix.
  std::vector<float> s(static_cast<size_t>(seconds * info.samplerate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.1f);
  sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
}

// Listens to audio events only, which is what makes the cast in Notify valid. Each message's data
// is copied, so the tests can inspect it after the dispatch.
class Completion : public IEventListener {
 public:
  Completion() : IEventListener({kAllAudioEvents}) {}
  int Notify(const IEventMessage& m) override {
    // Whatever is not a completion is filed as a time event.
    const auto& data = static_cast<const CAudioMessage&>(m).GetAudioMsgData();
    (m.GetEventType() == kAudioCompletedEvent ? completed : times).push_back(data);
    return 1;
  }
  std::vector<tAudioMsgTimeEvent> completed, times;
};

// Gives each test an open mixer on a virtual clock and undoes both afterwards, as these objects
// outlive the test.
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
    // The listeners were locals of the test body and no longer exist here, so no event may reach
    // them after this point.
    EventHub::Get().Reset();
    DeviceClock::Get().UseVirtual(false);
  }
  // The clock counts microseconds: 0.4 s becomes 400000.
  void Wait(double seconds) { DeviceClock::Get().Advance(static_cast<uint64_t>(seconds * 1e6)); }
  TempFolder dir;
  CAudioKio audio;
};

TEST_F(AudioTest, SoundsEndOnTheDeviceClockAndTellTheirListener) {
  Completion listener;
  // Only this one of the two sounds has a listener, so exactly one completion is expected although
  // both end.
  const unsigned long a = audio.StartAudio(dir / "half.wav", 100, 128, 0, &listener, 0, kAudioFlagCompletion);
  const unsigned long b = audio.StartAudio(dir / "half.wav", 100, 128, 0);
  ASSERT_NE(a, kInvalidAudioId);
  EXPECT_NE(a, b);
  Wait(0.4);
  EXPECT_TRUE(audio.IsAudioPlaying(a));
  Wait(0.2);
  // The status follows the clock alone and changes before the completion has been dispatched.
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

// The sound lasts 0.5 s: 0.3 s are played before the pause, the 5 s held do not count, and the two
// waits after the resume bring it to 0.45 s and then 0.55 s.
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
  // The count is of repeats after the first play: 2 makes three plays, 1.5 s in all, looked at
  // after 1.45 s and 1.55 s.
  const unsigned long looped = audio.StartAudio(dir / "half.wav", 50, 128, 0, nullptr, 2, kAudioFlagLoop);
  const unsigned long forever =
      audio.StartAudio(dir / "half.wav", 50, 128, 0, nullptr, kAudioLoopForever, kAudioFlagLoop);
  // The argument that held the loop count above is here the interval of the time events in
  // milliseconds, so the first comes at 100 and the fourth at 400. The other two sounds have no
  // listener, so all events collected are this one's.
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

// Each is refused in one line naming it.
TEST_F(AudioTest, UnplayableFilesAreRefused) {
  const auto refused = [&](const std::string& name) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio.StartAudio(dir / name, 100, 128, 0), kInvalidAudioId) << name;
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the file's path.
    EXPECT_EQ(errors.rfind(dir / name + ": ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  };
  WriteAll(dir / "broken.wav", "RIFF\x10\0\0\0WAVEjunk");
  WriteAll(dir / "garbage.ogg", "OggS but nothing an OGG stream holds");
  WriteAll(dir / "text.ogg", "not a sound at all");
  for (const char* name : {"missing.wav", "broken.wav", "garbage.ogg", "text.ogg"}) refused(name);
  // A valid file to damage. Its header chunk fills bytes 0 to 13 and the track's tag bytes 14 to
  // 17, so bytes 18 to 21 are the track's length, high byte first, and byte 7 is the low byte of
  // the header's length. The cuts below replace just those bytes.
  const std::string whole = ReadAll(MIDI_FIXTURES "/a440.mid");
  // The last entry states its length of 14, as its zero bytes would otherwise end the string after
  // "MThd".
  const std::string brokenMidi[] = {
      "",
      "hello, not a MIDI file",
      whole.substr(0, 40),                                          // cut inside its track
      whole.substr(0, 18) + "\x7f\xff\xff\xff" + whole.substr(22),  // a track longer than the file
      whole.substr(0, 18) + "\xff\xff\xff\xfc" + whole.substr(22),  // a length past 2^31
      whole.substr(0, 7) + "\x08" + whole.substr(8),                // a header of eight bytes
      std::string("MThd\0\0\0\6\0\0\0\1\1\xe0", 14),                // no track at all
  };
  for (size_t n = 0; n < std::size(brokenMidi); ++n) {
    // One name for each: a line is told once per run.
    const std::string name = "broken" + std::to_string(n) + ".mid";
    WriteAll(dir / name, brokenMidi[n]);
    refused(name);
  }
  EXPECT_EQ(audio.StartAudio(dir / "missing.mid", 100, 128, 0), kInvalidAudioId);
  // The invalid id may be asked about like any other and is simply not playing.
  EXPECT_FALSE(audio.IsAudioPlaying(kInvalidAudioId));
}

TEST_F(AudioTest, FullMixerGivesWayOnlyToHigherPriority) {
  std::vector<unsigned long> ids;
  // Takes every voice at priority 100. Another sound of 100 is then refused, while one of 200 gets
  // in by displacing a voice, so the count stays at the maximum.
  for (size_t i = 0; i < AudioMixer::kMaxVoices; ++i) ids.push_back(audio.StartAudio(dir / "half.wav", 10, 100, 0));
  EXPECT_EQ(audio.StartAudio(dir / "half.wav", 10, 100, 0), kInvalidAudioId);
  const unsigned long urgent = audio.StartAudio(dir / "half.wav", 10, 200, 0);
  EXPECT_NE(urgent, kInvalidAudioId);
  EXPECT_EQ(AudioMixer::Get().VoiceCount(), AudioMixer::kMaxVoices);
}

TEST_F(AudioTest, MixIntoWavFileFollowsVolumeAndPan) {
  std::string error;
  // The fixture has opened the mixer already; opening it again with a path sends the mix to that
  // file.
  ASSERT_TRUE(AudioMixer::Get().Open(dir / "out.wav", error)) << error;
  audio.SetMasterVolume(100);
  audio.StartAudio(dir / "half.wav", 100, 128, -100);  // left only
  Wait(1.0);
  // Must come before the file is read, so that the WAV is complete.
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
    // The sound ends at 0.5 s. The stretch from 0.45 s to 0.55 s is not judged, which keeps the
    // exact edge of the resampled sound out of both results. Samples are interleaved, left at i *
    // 2 and right at i * 2 + 1.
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

// The loudest overlap: four sounds at half scale in step sum to twice full
// scale. The mix stays under the limiter's ceiling, loud but never clipped,
// and a sound alone after it comes back at its own level.
TEST_F(AudioTest, OverlappingSoundsAreTurnedDownNeverClipped) {
  std::string error;
  ASSERT_TRUE(AudioMixer::Get().Open(dir / "out.wav", error)) << error;
  audio.SetMasterVolume(100);
  for (int i = 0; i < 4; ++i) audio.StartAudio(dir / "half.wav", 100, 128, 0);
  // The four sounds end at 0.5 s, so the fifth starts alone at 0.6 s and ends at 1.1 s. It is
  // measured from 0.95 s, which leaves the limiter 0.35 s to come back to full level.
  Wait(0.6);
  audio.StartAudio(dir / "half.wav", 100, 128, 0);
  Wait(0.6);
  AudioMixer::Get().Close();
  SF_INFO info{};
  SNDFILE* f = sf_open((dir / "out.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  std::vector<short> s(static_cast<size_t>(info.frames) * 2);
  sf_readf_short(f, s.data(), info.frames);
  sf_close(f);
  // Highest sample of both channels between two times in seconds, as a fraction of full scale. The
  // times become frames before they are doubled, so a window starts on a left sample, and its end
  // is held to the length of the file.
  const auto peak = [&](double from, double to) {
    int p = 0;
    for (size_t i = static_cast<size_t>(from * AudioMixer::kRate) * 2;
         i < std::min(s.size(), static_cast<size_t>(to * AudioMixer::kRate) * 2); ++i)
      p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p / 32768.0;
  };
  // One 16-bit step is about 0.00003, so the margin allows for rounding and nothing audible.
  EXPECT_LE(peak(0, 1.2), ZuliHost::OutputLimiter::kCeiling + 1e-4) << "no sample over the ceiling";
  EXPECT_GT(peak(0, 0.45), 0.85) << "the overlap stays loud";
  EXPECT_NEAR(peak(0.95, 1.1), 0.5, 0.02) << "a sound alone after it at its own level";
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
    // Sample 33075 is 1.5 s in, exactly where the seek below lands. A seek that fell short would
    // leave silence in the mix, where a tone is expected.
    for (size_t i = 22050 * 3 / 2; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.1f);
    sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
    sf_close(f);
  }
  WriteTone(dir / "long.wav", 3.0);
  std::string error;
  ASSERT_TRUE(AudioMixer::Get().Open(dir / "out.wav", error)) << error;
  audio.SetAudioResourcePath(dir.Path());
  // The two sounds are panned to opposite sides, so each can be followed in its own channel of the
  // mix.
  const unsigned long before = audio.StartAudio("long.wav", 100, 128, -100);  // left
  ASSERT_NE(before, kInvalidAudioId) << "found under the resource path";
  // Holds the sounds that exist now. The one started next plays on at once, without a resume.
  audio.PauseAllAudio();
  const unsigned long after = audio.StartAudio(dir / "late.wav", 100, 128, 100);  // right
  audio.SeekAudioTime(after, 1500);
  EXPECT_EQ(audio.GetAudioTime(after), 1500u);
  Wait(0.5);
  // The time is the position in the file, 1500 ms from the seek and 500 ms played, not the time
  // since the start.
  EXPECT_EQ(audio.GetAudioTime(after), 2000u);
  EXPECT_EQ(audio.GetAudioTime(before), 0u) << "held where it was";
  audio.ResumeAllAudio();
  Wait(0.5);
  EXPECT_EQ(audio.GetAudioTime(before), 500u);
  audio.StopAudio(after);
  EXPECT_FALSE(audio.IsAudioPlaying(after)) << "at once after the stop";
  // A stopped sound reports 0 and not its last position.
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
    // The windows used below end at 0.49 s or start at 0.51 s, which keeps the resume at 0.5 s out
    // of both. The checked at() throws if the file is shorter than a window, where plain indexing
    // would read past the end.
    for (size_t i = static_cast<size_t>(from * AudioMixer::kRate); i < static_cast<size_t>(to * AudioMixer::kRate); ++i)
      m = std::max(m, std::fabs(s.at(i * 2 + channel)));
    return m;
  };
  EXPECT_EQ(peak(0.0, 0.49, 0), 0.0f) << "the sound started before the pause stays silent";
  EXPECT_NEAR(peak(0.0, 0.49, 1), 0.5f, 0.02f) << "the later sound is heard from 1500 ms on";
  EXPECT_NEAR(peak(0.51, 0.99, 0), 0.5f, 0.02f) << "resumed";
}

}  // namespace

namespace {

const std::string kMidi = MIDI_FIXTURES;

// Interleaved stereo of a mixed WAV file.
std::vector<float> ReadMix(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  // An unreadable file gives an empty mix, whose peak is 0. A test for silence must therefore also
  // check that the mix has samples.
  if (!f) return {};
  // Room for two channels, so the file must be stereo, as the mixer's output is.
  std::vector<float> s(static_cast<size_t>(info.frames) * 2);
  sf_readf_float(f, s.data(), info.frames);
  sf_close(f);
  return s;
}

// Strength of `hz` in one channel over [from, to) seconds (a Goertzel bin).
double Strength(const std::vector<float>& s, int channel, double from, double to, double hz) {
  // Sums the samples against a cosine and a sine of the frequency, so the phase of the note does
  // not matter. Dividing by the number of frames makes windows of different length comparable: a
  // steady sine of amplitude 0.5 gives about 0.25. A window past the end of the mix gives 0.
  const size_t a = static_cast<size_t>(from * AudioMixer::kRate);
  const size_t b = std::min(static_cast<size_t>(to * AudioMixer::kRate), s.size() / 2);
  const double w = 2 * M_PI * hz / AudioMixer::kRate;
  double re = 0, im = 0;
  for (size_t i = a; i < b; ++i) {
    re += s[i * 2 + channel] * std::cos(w * i);
    im += s[i * 2 + channel] * std::sin(w * i);
  }
  return b > a ? std::sqrt(re * re + im * im) / static_cast<double>(b - a) : 0;
}

float Peak(const std::vector<float>& s, int channel) {
  float m = 0;
  for (size_t i = channel; i < s.size(); i += 2) m = std::max(m, std::fabs(s[i]));
  return m;
}

struct MidiFixture {
  const char* file;
  double ms;  // the file's length: its last tick at its tempo
  double hz;  // the first note
  // Seconds between which the first note's pitch is measured.
  double noteFrom, noteTo;
};

// a440: 506 ticks of 480 a beat at 60 a minute; tune: 1946 ticks at 120 a minute.
const MidiFixture kMidiFixtures[] = {{"a440.mid", 1054.2, 440, 0.1, 0.9}, {"tune.mid", 2027.1, 220, 0.05, 0.45}};

TEST_F(AudioTest, MidiFilesPlayAtTheirLengthAndPitchAndRenderTheSameEveryTime) {
  for (const MidiFixture& m : kMidiFixtures) {
    SCOPED_TRACE(m.file);
    std::string error;
    ASSERT_TRUE(AudioMixer::Get().Open(dir / "out.wav", error)) << error;
    Completion listener;
    const unsigned long id =
        audio.StartAudio(kMidi + "/" + m.file, 100, 128, -100, &listener, 0, kAudioFlagCompletion);  // left
    ASSERT_NE(id, kInvalidAudioId);
    // Looks 25 ms before the end and 25 ms after it: for a440.mid at 1029.2 ms and 1079.2 ms.
    Wait(m.ms / 1000 - 0.025);
    EXPECT_TRUE(audio.IsAudioPlaying(id));
    Wait(0.05);
    EXPECT_FALSE(audio.IsAudioPlaying(id));
    // Lets the mixer run on past the end, so the file holds a tail to test for silence.
    Wait(0.2);
    AudioMixer::Get().Close();
    EventHub::Get().Dispatch();
    ASSERT_EQ(listener.completed.size(), 1u);
    EXPECT_NEAR(listener.completed[0].time, m.ms, 50) << "played as long as the file";

    const std::vector<float> mix = ReadMix(dir / "out.wav");
    EXPECT_GT(Peak(mix, 0), 0.05f);
    EXPECT_EQ(Peak(mix, 1), 0.0f) << "panned hard left";
    const double note = Strength(mix, 0, m.noteFrom, m.noteTo, m.hz);
    EXPECT_GT(note, 0.01);
    // The neighbours of 440 Hz one semitone away are about 415.3 and 466.2 Hz. The note must be
    // four times as strong as each of them, so a sound rendered out of tune fails.
    for (double semitones : {-2.0, -1.0, 1.0, 2.0})
      EXPECT_GT(note, 4 * Strength(mix, 0, m.noteFrom, m.noteTo, m.hz * std::pow(2.0, semitones / 12)))
          << semitones << " semitones off";
    // Starts 50 ms after the file's end. The minimum keeps the iterator inside a mix that is too
    // short, and doubling after the cast keeps the left channel first.
    const std::vector<float> tail(
        mix.begin() + std::min(mix.size(), static_cast<size_t>((m.ms / 1000 + 0.05) * AudioMixer::kRate) * 2),
        mix.end());
    EXPECT_EQ(Peak(tail, 0), 0.0f) << "silent after its end";
  }
  // The one synthesiser starts each file from the same state, whatever it rendered before.
  const std::string a = ReadAll(kMidi + "/a440.mid"), tune = ReadAll(kMidi + "/tune.mid");
  std::vector<float> first, again;
  const std::string font = DeviceStorage::kPackagedSoundFont;
  // Its samples are overwritten by the next call; it only leaves the synthesiser in a used state.
  // The first a440 render then follows another tune and the second follows itself, and both must
  // match to the last bit.
  ASSERT_TRUE(MidiRenderer::Get().Render(tune, font, AudioMixer::kRate * 5, first));
  ASSERT_TRUE(MidiRenderer::Get().Render(a, font, AudioMixer::kRate * 5, first));
  ASSERT_TRUE(MidiRenderer::Get().Render(a, font, AudioMixer::kRate * 5, again));
  EXPECT_TRUE(first == again) << "after the tune's last notes and after its own";
  // The limit counts frames: two seconds are too few for the 2.03 s tune. The refusal must also
  // empty the vector, which still holds the a440 samples.
  EXPECT_FALSE(MidiRenderer::Get().Render(tune, font, AudioMixer::kRate * 2, again)) << "longer than allowed";
  EXPECT_TRUE(again.empty());
}

// Threads of this process.
size_t Threads() {
  // Linux keeps one directory here for each thread of the process.
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) n += entry.is_directory() ? 1 : 0;
  return n;
}

TEST_F(AudioTest, AfterItsRenderAMidiSoundKeepsOnlyItsSamplesLive) {
  // The synthesiser and the soundfont's directory stay for the process; the
  // instruments a tune selects are let go after it (all of the soundfont's
  // came to some 15 MB). The libraries' first use keeps some 0.4 MB of tables.
  const std::string tune = ReadAll(kMidi + "/tune.mid");
  std::vector<float> pcm;
  // A first render with another file, so that what the libraries and the soundfont keep for good
  // is already in the count taken next.
  ASSERT_TRUE(MidiRenderer::Get().Render(ReadAll(kMidi + "/a440.mid"), DeviceStorage::kPackagedSoundFont,
                                         AudioMixer::kRate * 5, pcm));
  const long long before = static_cast<long long>(ZuliHost::HeapMeter::LiveBytes());
  ASSERT_TRUE(MidiRenderer::Get().Render(tune, DeviceStorage::kPackagedSoundFont, AudioMixer::kRate * 5, pcm));
  // Signed, as the count may also fall and an unsigned difference would wrap to a huge number.
  const long long kept = static_cast<long long>(ZuliHost::HeapMeter::LiveBytes()) - before;
  EXPECT_LT(kept - static_cast<long long>(pcm.capacity() * sizeof(float)), 1024 * 1024);
  EXPECT_EQ(Threads(), 2u) << "the test's and the renderer's: the synthesiser starts none of its own";
}

TEST_F(AudioTest, MidiSoundsLoopPauseAndStopAsSampledOnes) {
  const std::string a440 = kMidi + "/a440.mid";  // 1054 ms
  Completion listener;
  // One repeat makes two plays of 1054 ms, 2108 ms in all.
  const unsigned long looped = audio.StartAudio(a440, 50, 128, 0, &listener, 1, kAudioFlagLoop | kAudioFlagCompletion);
  const unsigned long paused = audio.StartAudio(a440, 50, 128, 0);
  const unsigned long stopped = audio.StartAudio(a440, 50, 128, 0);
  Wait(0.5);
  audio.PauseAudio(paused);
  audio.StopAudio(stopped);
  EXPECT_FALSE(audio.IsAudioPlaying(stopped));
  Wait(1.0);
  EXPECT_TRUE(audio.IsAudioPlaying(paused));
  EXPECT_EQ(audio.GetAudioTime(paused), 500u) << "held where it was paused";
  audio.ResumeAudio(paused);
  // Now 2.0 s in: the resumed sound stands at 1000 of its 1054 ms and the looped one 946 ms into
  // its second play. The next 0.1 s ends the first but leaves the second 8 ms short of its end.
  Wait(0.5);
  EXPECT_TRUE(audio.IsAudioPlaying(paused));
  EXPECT_TRUE(audio.IsAudioPlaying(looped)) << "in its second play";
  Wait(0.1);
  EXPECT_FALSE(audio.IsAudioPlaying(paused)) << "ended 554 ms after its resume";
  // Moves the second play back from 1046 ms to 1000 ms, so 54 ms remain and the wait of 60 ms
  // passes its end.
  audio.SeekAudioTime(looped, 1000);
  Wait(0.06);
  EXPECT_FALSE(audio.IsAudioPlaying(looped)) << "the second play sought to its end";
  EventHub::Get().Dispatch();
  ASSERT_EQ(listener.completed.size(), 1u);
  // The completion tells the time played, which the seek does not shorten, and not the position in
  // the file.
  EXPECT_NEAR(listener.completed[0].time, 2100 + 54, 5) << "2.1 s played, then the 54 ms after the seek";
}

TEST_F(AudioTest, WithoutItsSoundfontMidiPlaysSilentAndSaysSoOnce) {
  TempFolder device;
  ASSERT_EQ(std::system(("mkdir -p " + device / "System").c_str()), 0);
  // Names a soundfont that does not exist in this device folder.
  WriteAll(device / "System/device.json", R"({"soundfont": ")" + device / "none.sf2" + R"("})");
  ASSERT_TRUE(DeviceStorage::Get().Configure(device.Path(), 1));
  std::string error;
  ASSERT_TRUE(AudioMixer::Get().Open(dir / "out.wav", error)) << error;
  Completion listener;
  // Both sounds start inside one capture, so the exact comparison with a single line below also
  // proves that the second start prints nothing.
  testing::internal::CaptureStderr();
  const unsigned long a = audio.StartAudio(kMidi + "/a440.mid", 100, 128, 0, &listener, 0, kAudioFlagCompletion);
  const unsigned long b = audio.StartAudio(kMidi + "/tune.mid", 100, 128, 0, &listener, 0, kAudioFlagCompletion);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(a, kInvalidAudioId);
  EXPECT_NE(b, kInvalidAudioId);
  // Past the 1054 ms of the first file but not the 2027 ms of the second; the next wait passes
  // that too. Silent sounds keep their real length.
  Wait(1.1);
  EXPECT_FALSE(audio.IsAudioPlaying(a));
  EXPECT_TRUE(audio.IsAudioPlaying(b));
  Wait(1.1);
  AudioMixer::Get().Close();
  EventHub::Get().Dispatch();
  ASSERT_EQ(listener.completed.size(), 2u) << "their ends are told";
  EXPECT_NEAR(listener.completed[0].time, 1054, 50);
  EXPECT_NEAR(listener.completed[1].time, 2027, 50);
  EXPECT_EQ(said, "audio: cannot read the soundfont " + device / "none.sf2" + ", MIDI sounds play silent\n");
  const std::vector<float> mix = ReadMix(dir / "out.wav");
  // More than two seconds of stereo samples, so that the silence found next is not that of an
  // empty mix.
  EXPECT_GT(mix.size(), 2u * AudioMixer::kRate * 2);
  EXPECT_EQ(std::max(Peak(mix, 0), Peak(mix, 1)), 0.0f);

  TempFolder plain;  // the packaged soundfont again
  // The storage is process-wide, and later MIDI tests would otherwise still be given the missing
  // soundfont.
  ASSERT_TRUE(DeviceStorage::Get().Configure(plain.Path(), 1));
  EXPECT_EQ(DeviceStorage::Get().SoundFontPath(), DeviceStorage::kPackagedSoundFont);
}

}  // namespace

namespace {

// Without a sound card the sound library and its back ends print their own
// diagnostics on opening; the mixer keeps them off standard error and says
// why in its error alone.
TEST(AudioSpeakers, OpeningThemWithoutASoundCardPrintsNothing) {
  std::string error;
  ::testing::internal::CaptureStderr();
  const bool opened = AudioMixer::Get().Open("sdl", error);
  // Closed while the capture still runs, so anything printed on closing is caught as well.
  AudioMixer::Get().Close();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  if (opened) GTEST_SKIP() << "this machine has sound output";
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(printed, "");
}

// A frame that stalls mixes the stall's sound at once; queued after what the
// speakers hold it would make every later sound late by the stall, stall
// upon stall. Speakers that play in time on any machine: the sound
// library's own stand-in.
TEST(AudioSpeakers, AfterAStallTheyHoldNoMoreThanTheirLead) {
  // SDL reads this when its audio starts, so it is needed only around the open. It is removed
  // before the result is asserted, so a failure does not leave it set for later tests.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  DeviceClock::Get().UseVirtual(true);
  std::string error;
  const bool opened = AudioMixer::Get().Open("sdl", error);
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened) << error;
  AudioMixer::Get().Sync();
  DeviceClock::Get().Advance(1000000);
  AudioMixer::Get().Sync();
  // The whole second is mixed, so the mixer's time keeps up with the clock, yet the speakers may
  // hold no more of it than kMostAhead frames.
  EXPECT_EQ(AudioMixer::Get().FramesMixed(), uint64_t(AudioMixer::kRate));
  EXPECT_LE(AudioMixer::Get().FramesAhead(), AudioMixer::kMostAhead);
  AudioMixer::Get().Close();
  DeviceClock::Get().UseVirtual(false);
}

}  // namespace
