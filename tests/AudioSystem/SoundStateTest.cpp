/*
 * These tests save the state of playing sounds into a block through the snd* functions, change
 * what is playing, apply the block and check what came back. A block comes from
 * sndAllocStateBlock, is filled by sndCaptureState and has to be returned with sndFreeStateBlock.
 * To see the result of sndApplyState, a test captures a second block and reads it through StateOf,
 * which links a live instance to its channel record.
 */
#include <gtest/gtest.h>

#include "AudioSystem/SystemStateBlock.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "SoundInterfaceSupport.h"

namespace {

using namespace WembSound;
using SoundTest::RecordingListener;
using SoundTest::SoundInterfaceTest;

class SoundStateTest : public SoundInterfaceTest {
 protected:
  // The captured state of the instance's first channel, null when none.
  const ChannelState* StateOf(void* block, SFXInstID id) {
    // The lookup goes through the live instance, so the block must have been captured while that
    // instance held its present channel. That is why tests capture again after applying.
    const WembSoundFXInstance* instance = sndFindInstInfo(id);
    if (!instance) return nullptr;
    // A record with channelIndex -1 is skipped, so a stale or default useId in it cannot match.
    for (const ChannelState& state : static_cast<SystemStateBlock*>(block)->channels)
      if (state.channelIndex != -1 && state.useId == instance->channelIds[0]) return &state;
    return nullptr;
  }
  // The volume is always set here because PlayParams starts at 128, not at 255. A result of -1
  // means that nothing was started.
  SFXInstID PlayRestorable(const char* name, int type, int volume = 255, int restorable = 1) {
    PlayParams params;
    params.soundType = type;
    params.volume = volume;
    params.restorable = restorable;
    return sndPlayByFileName((dir / name).c_str(), &params, nullptr, 0, 0, 0, 0, -1, nullptr);
  }
};

TEST_F(SoundStateTest, DumpListsEachLiveInstanceWithItsChannels) {
  ASSERT_NE(PlayFile("long.wav", eSoundType_Normal, nullptr, 200), -1);
  const SFXInstID chime = sndPlaySFX("chime");
  ASSERT_NE(chime, -1);
  // Pausing just one of the two sounds makes the isPause lines differ, so a mixed-up channel would
  // show in the text.
  ASSERT_EQ(sndPause(chime, true), 0);
  testing::internal::CaptureStdout();
  sndDump();
  const std::string text = testing::internal::GetCapturedStdout();
  // The first sound lands on index 3, the lowest sample channel, and the second on index 4.
  const std::string expected =
      "WembSoundSystem::dump begin\n"
      "DynamicSfxFileName: " +
      dir / "long.wav" +
      "\n"
      "soundType: 0\nloop: 0\nis3D: 0\nchannelNum: 1\n"
      "channelIndex: 3\nvolume : 200\npan : 0\nisPause : 0\n\n\n"
      "SFX: chime\n"
      "soundType: 0\nloop: 0\nis3D: 0\nchannelNum: 1\n"
      "channelIndex: 4\nvolume : 200\npan : 0\nisPause : 1\n\n\n"
      "WembSoundSystem::dump end\n\n\n\n\n";
  EXPECT_EQ(text, expected);
}

TEST_F(SoundStateTest, AMusicOnlyBlockRestartsTheMusicAndLeavesSpeechAlone) {
  const SFXInstID music = PlayRestorable("long.wav", eSoundType_Music);
  const SFXInstID speech = PlayRestorable("long.wav", eSoundType_Speech);
  // 77 differs from the 255 the music was started with, so a restart from the play parameters
  // alone would fail the last check.
  ASSERT_EQ(sndSetVolume(music, 77), 0);
  Frame(16);
  void* block = sndAllocStateBlock();
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(sndCaptureState(block, SystemStateBlock::kMaskMusic));
  ASSERT_EQ(sndStopMusic(), 0);
  // Changed after the capture, so that applying the block has something to bring back.
  sndEnableAutoFade(false);

  ASSERT_TRUE(sndApplyState(block));
  EXPECT_TRUE(sndIsAutoFadeEnable()) << "the interface's own byte comes back";
  EXPECT_TRUE(sndIsPlayingSpeech());
  EXPECT_EQ(sndGetSpeechHandle(), speech);
  // The music was stopped, so its old id is of no use; the handle gives the id of the restarted
  // instance.
  const SFXInstID restarted = sndGetMusicHandle();
  ASSERT_NE(restarted, -1);
  void* after = sndAllocStateBlock();
  ASSERT_TRUE(sndCaptureState(after, SystemStateBlock::kMaskMusic));
  const ChannelState* state = StateOf(after, restarted);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->volume, 77);
  sndFreeStateBlock(after);
  sndFreeStateBlock(block);
}

TEST_F(SoundStateTest, ApplyStopsNewcomersAndPausesAgainWhatWasPaused) {
  const SFXInstID kept = PlayRestorable("long.wav", eSoundType_Normal);
  ASSERT_EQ(sndPause(kept, true), 0);
  void* block = sndAllocStateBlock();
  ASSERT_TRUE(sndCaptureState(block, SystemStateBlock::kMaskNormal));
  // Resumed after the capture: the paused flag found later can come only from applying the block.
  ASSERT_EQ(sndPause(kept, false), 0);
  RecordingListener newcomer;
  PlayParams params;
  ASSERT_NE(sndPlayByFileName((dir / "long.wav").c_str(), &params, &newcomer, 0, 0, 0, 0, -1, nullptr), -1);

  ASSERT_TRUE(sndApplyState(block));
  ASSERT_EQ(newcomer.Count(eSFXCallback_Finished), 1);
  // Flag 1 shows that the newcomer was stopped on request and did not run out.
  EXPECT_EQ(newcomer.heard.back().flag, 1);
  void* after = sndAllocStateBlock();
  ASSERT_TRUE(sndCaptureState(after, SystemStateBlock::kMaskNormal));
  ASSERT_NE(StateOf(after, kept), nullptr);
  EXPECT_EQ(StateOf(after, kept)->paused, 1);
  sndFreeStateBlock(after);
  sndFreeStateBlock(block);
}

TEST_F(SoundStateTest, AFileSoundMarkedNotRestorableIsNotReplayed) {
  const SFXInstID cueNode = PlayRestorable("long.wav", eSoundType_Normal, 255, 0);
  void* block = sndAllocStateBlock();
  ASSERT_TRUE(sndCaptureState(block, SystemStateBlock::kMaskNormal));
  // Once stopped, the sound could return only by being played again, which restorable 0 forbids,
  // so applying reports false.
  ASSERT_EQ(sndStopSound(cueNode), 0);
  EXPECT_FALSE(sndApplyState(block));
  EXPECT_EQ(sndFindInstInfo(cueNode), nullptr);
  sndFreeStateBlock(block);
}

TEST_F(SoundStateTest, EightBlocksAtMost) {
  // kStateBlockCount must not exceed kChannels, the length of this array.
  void* blocks[SystemStateBlock::kChannels] = {};
  for (unsigned i = 0; i < WembSoundSystem::kStateBlockCount; ++i) ASSERT_NE(blocks[i] = sndAllocStateBlock(), nullptr);
  EXPECT_EQ(sndAllocStateBlock(), nullptr);
  EXPECT_FALSE(sndCaptureState(nullptr, 1));
  for (unsigned i = 0; i < WembSoundSystem::kStateBlockCount; ++i) EXPECT_TRUE(sndFreeStateBlock(blocks[i]));
  EXPECT_NE(blocks[0] = sndAllocStateBlock(), nullptr);
  sndFreeStateBlock(blocks[0]);
}

}  // namespace
