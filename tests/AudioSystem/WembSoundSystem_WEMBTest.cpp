/*
 * Plays files through the sound system and checks what reaches the mixer voice behind the channel
 * that took them. A play goes from PlayParams through playByFileName to an SFX instance, then to
 * its first channel, and by that channel's audio id to the voice whose payload, flags, volume, pan
 * and priority are compared. Changes to a channel wait as dirty bits until a commit, and the end
 * of a sound is noticed in the per-frame update, so the tests move time on before they look again.
 */
#include <gtest/gtest.h>

#include "AudioSystem/WembHardwareSyncEventListener.h"
#include "AudioSystem/WembSoundBuffer.h"
#include "AudioSystem/WembSoundChannel_WEMB.h"
#include "Base/Trace.h"
#include "Morvanta/Zuli/CAudioKio.h"
#include "SoundTestSupport.h"

namespace {

using namespace WembSound;
using Morvanta::Zuli::CAudioMessage;
using Morvanta::Zuli::tAudioMsgTimeEvent;
using SoundTest::SoundSystemTest;
using ZuliHost::AudioMixer;

class SyncListener : public WembHardwareSyncEventListener {
 public:
  using WembHardwareSyncEventListener::Notify;
  // The override alone would hide the base overload that takes a CAudioMessage, hence the using
  // declaration above. A null event is stored as -1, which the tests below read as completion.
  void Notify(const tAudioMsgTimeEvent* event) override {
    events.push_back(event ? static_cast<long>(event->time) : -1L);
  }
  std::vector<long> events;
};

class BackEndTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    LoadList("");
  }
  // Starts a file play on the back end; the channel it took, or null.
  WembSoundChannel_WEMB* Start(const PlayParams& params, const char* file = "long.wav") {
    SFXInstID id = -1;
    if (system->playByFileName((dir / file).c_str(), &id, &params, nullptr, 0, 0, 0, 0, 0, nullptr) != 0)
      return nullptr;
    // Only the instance's first channel is returned. The static_cast below checks nothing, so the
    // system must hold channels of this back end's type.
    const WembSoundFXInstance* instance = system->findSFXInstance(id, -1);
    return static_cast<WembSoundChannel_WEMB*>(system->findChannelByUsedID(instance->channelIds[0]));
  }
  // Looks the voice up afresh on each call, because the mixer drops it when its sound ends. A null
  // channel gives null, so a test can assert on the voice alone after a failed Start.
  const AudioMixer::Voice* Voice(const WembSoundChannel_WEMB* channel) {
    return channel ? AudioMixer::Get().Find(channel->getAudioId()) : nullptr;
  }
};

TEST_F(BackEndTest, PlayTypesGiveTheServicePayloadAndFlags) {
  SyncListener sync;
  // A repeat count of 3 becomes payload 2, the plays after the first, and a count of 0 stays 0
  // instead of wrapping. With both hardwareSync and a listener the payload is 40 even for a loop,
  // and the flags combine: 0x11 with the loop's 2 gives 0x13. If either is absent, the play is an
  // ordinary one. An unknown type such as 7 plays like Once.
  struct Case {
    int playType, loopCount, hardwareSync;
    bool listenerSet;
    unsigned long payload, flags;
    bool listenerPassed;
  };
  const Case cases[] = {
      {eSoundPlayType_Loop, 0, 0, false, 0x40000000, 2, false}, {eSoundPlayType_Repeat, 3, 0, false, 2, 2, false},
      {eSoundPlayType_Once, 5, 0, false, 0, 0, false},          {7, 0, 0, false, 0, 0, false},
      {eSoundPlayType_Repeat, 0, 0, false, 0, 2, false},  // not 2^32 - 1 further plays
      {eSoundPlayType_Once, 0, 1, true, 40, 0x11, true},        {eSoundPlayType_Loop, 0, 1, true, 40, 0x13, true},
      {eSoundPlayType_Once, 0, 1, false, 0, 0, false},          {eSoundPlayType_Once, 0, 0, true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "play type " << c.playType << " loop " << c.loopCount << " sync "
                                    << c.hardwareSync << " listener " << c.listenerSet);
    // The listener has to be in place before Start, since the flags are settled when the voice is
    // created.
    system->setHardwareSyncListener(c.listenerSet ? &sync : nullptr);
    PlayParams params;
    params.playType = c.playType;
    params.loopCount = c.loopCount;
    params.hardwareSync = c.hardwareSync;
    const AudioMixer::Voice* voice = Voice(Start(params));
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->payload, c.payload);
    EXPECT_EQ(voice->flags, c.flags);
    EXPECT_EQ(voice->listener != nullptr, c.listenerPassed);
    system->stopSFXInstance(-1, 0, nullptr);
  }
  // The listener is a local of this test, so the system must let go of it before the test returns.
  system->setHardwareSyncListener(nullptr);
}

TEST_F(BackEndTest, VolumeIsScaledByTheFaderAndPanConverted) {
  PlayParams params;
  params.volume = 200;
  params.pan = -128;
  WembSoundChannel_WEMB* channel = Start(params);
  ASSERT_NE(Voice(channel), nullptr);
  EXPECT_EQ(Voice(channel)->volume, 78) << "200/255 x 100";
  EXPECT_EQ(Voice(channel)->pan, -100);
  EXPECT_EQ(Voice(channel)->priority, 128);
  system->setGlobalVolume(eSoundType_Normal, 128);
  // The new fader level reaches a voice that is already playing with the next frame.
  Frame(16);
  EXPECT_EQ(Voice(channel)->volume, 39) << "200/255 x 128/255 x 100 = 39.37";

  struct Case {
    int volume, level;
    unsigned char sent;
  };
  // Fractions are cut off, not rounded up: 128/255 x 100 = 50.2 gives 50 and 1/255 x 100 = 0.39
  // gives 0. Levels are limited to 0..255 first, so 1000 acts as 255 and -5 as 0.
  for (const Case& c : {Case{255, 255, 100}, Case{128, 255, 50}, Case{64, 255, 25}, Case{1, 255, 0}, Case{200, 128, 39},
                        Case{255, 1000, 100}, Case{255, -5, 0}})
    EXPECT_EQ(WembSoundChannel_WEMB::toServiceVolume(c.volume, c.level), c.sent) << c.volume << " at " << c.level;
  // The range -128..128 maps to -100..100 and is cut toward zero, so -1 (-0.78) becomes 0. A pan
  // of 300 is limited to 128 before the conversion.
  for (auto [pan, sent] : {std::pair{-128, -100}, {64, 50}, {128, 100}, {-1, 0}, {300, 100}})
    EXPECT_EQ(WembSoundChannel_WEMB::toServicePan(pan), sent) << pan;

  // The value is limited before it is compared with the current one, so -300 becomes -128 and
  // marks nothing dirty.
  channel->setPan(-300);
  EXPECT_EQ(channel->getDirty(), 0) << "already at -128";
  channel->setPan(300);
  EXPECT_EQ(channel->getPan(), 128);
  // Priority is not limited like pan but keeps its low eight bits: 300 - 256 = 44.
  channel->setPriority(300);
  EXPECT_EQ(channel->getPriority(), 44);
  EXPECT_EQ(channel->getDirty(), WembSoundChannel::kDirtyPan | WembSoundChannel::kDirtyPriority);
  EXPECT_EQ(channel->commit(), kHSndOk);
  EXPECT_EQ(channel->getDirty(), 0);
  EXPECT_EQ(Voice(channel)->priority, 44);
}

// The voice starts at 0 although 255 was asked for; the requested volume stays readable on the
// channel.
TEST_F(BackEndTest, ThePositionalFlagStartsSilent) {
  PlayParams params;
  params.volume = 255;
  params.is3D = 1;
  WembSoundChannel_WEMB* channel = Start(params);
  ASSERT_NE(Voice(channel), nullptr);
  EXPECT_EQ(Voice(channel)->volume, 0);
  EXPECT_EQ(channel->getRequested().volume, 255);
}

TEST_F(BackEndTest, TheEndOfASoundIsFoundByPollingOncePerFrame) {
  PlayParams params;
  WembSoundChannel_WEMB* channel = Start(params, "short.wav");
  ASSERT_NE(channel, nullptr);
  const unsigned long audioId = channel->getAudioId();
  // Moving the clock alone lets the sound run out without a frame, which separates the end itself
  // from its discovery in update.
  ZuliHost::DeviceClock::Get().Advance(200000);
  EXPECT_TRUE(channel->isBusy()) << "nothing is noticed between frames";
  system->update(200.0f);
  EXPECT_FALSE(channel->isBusy());
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(channel->getAudioId(), WembSoundChannel_WEMB::kNoAudioId);
  EXPECT_EQ(channel->getBuffer(), nullptr);
  EXPECT_EQ(AudioMixer::Get().Find(audioId), nullptr);
  // The channel has already given up its buffer and audio id, so a further update has nothing to
  // work on.
  EXPECT_EQ(channel->update(), kHSndEmptyPointer);
}

TEST_F(BackEndTest, APausedChannelKeepsItsSoundAndIsStillCommitted) {
  PlayParams params;
  params.volume = 255;
  WembSoundChannel_WEMB* channel = Start(params, "short.wav");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->pause(), kHSndOk);
  // 500 ms is well past the 200 ms after which the same file had ended in the test above, so only
  // the pause can keep the channel busy.
  Frame(500);
  ASSERT_TRUE(channel->isBusy());
  ASSERT_NE(Voice(channel), nullptr);
  EXPECT_TRUE(Voice(channel)->paused);
  channel->setVolume(51);
  Frame(16);
  // 51/255 x 100 = 20, sent while the voice is still paused.
  EXPECT_EQ(Voice(channel)->volume, 20);
  EXPECT_EQ(channel->resume(), kHSndOk);
  EXPECT_FALSE(Voice(channel)->paused);

  EXPECT_EQ(channel->stop(), kHSndOk);
  EXPECT_EQ(channel->stop(), kHSndEmptyPointer) << "nothing left to stop";
  EXPECT_EQ(channel->pause(), kHSndEmptyPointer);
  EXPECT_EQ(channel->release(), kHSndEmptyPointer);
  EXPECT_EQ(channel->commit(), kHSndOk) << "nothing dirty, nothing sent";
}

TEST_F(BackEndTest, AFileTheServiceCannotOpenFailsWithAMessage) {
  WriteAll(dir / "tune.mid", "MThd");
  const unsigned level = getTraceLevel();
  // Traces go to stdout at this level, where the capture can read them. The old level is put back
  // before the checks, so a failed check cannot leave it changed.
  setTraceLevel(kTraceLevelStdout);
  testing::internal::CaptureStdout();
  PlayParams params;
  EXPECT_EQ(Start(params, "tune.mid"), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  setTraceLevel(level);
  EXPECT_NE(out.find("[WembSound] play " + (dir / "tune.mid") + " sound failed"), std::string::npos) << out;
  EXPECT_NE(out.find("failed: fail"), std::string::npos) << out;
  EXPECT_FALSE(system->getChannel(19)->isBusy());
}

TEST_F(BackEndTest, LifecycleOfTheServiceObject) {
  EXPECT_EQ(system->initialize(nullptr), kHSndFail) << "already initialized";
  PlayParams params;
  params.playType = eSoundPlayType_Loop;
  const unsigned long audioId = Start(params)->getAudioId();
  EXPECT_EQ(system->suspend(), kHSndOk);
  // The position is read after suspend, so any later movement would come from the frame that
  // follows.
  const size_t frame = AudioMixer::Get().Find(audioId)->frame;
  Frame(100);
  EXPECT_EQ(AudioMixer::Get().Find(audioId)->frame, frame) << "the audio system is paused";
  EXPECT_EQ(system->resume(), kHSndOk);
  Frame(100);
  EXPECT_GT(AudioMixer::Get().Find(audioId)->frame, frame);
  EXPECT_EQ(system->release(), kHSndOk);
  EXPECT_EQ(AudioMixer::Get().Find(audioId), nullptr) << "a looping sound does not outlive its channel";
  EXPECT_EQ(system->getFXBank(), nullptr);
  // A second release fails and update reports an empty pointer, so both can be called on a system
  // that is already released.
  EXPECT_EQ(system->release(), kHSndFail);
  EXPECT_EQ(system->update(16.0f), kHSndEmptyPointer);
}

TEST(WembHardwareSyncEventListener, PassesTimeAndCompletionEventsOn) {
  SyncListener listener;
  const tAudioMsgTimeEvent data{7, 120, 40};
  EXPECT_EQ(listener.Notify(CAudioMessage(Morvanta::Zuli::kAudioTimeEvent, data)), 1);
  EXPECT_EQ(listener.Notify(CAudioMessage(Morvanta::Zuli::kAudioCompletedEvent, data)), 1);
  // An id that is neither a time nor a completion event is still answered with 1 but adds nothing
  // to the events.
  EXPECT_EQ(listener.Notify(CAudioMessage(0x10000402, data)), 1);
  EXPECT_EQ(listener.events, (std::vector<long>{120, -1}));
}

TEST_F(BackEndTest, SyncedSoundsReachTheListenerThroughTheEventHub) {
  SyncListener sync;
  system->setHardwareSyncListener(&sync);
  PlayParams params;
  params.hardwareSync = 1;
  ASSERT_NE(Start(params, "short.wav"), nullptr);
  // Eight frames of 20 ms make 160 ms. Dispatch follows each frame because the events reach the
  // listener through the hub.
  for (int i = 0; i < 8; ++i) {
    Frame(20);
    ZuliHost::EventHub::Get().Dispatch();
  }
  ASSERT_GE(sync.events.size(), 2u);
  // The first event comes at 40, the same number that synced plays carry as payload.
  EXPECT_EQ(sync.events[0], 40);
  EXPECT_EQ(sync.events.back(), -1) << "completion last";
  system->setHardwareSyncListener(nullptr);
}

}  // namespace
