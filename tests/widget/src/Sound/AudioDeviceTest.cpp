/*
 * Plays cues and a separate stream through TarsithAudioDevice and checks the result on both sides:
 * in the device's list of playing cues and in the AudioMixer voices behind it. SetUp opens the
 * mixer, writes short sine files and a cue project into the title folder, and then loads the
 * project. Each list entry holds audio ids, which Voice looks up in the mixer. Step moves the test
 * clock and then calls update, and it is in update that fades advance and ended or stopped cues
 * leave the list.
 */
#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Morvanta/Zuli/CAudioKio.h"
#include "Sound/SoundCue.h"
#include "Sound/TarsithAudioDevice.h"
#include "WidgetTestEnv.h"
#include "ZuliHost/AudioMixer.h"

using ZuliHost::AudioMixer;

namespace {

// Writes a mono sine of half amplitude; 1.0 second gives 22050 frames. A failed ASSERT returns
// from this helper alone, so the caller carries on with the test marked as failed.
void WriteSound(const std::string& path, double seconds, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  // There is no handle after a failed open, and libsndfile reports that error through a null one.
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<float> s(static_cast<size_t>(seconds * info.samplerate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.1f);
  sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
}

// Children are positions in the cue's own node list, counted from 0, so "1;2;" on the leading
// Mixer names the two nodes after it. IsMusic decides which category volume applies. "nofile" has
// a Wave node naming an mp3, which yields a listed cue with no audio.
const char kProject[] =
    "<Project><Group>"
    "<Cue Name=\"voice\" Volume=\"80\"><N Name=\"Wave\" FileName=\"ding.wav\"/></Cue>"
    "<Cue Name=\"music\" Volume=\"80\" IsMusic=\"1\"><N Name=\"Wave\" FileName=\"long.wav\"/></Cue>"
    "<Cue Name=\"both\"><N Name=\"Mixer\" Children=\"1;2;\"/><N Name=\"Wave\" FileName=\"ding.wav\"/>"
    "<N Name=\"Ogg\" FileName=\"chime.ogg\"/></Cue>"
    "<Cue Name=\"forever\"><N Name=\"Loop\" LoopCount=\"-1\" Children=\"1;\"/><N Name=\"Wave\" "
    "FileName=\"ding.wav\"/></Cue>"
    "<Cue Name=\"thrice\"><N Name=\"Loop\" LoopCount=\"3\" Children=\"1;\"/><N Name=\"Wave\" "
    "FileName=\"ding.wav\"/></Cue>"
    "<Cue Name=\"nofile\"><N Name=\"Wave\" FileName=\"none.mp3\"/></Cue>"
    "</Group></Project>";

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(AudioMixer::Get().Open("", error)) << error;
    // Initialize gets a relative path below, so the working directory must be the title folder
    // first.
    ASSERT_EQ(chdir(env.TitlePath().c_str()), 0);
    const std::string folder = Title() + "res/Sound/";
    mkdir(folder.c_str(), 0755);
    WriteSound(folder + "ding.wav", 1.0);
    WriteSound(folder + "long.wav", 10.0);
    WriteSound(folder + "chime.ogg", 1.0, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    WriteAll(folder + "Test.soundproject", kProject);
    device = TarsithAudioDevice::sCreate();
    device->Initialize("res/Sound/Test.soundproject");
  }
  void TearDown() override {
    // The device goes before the mixer closes, so it never outlives the mixer it plays on.
    AudioDevice::sDestroy();
    AudioMixer::Get().Close();
  }
  std::string Title() const { return env.TitlePath() + "/"; }
  const TarsithAudioDevice::PlayingSoundCue& Entry(size_t i = 0) const { return device->getPlayingCues().at(i); }
  // at() throws for an entry or play that is not there, while Find returns null once the voice has
  // gone. Tests that read through the result must call this while the sound still plays.
  ZuliHost::AudioMixer::Voice* Voice(size_t entry = 0, size_t play = 0) {
    return AudioMixer::Get().Find(Entry(entry).audioIds.at(play).id);
  }
  // The clock and the update must move by the same time: the mixer's voices follow the clock, the
  // device gets the seconds. The clock takes whole milliseconds, so 0.25 becomes 250.
  void Step(float seconds) {
    WidgetTestEnv::AdvanceMs(static_cast<uint64_t>(seconds * 1000));
    device->update(seconds);
  }

  WidgetTestEnv env;
  TarsithAudioDevice* device = nullptr;
};

TEST_F(AudioDeviceTest, ProjectLoadsRelativeToTheTitle) {
  // Initialize reads the project relative to the working directory: the title's.
  EXPECT_TRUE(device->existSoundCue("voice")) << "cwd " << WidgetTestEnv::Cwd();
}

TEST_F(AudioDeviceTest, VolumesByCategory) {
  device->setMusicVolume(50);
  device->setVoiceVolume(100);
  device->playSoundCue("music", 0.0f);
  device->playSoundCue("voice", 0.0f);
  ASSERT_EQ(device->getPlayingCues().size(), 2u);
  // The cue's volume is scaled by its category: 80 * 50 / 100 = 40 for music, and 80 * 100 / 100 =
  // 80 for voice.
  EXPECT_EQ(Voice(0)->volume, 40);
  EXPECT_EQ(Voice(1)->volume, 80);
  EXPECT_EQ(Voice(1)->priority, 0);
  // Category volumes are clamped to 0 to 100 at both ends.
  device->setVoiceVolume(250);
  EXPECT_EQ(device->getVoiceVolume(), 100);
  device->setMusicVolume(-1);
  EXPECT_EQ(device->getMusicVolume(), 0);
}

TEST_F(AudioDeviceTest, FadeInAndFadeOut) {
  // The fade is linear up to the cue's volume of 80, so 1 s of 2 s gives 40.
  device->playSoundCue("music", 2.0f);
  EXPECT_EQ(Voice()->volume, 0);
  Step(0.5f);
  Step(0.5f);
  EXPECT_EQ(Voice()->volume, 40) << "half after 1 s";
  Step(1.0f);
  EXPECT_EQ(Voice()->volume, 80) << "full from 2 s";

  device->stopSoundCue("music", 0.5f);  // at 2 s: fades to 2.5 s
  Step(0.25f);
  EXPECT_EQ(Voice()->volume, 40);
  Step(0.25f);
  EXPECT_TRUE(device->isSoundCuePlaying("music")) << "until the first update past the end";
  // The id is saved now because the entry leaves the list in the next step, after which Entry()
  // would throw.
  const uint32_t id = Entry().audioIds[0].id;
  Step(0.25f);
  EXPECT_FALSE(device->isSoundCuePlaying("music"));
  EXPECT_EQ(AudioMixer::Get().Find(id), nullptr);
}

TEST_F(AudioDeviceTest, EndedPlaysLeaveTheList) {
  device->playSoundCue("voice", 0.0f);
  device->playSoundCue("nofile", 0.0f);
  // A name that is not in the project adds no entry, unlike "nofile", whose entry stays until the
  // next update.
  device->playSoundCue("unknown", 0.0f);
  ASSERT_EQ(device->getPlayingCues().size(), 2u) << "a cue whose walk played nothing is listed too";
  EXPECT_TRUE(Entry(1).audioIds.empty());
  Step(0.1f);
  EXPECT_TRUE(device->isSoundCuePlaying("voice"));
  EXPECT_FALSE(device->isSoundCuePlaying("nofile"));
  Step(1.0f);
  EXPECT_FALSE(device->isSoundCuePlaying("voice"));
  EXPECT_EQ(device->getWavePlayCount(), 0);
}

TEST_F(AudioDeviceTest, SixteenWavePlaysBlockNewCues) {
  // The last four requests are dropped, not queued: once the sixteen have ended, the count is 0.
  for (int i = 0; i < 20; ++i) device->playSoundCue("voice", 0.0f);
  EXPECT_EQ(device->getWavePlayCount(), 16);
  EXPECT_EQ(device->getPlayingCues().size(), 16u);
  Step(1.1f);
  EXPECT_EQ(device->getWavePlayCount(), 0);
  device->playSoundCue("voice", 0.0f);
  EXPECT_EQ(device->getPlayingCues().size(), 1u);
}

TEST_F(AudioDeviceTest, MixedKindsReleaseTheirOwnCounts) {
  // Each play gives back the count it took: after many mixed cues, cues still play.
  for (int round = 0; round < 20; ++round) {
    // Twenty rounds exceed the limit of sixteen wave plays, so a count that was not given back
    // would in the end block the cue.
    device->playSoundCue("both", 0.0f);
    ASSERT_EQ(device->getPlayingCues().size(), 1u) << round;
    EXPECT_EQ(device->getWavePlayCount(), 1);
    EXPECT_EQ(device->getOggPlayCount(), 1);
    device->stopSoundCue("both", 0.0f);
    // Even a stop without a fade needs an update before the counts come back.
    Step(0.02f);
    EXPECT_EQ(device->getWavePlayCount(), 0);
    EXPECT_EQ(device->getOggPlayCount(), 0);
  }
}

TEST_F(AudioDeviceTest, LoopPayloadsAndFlags) {
  device->playSoundCue("forever", 0.0f);
  device->playSoundCue("thrice", 0.0f);
  device->playSoundCue("voice", 0.0f);
  // LoopCount -1 reaches the mixer as payload 0x40000000 and a count of 3 as 3. Both carry flags
  // 2, while a cue without a Loop node has 0 for both.
  EXPECT_EQ(Voice(0)->payload, 0x40000000u);
  EXPECT_EQ(Voice(0)->flags, 2u);
  EXPECT_EQ(Voice(1)->payload, 3u);
  EXPECT_EQ(Voice(1)->flags, 2u);
  EXPECT_EQ(Voice(2)->payload, 0u);
  EXPECT_EQ(Voice(2)->flags, 0u);
  // A LoopCount of 3 means three repeats after the first play, 4 s in all, so five seconds end
  // "thrice" but not "forever".
  for (int second = 0; second < 5; ++second) Step(1.0f);
  EXPECT_TRUE(device->isSoundCuePlaying("forever"));
  EXPECT_FALSE(device->isSoundCuePlaying("thrice")) << "4 plays of 1 s";
}

TEST_F(AudioDeviceTest, StreamOutsideTheCues) {
  EXPECT_EQ(device->getSoundTime(), 0u);
  // With no stream there is no position to set, and the earlier time of 0 stands.
  device->setSoundTime(500);
  EXPECT_FALSE(device->isSoundWithOutCuePlaying());
  device->playSoundWithoutCue(Title() + "res/Sound/long.wav");
  const uint32_t first = device->getStreamId();
  device->playSoundWithoutCue(Title() + "res/Sound/long.wav");
  EXPECT_EQ(AudioMixer::Get().Find(first), nullptr) << "the first stream is stopped";
  ASSERT_NE(AudioMixer::Get().Find(device->getStreamId()), nullptr);
  EXPECT_EQ(AudioMixer::Get().Find(device->getStreamId())->priority, 255);
  EXPECT_EQ(AudioMixer::Get().VoiceCount(), 1u);
  // Positions are in milliseconds: 1500 plus half a second reads 2000.
  device->setSoundTime(1500);
  EXPECT_EQ(device->getSoundTime(), 1500u);
  Step(0.5f);
  EXPECT_EQ(device->getSoundTime(), 2000u);
  device->pauseSoundWithoutCue();
  // Time passing does not move a paused stream, and it still counts as playing.
  Step(0.5f);
  EXPECT_EQ(device->getSoundTime(), 2000u);
  EXPECT_TRUE(device->isSoundWithOutCuePlaying());
  device->unPauseSoundWithoutCue();
  // The file lasts 10 s, so 9900 + 200 ms runs past its end.
  device->setSoundTime(9900);
  Step(0.2f);
  EXPECT_FALSE(device->isSoundWithOutCuePlaying());
  EXPECT_EQ(device->getStreamId(), TarsithAudioDevice::kNoStream) << "released by the update that found it ended";
  device->playSoundWithoutCue(Title() + "res/Sound/long.wav");
  device->stopSoundWithoutCue();
  EXPECT_FALSE(device->isSoundWithOutCuePlaying());
}

TEST_F(AudioDeviceTest, PauseAllHoldsOnlyWhatPlaysThenAndResumeKeepsIt) {
  Morvanta::Zuli::CAudioKio launcher;
  // This voice is started on the mixer without the device, which shows that pauseAll and suspend
  // also hold sounds the device did not start.
  const unsigned long before = launcher.StartAudio(Title() + "res/Sound/long.wav", 100, 128, 0);
  device->pauseAll();
  EXPECT_TRUE(AudioMixer::Get().Find(before)->held);
  device->playSoundCue("voice", 0.0f);
  EXPECT_FALSE(Voice()->held) << "a cue after the pause plays";
  device->resume();
  EXPECT_TRUE(AudioMixer::Get().Find(before)->held) << "resume() after pauseAll() resumes nothing";
  // Suspending while paused leaves the pause in force, so unPauseAll is what releases the voice.
  device->suspend();
  EXPECT_TRUE(device->isPaused());
  device->unPauseAll();
  EXPECT_FALSE(AudioMixer::Get().Find(before)->held);
  device->suspend();
  EXPECT_TRUE(AudioMixer::Get().Find(before)->held);
  // suspend holds the voices without counting as a pause, which is why the resume below does
  // release them.
  EXPECT_FALSE(device->isPaused());
  device->resume();
  EXPECT_FALSE(AudioMixer::Get().Find(before)->held) << "after unPauseAll, resume() resumes";
}

TEST_F(AudioDeviceTest, StopsByCategoryAndFirmly) {
  device->playSoundCue("music", 0.0f);
  device->playSoundCue("voice", 0.0f);
  device->pauseAllVoice();
  EXPECT_TRUE(Voice(1)->paused);
  EXPECT_FALSE(Voice(0)->paused);
  device->unPauseAllVoice();
  EXPECT_FALSE(Voice(1)->paused);
  device->stopAllWithoutBGM();
  // An update with no time passed is enough to drop the stopped cues.
  Step(0.0f);
  EXPECT_TRUE(device->isSoundCuePlaying("music"));
  EXPECT_FALSE(device->isSoundCuePlaying("voice"));
  device->stopBGM();
  Step(0.0f);
  EXPECT_FALSE(device->isSoundCuePlaying("music"));

  device->playSoundCue("forever", 0.0f);
  device->playSoundWithoutCue(Title() + "res/Sound/long.wav");
  // No Step follows: the cue list, the stream and the mixer's voices must all be empty at once,
  // even with an endless loop playing.
  device->stopAllFirm();
  EXPECT_TRUE(device->getPlayingCues().empty());
  EXPECT_EQ(device->getStreamId(), TarsithAudioDevice::kNoStream);
  EXPECT_EQ(AudioMixer::Get().VoiceCount(), 0u);
}

TEST_F(AudioDeviceTest, BrokenProjectLeavesNoCues) {
  WriteAll(Title() + "res/Sound/Bad.soundproject", "<Project><Group><Cue><N Name=\"Echo\"/></Cue></Group></Project>");
  testing::internal::CaptureStdout();
  device->Initialize("res/Sound/Bad.soundproject");
  // "voice" came from the project loaded in SetUp; the failed load has discarded it, so the cue is
  // reported as not found.
  device->playSoundCue("voice", 0.0f);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("soundNode != __null"), std::string::npos);
  EXPECT_NE(printed.find("SoundCue: voice is not found!"), std::string::npos);
  EXPECT_TRUE(device->getPlayingCues().empty());
}

}  // namespace
