/*
 * Checks the rules of the snd calls on music, speech, muting, fades and volumes. Most rules are
 * short scenarios in one table, run in a single fixture, with the sound system shut down and
 * started again after each so that handles and levels begin afresh. Two plain tests need no
 * running system: one converts volumes, the other makes calls before sndInit.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AudioSystem/SystemStateBlock.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "SoundInterfaceSupport.h"

namespace {

using namespace WembSound;
using SoundTest::RecordingListener;
using SoundTest::SoundInterfaceTest;

// Plays another music file by name when told that its own music ended.
class ReplayingListener : public WembSoundFXListener {
 public:
  explicit ReplayingListener(SoundInterfaceTest* test) : mTest(test) {}
  // Defined further down, because the body needs the complete CallInterfaceTest.
  void Notify(const WembSoundFXInstance*, eSFXCallbackMsgType msg, WembSoundFXNotifyInfo*) override;
  // Starts at 0, so that a later -1 proves the nested play was tried and refused.
  SFXInstID nested = 0;

 private:
  SoundInterfaceTest* mTest;
};

// Frame and PlayFile are protected in the base. They are made public here for the listener and the
// table's functions, which call them on the fixture from outside.
class CallInterfaceTest : public SoundInterfaceTest {
 public:
  using SoundInterfaceTest::Frame;
  using SoundInterfaceTest::PlayFile;
  // Long enough for a 500 ms fade to end (a fader reaches its level one frame late).
  void Settle() {
    // Seven frames are 700 ms: five for the fade, one for the late fader and one to spare.
    for (int i = 0; i < 7; ++i) Frame(100);
  }
};

// The cast holds only while the listener is built with a CallInterfaceTest. It is needed because
// the base class keeps PlayFile protected.
void ReplayingListener::Notify(const WembSoundFXInstance*, eSFXCallbackMsgType msg, WembSoundFXNotifyInfo*) {
  if (msg == eSFXCallback_Finished)
    nested = static_cast<CallInterfaceTest*>(mTest)->PlayFile("tone.wav", eSoundType_Music);
}

struct Case {
  const char* name;
  std::function<void(CallInterfaceTest&)> run;
};

TEST_F(CallInterfaceTest, Rules) {
  const Case cases[] = {
      {"speech lowers music 255 to 196, and back after it ends",
       [](CallInterfaceTest& t) {
         ASSERT_NE(t.PlayFile("long.wav", eSoundType_Music), -1);
         t.Settle();
         EXPECT_EQ(sndGetCurrentMusicVolume(), 255u) << "music is at full level from the next frame on";
         ASSERT_NE(t.PlayFile("long.wav", eSoundType_Speech), -1);
         t.Settle();
         EXPECT_EQ(sndGetCurrentMusicVolume(), 196u);
         // The speech lasts 3 s and 0.7 s of it has passed, so 30 frames of 100 ms are more than
         // the remaining 2.3 s.
         for (int i = 0; i < 30 && sndGetSpeechHandle() != -1; ++i) t.Frame(100);
         EXPECT_EQ(sndGetSpeechHandle(), -1) << "the speech ended by itself";
         t.Settle();
         EXPECT_EQ(sndGetCurrentMusicVolume(), 255u);
       }},
      {"a second speech lowers music 196 to 150",
       [](CallInterfaceTest& t) {
         ASSERT_NE(t.PlayFile("long.wav", eSoundType_Music), -1);
         t.Settle();
         ASSERT_NE(t.PlayFile("long.wav", eSoundType_Speech), -1);
         t.Settle();
         ASSERT_EQ(sndGetCurrentMusicVolume(), 196u);
         const SFXInstID second = t.PlayFile("long.wav", eSoundType_Speech);
         ASSERT_NE(second, -1);
         EXPECT_EQ(sndGetSpeechHandle(), second);
         t.Settle();
         // The second drop starts from the lowered level, not from 255: 196 taken down in the same
         // proportion, 196 / 255, gives about 150.
         EXPECT_EQ(sndGetCurrentMusicVolume(), 150u);
       }},
      {"a nested music play from a listener returns -1, the outer one plays",
       [](CallInterfaceTest& t) {
         ReplayingListener listener(&t);
         ASSERT_NE(t.PlayFile("long.wav", eSoundType_Music, &listener), -1);
         // This play ends the old music, whose listener then asks for music of its own while the
         // outer call is still at work. The inner request must lose, or the handle would not
         // belong to the outer play.
         const SFXInstID outer = t.PlayFile("tone.wav", eSoundType_Music);
         EXPECT_EQ(listener.nested, -1);
         EXPECT_NE(outer, -1);
         EXPECT_EQ(sndGetMusicHandle(), outer);
       }},
      {"two music plays: the first is told it was stopped",
       [](CallInterfaceTest& t) {
         RecordingListener first;
         ASSERT_NE(t.PlayFile("long.wav", eSoundType_Music, &first), -1);
         const SFXInstID second = t.PlayFile("long.wav", eSoundType_Music);
         ASSERT_EQ(first.Count(eSFXCallback_Finished), 1);
         // A flag of 1 on the finish message says the sound was stopped by a call.
         EXPECT_EQ(first.heard.back().flag, 1);
         EXPECT_EQ(sndGetMusicHandle(), second);
       }},
      {"the mute switch blocks file plays but not list plays",
       [](CallInterfaceTest& t) {
         sndMute(true);
         for (int type = eSoundType_Normal; type <= eSoundType_Ambient; ++type)
           EXPECT_EQ(t.PlayFile("tone.wav", type), -1) << "type " << type;
         EXPECT_NE(sndPlaySFX("chime"), -1);
         sndMute(false);
         EXPECT_NE(t.PlayFile("tone.wav", eSoundType_Normal), -1);
       }},
      {"sndUnInit tells no listener",
       [](CallInterfaceTest& t) {
         RecordingListener music, effect;
         ASSERT_NE(t.PlayFile("long.wav", eSoundType_Music, &music), -1);
         ASSERT_NE(sndPlay("chime", eSoundType_Normal, &effect, 0, 0, 0, 0, 0, -1, nullptr), -1);
         // The loop below calls sndUnInit again after this case, so a repeated call has to be
         // accepted.
         sndUnInit();
         EXPECT_EQ(music.heard.size(), 1u) << "only the start";
         EXPECT_EQ(effect.heard.size(), 1u);
         EXPECT_FALSE(sndIsInited());
       }},
      {"stopping a paused speech does nothing",
       [](CallInterfaceTest& t) {
         ASSERT_NE(t.PlayFile("long.wav", eSoundType_Music), -1);
         t.Settle();
         const SFXInstID speech = t.PlayFile("long.wav", eSoundType_Speech);
         t.Settle();
         ASSERT_EQ(sndPauseSpeech(true), 0);
         // The paused speech keeps its handle, and the music stays lowered at 196 because the
         // speech still counts as present.
         sndStopSpeech();
         EXPECT_EQ(sndGetSpeechHandle(), speech);
         t.Settle();
         EXPECT_EQ(sndGetCurrentMusicVolume(), 196u);
       }},
      {"fades past 255 or with negative time are ignored",
       [](CallInterfaceTest& t) {
         // 256 is the first level out of range. Both calls must leave no fade running.
         sndFadeMusicTo(256, 100);
         sndFadeMusicTo(100, -1);
         EXPECT_FALSE(sndIsMusicFading());
         sndFadeMusicTo(100, 200);
         EXPECT_TRUE(sndIsMusicFading());
         // The second frame is needed because the fader reaches its level one frame after the 200
         // ms are over.
         t.Frame(200);
         t.Frame(200);
         EXPECT_EQ(sndGetCurrentMusicVolume(), 100u);
       }},
      {"a volume above the range clamps",
       [](CallInterfaceTest& t) {
         const SFXInstID id = t.PlayFile("long.wav", eSoundType_Normal);
         ASSERT_EQ(sndSetVolume(id, 300), 0);
         // The volume is read from a captured state: the entry whose useId matches the sound's
         // first channel id holds it. The block must be freed after its last use, since state
         // refers into it.
         void* block = sndAllocStateBlock();
         ASSERT_TRUE(sndCaptureState(block, SystemStateBlock::kMaskNormal));
         const SystemStateBlock& state = *static_cast<SystemStateBlock*>(block);
         const int useId = sndFindInstInfo(id)->channelIds[0];
         int volume = -1;
         for (const ChannelState& channel : state.channels)
           if (channel.channelIndex != -1 && channel.useId == useId) volume = channel.volume;
         // Keeping just the low byte of 300 would give 44, a quiet sound in place of a loud one.
         EXPECT_EQ(volume, 255) << "not 300 & 0xFF";
         sndFreeStateBlock(block);
         EXPECT_EQ(sndSetVolume(id + 1000, 10), kSndGeneralFailure);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed ASSERT inside a case returns from that case's function, so the reset below and the
    // remaining cases still run.
    c.run(*this);
    sndUnInit();
    sndMute(false);
    sndInit();
  }
}

// Book volumes run from 0 to 100. The result is cut, not rounded: 50 * 255 / 100 is 127.5 and
// becomes 127.
TEST(CallInterface, VolumeConversionClampsToTheLocalRange) {
  const struct {
    int book;
    unsigned local;
  } cases[] = {{100, 255}, {50, 127}, {0, 0}, {-5, 0}, {101, 255}, {1000, 255}};
  for (const auto& c : cases) EXPECT_EQ(sndConvertToLocalVolumeRange(c.book), c.local) << c.book;
}

TEST(CallInterface, CallsBeforeInitFailInsteadOfCrashing) {
  // This test has no fixture, so it depends on earlier ones having shut the sound system down.
  ASSERT_FALSE(sndIsInited());
  PlayParams params;
  EXPECT_EQ(sndPlayByFileName("x.wav", &params, nullptr, 0, 0, 0, 0, -1, nullptr), -1);
  EXPECT_EQ(sndPlay(0, eSoundType_Normal, nullptr, 0, 0, 0, 0, 0, -1, nullptr), -1);
  EXPECT_EQ(sndPlaySFX("chime"), -1);
  EXPECT_EQ(sndStopSound(1), kSndNotInitialised);
  EXPECT_EQ(sndStopMusic(), kSndNotInitialised);
  EXPECT_EQ(sndPause(1, true), kSndNotInitialised);
  EXPECT_EQ(sndPauseAllBut(nullptr, 0), kSndNotInitialised);
  EXPECT_EQ(sndSetVolume(1, 10), kSndGeneralFailure);
  EXPECT_EQ(sndGetSFXID("chime"), -1);
  // The int argument picks the overload that returns a pointer, so failure is null here and -1 in
  // the line above.
  EXPECT_EQ(sndGetSFXID(0), nullptr);
  EXPECT_EQ(sndFindInstInfo(1), nullptr);
  EXPECT_EQ(sndGetMusicVolume(), 0u);
  EXPECT_TRUE(sndGetSFXList().empty());
  EXPECT_EQ(sndAllocStateBlock(), nullptr);
  EXPECT_FALSE(sndSuspendSystem());
  // An unknown sound counts as finished, so a caller waiting for its end does not wait forever.
  EXPECT_EQ(sndIsCurrentSoundFinished(1), 1);
  // For these last calls, coming back at all is the check.
  sndStopSpeech();
  sndFadeMusicTo(10, 10);
  sndSetSyncHardwareEventListener(nullptr);
  sndDump();
}

}  // namespace
