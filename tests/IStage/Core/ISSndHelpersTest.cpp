/*
 * Checks the engine's sound calls over the platform mixer, driven by a virtual clock. A play call
 * takes a payload, keeps a pooled copy of it while the sound lives, and sends start and finish
 * messages to the payload's object. The spy object collects these messages, and the pool's count
 * shows whether each copy came back. Volume limits, fades, stop calls, narration sync signals and
 * the lookup of narration files are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../AudioSystem/SoundInterfaceSupport.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "Base/Singleton.h"
#include "BaseFramework/AppGameManager.h"
#include "EngineApiTestKit.h"
#include "IStage/Core/ISSndListener.h"
#include "IStage/Core/ISSndSyncEventListener.h"
#include "IStage/Core/IStageApiSnd.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

using enginetest::HeardState;
using enginetest::SoundSpy;
// Each entry holds the caller id, the kind of sound and its state. In these tests kind 0 is an
// effect, 1 music and 2 speech; state 1 means started and 2 finished.
typedef std::vector<HeardState> Heard;

// Engine sounds over the platform mixer under the virtual clock, with a spy
// object to hear their state messages.
class SoundHelpersTest : public SoundTest::SoundInterfaceTest {
 protected:
  // The fade time is global, so it is set to the default here in case an earlier test changed it.
  void SetUp() override {
    SoundInterfaceTest::SetUp();
    mFramework.Start();
    mSpy = mFramework.Make("SoundSpy");
    ISSnd_SetLoopAudioFadeTime(kISSndDefaultLoopFadeMs);
  }
  // Sounds end before the framework stops, while the spy object can still be addressed. The copies
  // are counted last, so a leak in any test fails here.
  void TearDown() override {
    ISSnd_TerminateAll();
    mFramework.Stop();
    SoundInterfaceTest::TearDown();
    EXPECT_EQ(GSndListener.CopiesInUse(), 0u) << "every copy went back";
  }
  // Sets only the id, the volume and the object; the other fields keep their defaults. A null
  // object means that nobody is told.
  ISSndPlayPayload Payload(unsigned long callerId, _XUIOBJ* object, int volume = 100) {
    ISSndPlayPayload p;
    p.dwCallerId = callerId;
    p.nVolume = volume;
    p.hObj = object;
    return p;
  }
  std::string File(char const* name) { return dir / name; }
  // Advances the clock in frames of 50 ms. A time that is no multiple of 50 is rounded up.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 50) Frame(50);
  }

  enginetest::Framework mFramework;
  _XUIOBJ* mSpy = nullptr;
};

// Two plays hold two copies. When the files have ended, both copies are back and the handle no
// longer has a source name. The effect has no object, so only the speech is heard by the spy.
TEST_F(SoundHelpersTest, APayloadCopyLivesWhileItsSoundPlays) {
  const ISSndPlayPayload silent = Payload(3, nullptr);
  const ISSndPlayPayload heard = Payload(7, mSpy);
  const int a = ISSnd_PlaySFX(File("short.wav").c_str(), &silent);
  const int b = ISSnd_PlaySpeech(File("short.wav").c_str(), &heard);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(GSndListener.CopiesInUse(), 2u);
  EXPECT_STREQ(ISSnd_GetSourceFileName(a), File("short.wav").c_str());
  EXPECT_EQ(ISSnd_IsPlaying(a), 1);

  Run(400);
  EXPECT_EQ(ISSnd_IsPlaying(a), 0);
  EXPECT_EQ(ISSnd_GetSourceFileName(a), nullptr);
  EXPECT_EQ(GSndListener.CopiesInUse(), 0u);
  EXPECT_EQ(SoundSpy::sHeard, Heard({{7, 2, 1}, {7, 2, 2}})) << "speech, started then finished";
}

TEST_F(SoundHelpersTest, AnExhaustedPoolRefusesOnlyPlaysWithAPayload) {
  std::vector<ISSndPlayPayload*> held;
  const ISSndPlayPayload p = Payload(1, mSpy);
  // Takes every copy there is, so the next play with a payload finds none.
  for (unsigned i = 0; i < ISSndListener::kPoolCount; ++i) held.push_back(GSndListener.TakeCopy(p));
  ASSERT_NE(held.back(), nullptr);

  testing::internal::CaptureStdout();
  EXPECT_EQ(ISSnd_PlaySFX(File("short.wav").c_str(), &p), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ISSnd_Play failed: no memory!"), std::string::npos);
  EXPECT_TRUE(SoundSpy::sHeard.empty()) << "nothing played, nothing is told";
  // A play without a payload needs no copy, so it works with the pool empty.
  EXPECT_GE(ISSnd_PlaySFX(File("short.wav").c_str(), nullptr), 0);

  // The copies must go back by hand, since no sound owns them and TearDown expects a count of 0.
  for (ISSndPlayPayload* copy : held) GSndListener.ReturnCopy(copy);
}

// The spy hears a finish without a start, so an object waiting for the end of its sound is not
// left waiting.
TEST_F(SoundHelpersTest, ARefusedPlayTellsItsObjectAtOnce) {
  const ISSndPlayPayload p = Payload(9, mSpy);
  EXPECT_EQ(ISSnd_PlayMusic(File("missing.wav").c_str(), &p), -1);
  EXPECT_EQ(SoundSpy::sHeard, Heard({{9, 1, 2}}));
  EXPECT_EQ(GSndListener.CopiesInUse(), 0u);
}

// Book volumes run from 0 to 100 and are scaled to 0 to 255 after clamping: 50 gives 50 * 255 /
// 100 = 127, rounded down, 150 gives 255 and -20 gives 0.
TEST_F(SoundHelpersTest, VolumesStayInsideTheSoundSystemsRange) {
  const struct {
    int bookVolume;
    int localVolume;
  } cases[] = {{150, 255}, {100, 255}, {50, 127}, {-20, 0}};
  for (const auto& c : cases) {
    const ISSndPlayPayload p = Payload(1, nullptr, c.bookVolume);
    const int h = ISSnd_PlaySFX(File("long.wav").c_str(), &p);
    WembSound::WembSoundFXInstance* instance = WembSound::sndFindInstInfo(h);
    ASSERT_TRUE(instance && instance->playParams) << c.bookVolume;
    EXPECT_EQ(instance->playParams->volume, c.localVolume) << c.bookVolume;
    ISSnd_Stop(h, 0);
  }
}

// Keeping the copy lets the finish message go out; without it only the start is heard. The copy
// returns to the pool in both cases.
TEST_F(SoundHelpersTest, StopTellsTheObjectOnlyWhenTheCopyIsKept) {
  const struct {
    int keep;
    Heard heard;
  } cases[] = {{1, {{4, 0, 1}, {4, 0, 2}}}, {0, {{4, 0, 1}}}};
  for (const auto& c : cases) {
    SoundSpy::sHeard.clear();
    const ISSndPlayPayload p = Payload(4, mSpy);
    const int h = ISSnd_PlaySFX(File("long.wav").c_str(), &p);
    ISSnd_Stop(h, c.keep);
    Run(100);
    EXPECT_EQ(ISSnd_IsPlaying(h), 0) << c.keep;
    EXPECT_EQ(SoundSpy::sHeard, c.heard) << c.keep;
    EXPECT_EQ(GSndListener.CopiesInUse(), 0u) << c.keep;
  }
  ISSnd_Stop(12345, 0);  // no such sound: nothing happens
}

TEST_F(SoundHelpersTest, MusicStopsOverTheLoopFade) {
  // A negative time is not taken; the call answers with the 1000 ms in force.
  EXPECT_EQ(ISSnd_SetLoopAudioFadeTime(-5), 1000);
  EXPECT_EQ(ISSnd_GetLoopAudioFadeTime(), 1000);
  ISSndPlayPayload p = Payload(2, mSpy);
  p.bLoop = 1;
  const int h = ISSnd_PlayMusic(File("long.wav").c_str(), &p);
  ASSERT_GE(h, 0);
  EXPECT_EQ(ISSnd_GetMusicHandle(), h);
  Run(600);
  // The stop starts a fade of 1000 ms. After 700 ms the music still plays; after 1200 ms it is
  // gone. No finish is told, because the copy was not kept.
  ISSnd_Stop(h, 0);
  Run(700);
  EXPECT_EQ(ISSnd_IsPlaying(h), 1) << "still fading";
  Run(500);
  EXPECT_EQ(ISSnd_IsPlaying(h), 0);
  EXPECT_EQ(SoundSpy::sHeard, Heard({{2, 1, 1}}));
}

// The fade calls return 1 only if such a loop was running. Ambient stops at once here, and the
// music's copy is back even though its fade has only begun.
TEST_F(SoundHelpersTest, FadeAndStopOfTheCurrentLoopsAnswerWhetherThereWasOne) {
  EXPECT_EQ(ISSnd_FadeOutMusic(), 0);
  EXPECT_EQ(ISSnd_FadeOutAmbient(), 0);
  const ISSndPlayPayload p = Payload(2, mSpy);
  ISSnd_PlayMusic(File("long.wav").c_str(), &p);
  const int ambient = ISSnd_PlayAmbient(File("long.wav").c_str(), &p);
  EXPECT_EQ(ISSnd_FadeOutMusic(), 1);
  ISSnd_StopAmbient();
  EXPECT_EQ(ISSnd_IsPlaying(ambient), 0);
  EXPECT_EQ(GSndListener.CopiesInUse(), 0u);
}

// Repeating the same file and payload returns the running handle and starts nothing. A changed
// volume, 50 to 60, counts as a new request: the old ambient ends and only one copy remains in
// use.
TEST_F(SoundHelpersTest, AnEqualAmbientRequestKeepsTheRunningAmbient) {
  const ISSndPlayPayload quiet = Payload(5, mSpy, 50);
  const int first = ISSnd_PlayAmbient(File("long.wav").c_str(), &quiet);
  ASSERT_GE(first, 0);
  EXPECT_EQ(ISSnd_PlayAmbient(File("long.wav").c_str(), &quiet), first);
  EXPECT_EQ(ISSnd_GetAmbientHandle(), first);

  const ISSndPlayPayload louder = Payload(5, mSpy, 60);
  const int second = ISSnd_PlayAmbient(File("long.wav").c_str(), &louder);
  EXPECT_GE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_EQ(ISSnd_IsPlaying(first), 0);
  EXPECT_EQ(GSndListener.CopiesInUse(), 1u);
}

TEST_F(SoundHelpersTest, StopAllsLeaveOtherSoundsAndGiveTheCopiesBack) {
  const struct {
    char const* name;
    int (*stopAll)();
    int musicPlaysOn;  // music fades under a stop-all, stops under a terminate
  } cases[] = {{"stop all", ISSnd_StopAll, 1}, {"terminate all", ISSnd_TerminateAll, 0}};
  for (const auto& c : cases) {
    SoundSpy::sHeard.clear();
    // A sound of the sequencer or the HUD: not played through the engine.
    SoundTest::RecordingListener other;
    const int foreign = PlayFile("long.wav", WembSound::eSoundType_Normal, &other);
    const ISSndPlayPayload p = Payload(6, mSpy);
    const int effect = ISSnd_PlaySFX(File("long.wav").c_str(), &p);
    const int music = ISSnd_PlayMusic(File("long.wav").c_str(), &p);
    c.stopAll();
    Frame(50);
    EXPECT_EQ(ISSnd_IsPlaying(foreign), 1) << c.name;
    EXPECT_EQ(ISSnd_IsPlaying(effect), 0) << c.name;
    EXPECT_EQ(ISSnd_IsPlaying(music), c.musicPlaysOn) << c.name;
    EXPECT_EQ(GSndListener.CopiesInUse(), 0u) << c.name;
    EXPECT_EQ(SoundSpy::sHeard, Heard({{6, 0, 1}, {6, 1, 1}})) << c.name << ": the stops tell nobody";
    // Ends the foreign sound inside the loop body, while its listener is still in scope.
    WembSound::sndStopAll(false, nullptr);
  }
}

// The sounds are stopped long before their end, so the stop itself must give each copy back;
// otherwise the plays would start to fail.
TEST_F(SoundHelpersTest, RepeatedStopAllsNeverDrainThePool) {
  const ISSndPlayPayload p = Payload(1, nullptr);
  for (int round = 0; round < 40; ++round) {
    ASSERT_GE(ISSnd_PlaySFX(File("long.wav").c_str(), &p), 0) << round;
    ISSnd_StopAll();
  }
  EXPECT_EQ(GSndListener.CopiesInUse(), 0u);
  EXPECT_GE(ISSnd_PlaySFX(File("short.wav").c_str(), &p), 0);
}

TEST_F(SoundHelpersTest, NarrationSyncIsNeverStartedAndCountsEachSignalOnce) {
  EXPECT_EQ(ISSnd_StartSync(), 0);
  EXPECT_EQ(ISSnd_IsSyncEnabled(), 0);
  // The middle value is the event's time, 300, which comes back below as part of the play time.
  const Morvanta::Zuli::tAudioMsgTimeEvent event{1, 300, 0};
  GSndSyncListener.Notify(&event);
  int playTime = -1, signalTime = -1;
  EXPECT_EQ(ISSnd_WaitForSyncSignal(&playTime, &signalTime), 0);
  // The out value is set to 0 even though no signal was waiting; the -1 is gone.
  EXPECT_EQ(playTime, 0);
  EXPECT_EQ(ISSnd_EndSync(), 0);

  // Were it raised, a time event is one signal, taken once.
  GSoundSyncEventRaised = 1;
  GSoundPlayTimeOffset = 40;
  GSndSyncListener.Notify(&event);
  EXPECT_EQ(ISSnd_WaitForSyncSignal(&playTime, nullptr), 1);
  // The event's 300 plus the offset of 40.
  EXPECT_EQ(playTime, 340);
  EXPECT_EQ(ISSnd_WaitForSyncSignal(nullptr, nullptr), 0);
  EXPECT_EQ(ISSnd_EndSync(), 1);
  // EndSync has to put the flag, the time and the offset back to 0, so nothing leaks into the next
  // narration.
  EXPECT_EQ(GSoundSyncEventRaised + GSoundPlayTime + GSoundPlayTimeOffset, 0);
}

// Only the part after the last slash or backslash is used, looked up in the device's "BookAudio"
// folder. The second argument changes nothing when the file is found, and a miss gives an empty
// path and a console line.
TEST_F(SoundHelpersTest, NarrationFilesAreFoundByTheirLastPathPart) {
  ASSERT_TRUE(ZuliHost::DeviceStorage::Get().Configure(dir.Path(), 1));
  const std::string pool = ZuliHost::DeviceStorage::Get().Folder("BookAudio");
  SoundTest::WriteTone(pool + "c.wav", 0.1);
  EXPECT_EQ(ISCore_GetSisiAudioPathByName("a\\b\\c.wav", ""), pool + "c.wav");
  EXPECT_EQ(ISCore_GetSisiAudioPathByName("c.wav", "ignored"), pool + "c.wav");
  testing::internal::CaptureStdout();
  EXPECT_EQ(ISCore_GetSisiAudioPathByName("a/missing.wav", ""), "");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Can't find SISI audio file missing.wav"), std::string::npos);
}

// The text must not be used as a format string, or the percent signs would be read as conversions.
TEST_F(SoundHelpersTest, SpokenTextIsShownAsItIs) {
  ISSnd_Speak("100%s done %n");
  ASSERT_FALSE(appGet()->GetTraceMsgs().empty());
  EXPECT_EQ(appGet()->GetTraceMsgs().back(), "100%s done %n");
  // A reference to the singleton's own pointer, so that clearing it after the delete leaves no
  // dangling instance for later tests.
  AppGameManager*& manager = Singleton<AppGameManager, Tag_Singleton_Manual>::instance_;
  delete manager;
  manager = nullptr;
}

}  // namespace
