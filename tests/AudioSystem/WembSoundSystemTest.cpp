/*
 * These tests drive the sound system directly: effects from a small list are started, stopped,
 * paused, faded and moved, and the results are read from return codes, the channel table and a
 * recording listener. An effect becomes an instance that refers to its channels by use id, so a
 * channel given to another sound silently drops out of its former instance. Such an instance, like
 * one whose sound has run out, is cleaned up in the next update. Time passes only through Frame,
 * so lengths and frame counts can be compared exactly.
 */
#include <gtest/gtest.h>

#include "AudioSystem/WembSoundChannel.h"
#include "SoundTestSupport.h"

namespace {

using namespace WembSound;
using SoundTest::RecordingListener;
using SoundTest::SoundSystemTest;

// The order matters: an effect's id is its position from zero, and a test below expects "wav" to
// be 2. The fixture writes no bad.mp3, so that sample fails to start. "wav" is the Music effect
// used to tell types apart, and the 255 of "keep" protects its channel from being taken over.
const char* kList = R"(
  <SFXNode SFXName="blend" MixType="Blend">
    <SFXSample FileName="tone.wav" Volume="200"/><SFXSample FileName="bad.mp3"/>
    <SFXSample FileName="long.wav" Volume="100"/></SFXNode>
  <SFXNode SFXName="endsEarly" MixType="Blend">
    <SFXSample FileName="short.wav" Volume="200"/><SFXSample FileName="tone.wav" Volume="200"/></SFXNode>
  <SFXNode SFXName="wav" SoundType="Music"><SFXSample FileName="long.wav" Volume="255" Priority="128"/></SFXNode>
  <SFXNode SFXName="keep"><SFXSample FileName="long.wav" Volume="255" Priority="255"/></SFXNode>
  <SFXNode SFXName="broken"><SFXSample FileName="bad.mp3"/></SFXNode>
  <SFXNode SFXName="near" MaxDist="200" MinDist="50"><SFXSample FileName="long.wav" Volume="200" Pan="0"/></SFXNode>
  <SFXNode SFXName="loop"><SFXSample FileName="short.wav" Volume="100" PlayType="Loop"/></SFXNode>)";

class SoundCoreTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    // The base must run first, because LoadList needs the initialized system and the folder.
    SoundSystemTest::SetUp();
    LoadList(kList);
  }
  int BusyChannels() {
    int n = 0;
    // Starts at 1 because index 0 has no channel and getChannel(0) returns null.
    for (int i = 1; i < WembSoundSystem::kChannelCount; ++i) n += system->getChannel(i)->isBusy();
    return n;
  }
};

TEST_F(SoundCoreTest, ABlendWithAFailingSampleStartsTheOthers) {
  RecordingListener listener;
  SFXInstID id = -1;
  EXPECT_EQ(Play("blend", &listener, &id), kHSndPartOk);
  ASSERT_NE(id, -1);
  const WembSoundFXInstance* instance = system->findSFXInstance(id, -1);
  ASSERT_NE(instance, nullptr);
  // Two of the three samples started; the failed one takes no place in the count.
  EXPECT_EQ(instance->channelNum, 2u);
  EXPECT_EQ(instance->channelIdCount(), 2);
  EXPECT_EQ(BusyChannels(), 2);
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0].msg, eSFXCallback_Started);
  // Started carries flag 1 too, so the flag says something about a stop only together with
  // Finished.
  EXPECT_EQ(listener.heard[0].flag, 1);

  EXPECT_EQ(Play("broken"), kHSndFail) << "nothing started";
  // An unknown name gives another code than a known effect of which no sample could start.
  EXPECT_EQ(Play("unknown"), kHSndEmptyPointer);
}

TEST_F(SoundCoreTest, ABlendEndsWhenItsLastChannelHasEnded) {
  RecordingListener listener;
  SFXInstID id = -1;
  ASSERT_EQ(Play("endsEarly", &listener, &id), kHSndOk);
  // After 300 ms the 0.1 s sample has ended and the 0.5 s one has not, so channelNum falls from 2
  // to 1.
  for (int frame = 0; frame < 3; ++frame) Frame(100);
  EXPECT_TRUE(system->isValid(id, -1)) << "one channel still plays";
  EXPECT_EQ(system->findSFXInstance(id, -1)->channelNum, 1u);
  int frames = 3;
  // The limit of 20 frames turns a sound that never ends into a failed check instead of an endless
  // loop.
  while (system->findSFXInstance(id, -1) && frames < 20) {
    Frame(100);
    ++frames;
  }
  EXPECT_EQ(frames, 5) << "0.5 s of sound, noticed in the frame at whose time it has ended";
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[1].msg, eSFXCallback_Finished);
  EXPECT_EQ(listener.heard[1].flag, 0) << "ended by itself";
  EXPECT_EQ(BusyChannels(), 0);
}

// Sample channels are table indices 3 to 18, so sixteen "wav" sounds fill them. A further sound
// takes the highest index whose priority is below 255, without comparing its own priority.
TEST_F(SoundCoreTest, TheSeventeenthWavSoundTakesTheLastChannelOrFails) {
  RecordingListener listener;
  SFXInstID ids[16];
  for (SFXInstID& id : ids) ASSERT_EQ(Play("wav", &listener, &id), kHSndOk);
  // The sixteenth started on the last sample channel, table index 18.
  const int takenUseId = system->getChannel(18)->getUseId();
  // channelIds holds use ids, not table indices. A takeover gives the channel a new use id, and
  // the old instance no longer finds it.
  EXPECT_EQ(system->findSFXInstance(ids[15], -1)->channelIds[0], takenUseId);
  SFXInstID newcomer = -1;
  ASSERT_EQ(Play("keep", nullptr, &newcomer), kHSndOk) << "priorities are not compared";
  EXPECT_NE(system->getChannel(18)->getUseId(), takenUseId);
  EXPECT_EQ(system->getChannel(18)->getPriority(), 255);
  // The record still exists at this point, but its single channel is lost, so it no longer counts
  // as valid.
  EXPECT_FALSE(system->isValid(ids[15], -1));
  EXPECT_TRUE(system->isValid(ids[14], -1));

  // The taken-over instance is not told at once, and a stop finds nothing to stop.
  EXPECT_EQ(system->stopSFXInstance(ids[15], -1, 1), kHSndOk);
  EXPECT_EQ(listener.Count(eSFXCallback_Finished), 0);
  // The update finds the instance without a live channel and ends it, with flag 0 because nobody's
  // stop ended it.
  Frame(16);
  EXPECT_EQ(system->findSFXInstance(ids[15], -1), nullptr);
  ASSERT_EQ(listener.Count(eSFXCallback_Finished), 1);
  EXPECT_EQ(listener.heard.back().id, ids[15]);
  EXPECT_EQ(listener.heard.back().flag, 0);

  // The next one takes index 17 (18 is now never taken over); once all are 255, -4.
  ASSERT_EQ(Play("keep"), kHSndOk);
  EXPECT_EQ(system->getChannel(17)->getPriority(), 255);
  // Indices 18 and 17 are already at 255; fourteen more sounds take 16 down to 3.
  for (int i = 0; i < 14; ++i) ASSERT_EQ(Play("keep"), kHSndOk);
  // Just 31 instance records are in use here, the taken-over ones included, so it is the channels
  // that run out and not the records.
  EXPECT_EQ(Play("keep"), kHSndFail) << "-4 from the channel choice fails the effect";
  WembSoundChannel* channel = nullptr;
  PlayParams params;
  WembSoundFXBank& bank = *system->getFXBank();
  // A buffer loaded directly belongs to the caller, who returns it with freeMemory below. Playing
  // it directly also shows the precise code that an effect play turns into kHSndFail.
  WembSoundBuffer* buffer = bank.loadSound((dir / "tone.wav").c_str());
  EXPECT_EQ(system->play(buffer, &params, &channel, nullptr), kHSndNoFreeChannels);
  bank.freeMemory(buffer);
}

// There are more instance records than sample channels. From the seventeenth play on, each sound
// takes over index 18, yet the record of the sound it displaces stays in use until the next
// update.
TEST_F(SoundCoreTest, TheThirtyThirdInstanceIsRefused) {
  for (int i = 0; i < WembSoundSystem::kInstanceCount; ++i) ASSERT_GE(Play("wav"), 0) << i;
  EXPECT_EQ(Play("wav"), kHSndFail);
  PlayParams params;
  // Playing a file needs a record from the same pool, so it is refused as well.
  EXPECT_EQ(system->playByFileName((dir / "tone.wav").c_str(), nullptr, &params, nullptr, 0, 0, 0, 0, 0, nullptr),
            kHSndFail);
  Frame(16);  // the taken-over ones end
  EXPECT_EQ(Play("wav"), kHSndOk);
}

TEST_F(SoundCoreTest, AFadeMovesLinearlyAndReachesItsTargetOnTheSixthStep) {
  SFXVolumeFader& fader = system->getFader(eSoundType_Music);
  RecordingListener listener;
  SFXInstID id = -1;
  ASSERT_EQ(Play("wav", &listener, &id), kHSndOk);
  // The last argument asks for the music to be stopped once the target is reached.
  system->fadeGlobalSoundVolume(eSoundType_Music, 55, 500, 1);
  // The first update leaves the volume at 255. After that each 100 ms of the 500 ms moves it by
  // (255 - 55) / 5 = 40, so 55 comes on the sixth.
  const int expected[] = {255, 215, 175, 135, 95, 55};
  for (int step = 0; step < 6; ++step) {
    EXPECT_TRUE(system->isFading(eSoundType_Music)) << step;
    if (step == 2) {
      EXPECT_EQ(system->setGlobalVolume(eSoundType_Music, 255), 255u) << "same volume: fade goes on";
    }
    Frame(100);
    // The tolerance of 1 allows for rounding on the way; the final value is checked exactly after
    // the loop.
    EXPECT_NEAR(fader.current, expected[step], 1) << "step " << step + 1;
    if (step < 5) {
      EXPECT_EQ(listener.Count(eSFXCallback_Finished), 0);
    }
  }
  EXPECT_EQ(fader.current, 55);
  EXPECT_FALSE(system->isFading(eSoundType_Music));
  EXPECT_EQ(fader.volume, 255) << "a fade leaves the set volume";
  ASSERT_EQ(listener.Count(eSFXCallback_Finished), 1) << "stopped at the end of the fade";
  EXPECT_EQ(listener.heard.back().flag, 1);

  // 400 is clamped to 255, which equals the volume already set, so the call does nothing and
  // current stays where the fade left it.
  EXPECT_EQ(system->setGlobalVolume(eSoundType_Music, 400), 255u);
  EXPECT_EQ(fader.current, 55) << "the set volume did not change";
  // A volume that differs from the set one takes effect at once, in current too.
  EXPECT_EQ(system->setGlobalVolume(eSoundType_Music, 100), 100u);
  EXPECT_EQ(fader.current, 100);
  EXPECT_EQ(system->setGlobalVolume(7, 10), 10u) << "an unknown type changes nothing";
  EXPECT_FALSE(system->isFading(-1));
}

TEST_F(SoundCoreTest, StoppingNotifiesOnRequestAndOnlyOnce) {
  RecordingListener listener;
  SFXInstID id = -1;
  ASSERT_EQ(Play("blend", &listener, &id), kHSndPartOk);
  // A type that does not match is treated like an unknown id, and the blend goes on playing.
  EXPECT_EQ(system->stopSFXInstance(id, eSoundType_Music, 1), kHSndEmptyPointer) << "wrong type";
  EXPECT_EQ(system->stopSFXInstance(id, -1, 1), kHSndOk);
  EXPECT_EQ(system->stopSFXInstance(id, -1, 1), kHSndEmptyPointer);
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[1].msg, eSFXCallback_Finished);
  EXPECT_EQ(listener.heard[1].flag, 1);
  EXPECT_EQ(BusyChannels(), 0);

  // Not told when asked not to; a listener stopping its own instance changes nothing.
  ASSERT_EQ(Play("wav", &listener, &id), kHSndOk);
  EXPECT_EQ(system->stopSFXInstance(id, -1, 0), kHSndOk);
  // The third entry is the Started of this play; the silent stop added nothing.
  EXPECT_EQ(listener.heard.size(), 3u);
  listener.system = system;
  listener.stopOn = eSFXCallback_Finished;
  ASSERT_EQ(Play("wav", &listener, &id), kHSndOk);
  // The listener calls stop again from inside the Finished notification. The nested call must
  // neither send a second Finished nor disturb the outer one, so the total is this Finished and
  // the one from the blend.
  EXPECT_EQ(system->stopSFXInstance(id, -1, 1), kHSndOk);
  EXPECT_EQ(listener.Count(eSFXCallback_Finished), 2);
  EXPECT_EQ(system->findSFXInstance(id, -1), nullptr);
}

TEST_F(SoundCoreTest, TypeStopsKeepWhatTheFilterKeeps) {
  SFXInstID music = -1, effect = -1, other = -1;
  ASSERT_EQ(Play("wav", nullptr, &music), kHSndOk);
  ASSERT_EQ(Play("keep", nullptr, &effect), kHSndOk);
  ASSERT_EQ(Play("loop", nullptr, &other), kHSndOk);
  // Static, so that the lambda can read it without a capture.
  static SFXInstID kept;
  kept = other;
  // The filter returns true for an instance to spare. The music survives because of its type, not
  // because of the filter.
  EXPECT_EQ(system->stopSFXInstance(eSoundType_Normal, 1, [](const WembSoundFXInstance& i) { return i.id == kept; }),
            kHSndOk);
  EXPECT_TRUE(system->isValid(music, -1));
  EXPECT_FALSE(system->isValid(effect, -1));
  EXPECT_TRUE(system->isValid(other, eSoundType_Normal));
  // Type -1 matches every type, and without a filter nothing is spared.
  EXPECT_EQ(system->stopSFXInstance(-1, 1, nullptr), kHSndOk);
  EXPECT_EQ(BusyChannels(), 0);
}

TEST_F(SoundCoreTest, PauseAndResumeTellTheListener) {
  RecordingListener listener;
  SFXInstID id = -1;
  ASSERT_EQ(Play("blend", &listener, &id), kHSndPartOk);
  EXPECT_EQ(system->pauseSFXInstance(id, 1, -1, 1), kHSndOk);
  EXPECT_TRUE(system->isPause(id, -1));
  EXPECT_FALSE(system->isPlaying(id, -1));
  EXPECT_TRUE(system->isValid(id, -1)) << "a paused sound is still live";
  // One second passes, twice the length of tone.wav, so its channel would have ended if the pause
  // did not hold it.
  for (int i = 0; i < 10; ++i) Frame(100);
  EXPECT_TRUE(system->isValid(id, -1)) << "it does not run out while paused";
  EXPECT_EQ(system->pauseSFXInstance(eSoundType_Normal, 0, 1), kHSndOk);
  EXPECT_TRUE(system->isPlaying(id, -1));
  ASSERT_EQ(listener.heard.size(), 3u);
  EXPECT_EQ(listener.heard[1].msg, eSFXCallback_Paused);
  EXPECT_EQ(listener.heard[2].msg, eSFXCallback_Resumed);
  EXPECT_EQ(system->pauseSFXInstance(12345, 1, -1, 1), kHSndEmptyPointer);

  // Index 3 carries the first sample of the blend; 0 and 99 have no channel.
  int indices[] = {0, 3, 99};
  EXPECT_EQ(system->pauseChannel(indices, 1, 3), kHSndOk) << "idle and unknown indices are skipped";
  EXPECT_TRUE(system->isPause(id, -1));
  // One paused channel is enough for isPause and one playing channel is enough for isPlaying, so
  // both can be true for a blend.
  EXPECT_TRUE(system->isPlaying(id, -1)) << "its second channel still plays";
  // A null list addresses all channels, here to resume them.
  EXPECT_EQ(system->pauseChannel(nullptr, 0, 0), kHSndOk);
  EXPECT_FALSE(system->isPause(id, -1));
}

// Id 0 is given explicitly through the next to last argument. Stop and pause refuse it with
// kHSndFail before any lookup result matters, while isValid and findSFXInstance do accept it.
TEST_F(SoundCoreTest, AnInstanceWithIdZeroCannotBeStoppedButStillEnds) {
  ASSERT_EQ(system->play(system->getSFXID("wav"), nullptr, -1, nullptr, 0, 0, 0, 0, 0, 0, nullptr), kHSndOk);
  EXPECT_EQ(system->stopSFXInstance(0, -1, 1), kHSndFail);
  EXPECT_EQ(system->pauseSFXInstance(0, 1, -1, 1), kHSndFail);
  EXPECT_TRUE(system->isValid(0, -1));
  // 3.1 s in total, just past the 3 s of long.wav.
  for (int i = 0; i < 31; ++i) Frame(100);
  EXPECT_EQ(system->findSFXInstance(0, -1), nullptr);
}

TEST_F(SoundCoreTest, AFilePlayReturnsItsBufferWhenItEnds) {
  // Leaves a freed instance record that was positional, so the file play below has to reset it.
  ASSERT_EQ(system->play(system->getSFXID("near"), nullptr, -1, nullptr, 0, 10, 10, 0, 0, -1, nullptr), kHSndOk);
  ASSERT_EQ(system->stopSFXInstance(-1, 1, nullptr), kHSndOk);
  RecordingListener listener;
  PlayParams params;
  params.soundType = eSoundType_Speech;
  SFXInstID first = -1, second = -1;
  ASSERT_EQ(system->playByFileName((dir / "short.wav").c_str(), &first, &params, &listener, 7, 7, 7, 7, 7, nullptr),
            kHSndOk);
  ASSERT_EQ(system->playByFileName((dir / "short.wav").c_str(), &second, &params, nullptr, 0, 0, 0, 0, 0, nullptr),
            kHSndOk);
  EXPECT_GT(second, first) << "ids are always new";
  const WembSoundFXInstance* instance = system->findSFXInstance(first, eSoundType_Speech);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->fxId, -1);
  EXPECT_EQ(instance->is3D, 0u) << "the record last held a positional effect";
  EXPECT_EQ(*instance->sfxFileName, dir / "short.wav");
  EXPECT_EQ(instance->playParams->soundType, eSoundType_Speech);
  // Each of the two file plays holds a pooled buffer of its own, although they name the same file.
  EXPECT_EQ(system->getFXBank()->getSoundBank()->pooledBuffersInUse(), 2u);
  // 150 ms is longer than the 0.1 s sound, so one update ends both plays and returns their
  // buffers.
  Frame(150);
  EXPECT_EQ(system->findSFXInstance(first, -1), nullptr);
  EXPECT_EQ(system->getFXBank()->getSoundBank()->pooledBuffersInUse(), 0u);
  EXPECT_EQ(listener.Count(eSFXCallback_Finished), 1);

  EXPECT_EQ(system->playByFileName((dir / "x.mp3").c_str(), nullptr, &params, nullptr, 0, 0, 0, 0, 0, nullptr),
            kHSndFail);
  EXPECT_EQ(system->playByFileName((dir / "absent.wav").c_str(), nullptr, &params, nullptr, 0, 0, 0, 0, 0, nullptr),
            kHSndFail)
      << "the service cannot start it";
  EXPECT_EQ(system->playByFileName(nullptr, nullptr, &params, nullptr, 0, 0, 0, 0, 0, nullptr), kHSndFail);
  // A failed file play must give its buffer back, otherwise the pool would shrink with every bad
  // name.
  EXPECT_EQ(system->getFXBank()->getSoundBank()->pooledBuffersInUse(), 0u);
}

TEST_F(SoundCoreTest, PositionalSoundsAreAttenuatedAndPannedByTheListener) {
  // Equal distances leave no range to attenuate over, and the gain formula would divide by zero.
  EXPECT_EQ(system->play(system->getSFXID("wav"), nullptr, -1, nullptr, 1, 0, 0, 100, 100, -1, nullptr), kHSndFail)
      << "maxDist == minDist";
  EXPECT_EQ(BusyChannels(), 0);
  SFXInstID id = -1;
  // Zero for both distances leaves the 200 and 50 of the list in force. The refused play above
  // took no channel, so this sound gets index 3.
  ASSERT_EQ(system->play(system->getSFXID("near"), &id, -1, nullptr, 0, 100, 0, 0, 0, -1, nullptr), kHSndOk);
  const WembSoundChannel* channel = system->getChannel(3);
  EXPECT_EQ(channel->getVolume(), 0) << "silent until the listener is placed";
  system->updateAccordingToListenerPos(0, 0, 0);
  // d = 100 between 50 and 200: gain 1 - 50/150; pan 100 * 128 / 200.
  EXPECT_EQ(channel->getVolume(), 133);
  EXPECT_EQ(channel->getPan(), 64);
  system->updateSoundInstancePosition(id, 300, 0);
  system->updateAccordingToListenerPos(0, 0, 0);
  EXPECT_EQ(channel->getVolume(), 0);
  // 300 * 128 / 200 would be 192, so the pan is limited to 128; beyond the maximum distance of 200
  // the volume is 0.
  EXPECT_EQ(channel->getPan(), 128);
  system->updateSoundInstancePosition(id, 10, 0);
  system->updateAccordingToListenerPos(5000, 0, 0);  // clamped to 1000
  EXPECT_EQ(channel->getPan(), -128);
  system->updateAccordingToListenerPos(20, 0, 1);
  // At a distance of 10, inside the minimum of 50, the full volume of the sample applies.
  EXPECT_EQ(channel->getVolume(), 200);
  // The sound lies 10 to the left: -10 * 128 / 200 is -6.4, cut to -6.
  EXPECT_EQ(channel->getPan(), -6);
}

// Three instances cover the cases: paused with a listener, running with a listener, and running
// without one. Only the second is ended.
TEST_F(SoundCoreTest, TerminatingLeavesPausedSoundsAlone) {
  RecordingListener listener;
  SFXInstID paused = -1, running = -1, silent = -1;
  ASSERT_EQ(Play("wav", &listener, &paused), kHSndOk);
  ASSERT_EQ(Play("wav", &listener, &running), kHSndOk);
  ASSERT_EQ(Play("wav", nullptr, &silent), kHSndOk);
  // The final 0 keeps the pause itself from being reported to the listener.
  system->pauseSFXInstance(paused, 1, -1, 0);
  EXPECT_EQ(system->terminateCallbackSFXInstance(1), kHSndOk);
  EXPECT_TRUE(system->isValid(paused, -1));
  EXPECT_FALSE(system->isValid(running, -1));
  EXPECT_TRUE(system->isValid(silent, -1)) << "only instances with a listener";
  EXPECT_EQ(listener.Count(eSFXCallback_Finished), 0) << "listeners dropped first";
}

TEST_F(SoundCoreTest, ChannelTableAndLookups) {
  EXPECT_EQ(system->getChannel(0), nullptr);
  EXPECT_EQ(system->getChannel(20), nullptr);
  for (int i = 1; i < 20; ++i) {
    ASSERT_NE(system->getChannel(i), nullptr);
    EXPECT_EQ(system->getChannel(i)->getIndex(), i);
  }
  EXPECT_EQ(system->getChannel(2)->getHardwareType(), eSoundChannelHardwareType_Stream);
  EXPECT_EQ(system->getChannel(3)->getHardwareType(), eSoundChannelHardwareType_Sample);
  EXPECT_EQ(system->getChannel(18)->getHardwareType(), eSoundChannelHardwareType_Sample);
  EXPECT_EQ(system->getChannel(19)->getHardwareType(), eSoundChannelHardwareType_Midi);
  // Without a special case for -1, this lookup would return the first idle channel.
  EXPECT_EQ(system->findChannelByUsedID(-1), nullptr) << "idle channels have use id -1";
  EXPECT_EQ(system->findSFXInstance(-1, -1), nullptr);
  EXPECT_EQ(system->getSFXID("wav"), 2);
  EXPECT_EQ(system->getSFXID(std::string("nothing")), -1);
  EXPECT_EQ(std::string(SndErrorString(-4)), "no free channels");
  EXPECT_EQ(std::string(SndErrorString(7)), "unknown error");
  // 4 is outside the accepted sound types, and the play is refused before anything starts.
  EXPECT_EQ(system->play(system->getSFXID("wav"), nullptr, 4, nullptr, 0, 0, 0, 0, 0, -1, nullptr), kHSndErrParams);
}

// Runs without the fixture: the system is created but never initialized, so no mixer or sound list
// is involved. Calls must come back with an error code instead of touching what initialize() would
// have set up, while the fader defaults can already be read.
TEST(WembSoundSystem, UninitializedRefusesAndDefaultsHold) {
  EXPECT_EQ(WembSoundSystem::create(nullptr), kHSndEmptyPointer);
  WembSoundSystem* system = nullptr;
  ASSERT_EQ(WembSoundSystem::create(&system), kHSndOk);
  EXPECT_EQ(system->stopSFXInstance(1, -1, 1), kHSndFail);
  EXPECT_EQ(system->stopSFXInstance(-1, 1, nullptr), kHSndFail);
  EXPECT_EQ(system->pauseSFXInstance(-1, 1, 1), kHSndFail);
  EXPECT_EQ(system->pauseChannel(nullptr, 1, 0), kHSndFail);
  // update() answers with a different code than the other calls here.
  EXPECT_EQ(system->update(16.0f), kHSndEmptyPointer);
  EXPECT_EQ(system->release(), kHSndFail);
  EXPECT_EQ(system->getSFXID("a"), -1);
  EXPECT_EQ(system->getFXInfo(0), nullptr);
  const SFXVolumeFader& fader = system->getFader(0);
  EXPECT_EQ(fader.volume, 255);
  EXPECT_EQ(fader.duration, 100);
  const PlayParams params;
  EXPECT_EQ(params.playType, 0);
  EXPECT_EQ(params.volume, 128);
  EXPECT_EQ(params.priority, 128);
  EXPECT_EQ(params.restorable, 1);
  EXPECT_EQ(params.hardwareSync, 0);
  EXPECT_EQ(WembSoundSystem::destroy(system), kHSndOk);
  EXPECT_EQ(WembSoundSystem::destroy(nullptr), kHSndOk);
  // The id counter is static and needs no system, so it goes on counting after destroy().
  const SFXInstID a = WembSoundSystem::genSFXInstID();
  EXPECT_EQ(WembSoundSystem::genSFXInstID(), a + 1);
}

}  // namespace
