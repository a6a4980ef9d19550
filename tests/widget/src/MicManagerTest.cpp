/*
 * Checks the life of MicManager: what exists after start-up, how the frame rate is counted, and
 * that shutdown takes the services down. RecorderRun brings the manager up, its static accessors
 * reach the running parts, and Exit ends them. The services are process-wide, so leftovers of one
 * run would reach the next; that is why the last test launches twice.
 */
#include "MicManager.h"

#include <gtest/gtest.h>

#include "Canvas/CanvasLayer.h"
#include "External/waf/WafArchiveManager.h"
#include "src/RecorderRun.h"
#include "Sound/AudioDevice.h"
#include "ZuliHost/AudioMixer.h"

namespace {

TEST(MicManager, InitializeBuildsTheRecordersServicesAndTheScreenLayer) {
  RecorderRun run;
  MicManager& manager = RecorderRun::Manager();
  EXPECT_EQ(manager.stepLoadFrequency(), 7);
  EXPECT_NE(manager.GetMicrophone(), nullptr);
  EXPECT_NE(manager.GetMicrophoneState(), nullptr);
  EXPECT_EQ(manager.GetAudioDevice(), AudioDevice::sInstancePtr());
  ASSERT_NE(manager.GetAudioDevice(), nullptr);
  EXPECT_EQ(manager.GetAudioDevice()->getMusicVolume(), 100);
  EXPECT_EQ(manager.GetAudioDevice()->getVoiceVolume(), 100);
  EXPECT_TRUE(WafArchiveManager::sExists());
  EXPECT_EQ(manager.GetWafArchiveManager(), WafArchiveManager::sInstancePtr());
  EXPECT_FALSE(RecorderRun::Storage().mMusicPath.empty());
  EXPECT_NE(manager.GetCanvasRender(), nullptr);
  // A second create call hands back the existing renderer instead of a new one.
  EXPECT_EQ(manager.CreateCanvasRender(), manager.GetCanvasRender());

  CanvasLayer* layer = manager.GetCanvasLayer(eCanvasLayerRGBA);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetPosX(), 0);
  EXPECT_EQ(layer->GetPosY(), 0);
  EXPECT_EQ(layer->GetWidth(), 480);
  EXPECT_EQ(layer->GetHeight(), 272);
  // An existing layer comes back unchanged.
  EXPECT_EQ(manager.CreateCanvasLayer(eCanvasLayerRGBA, 10, 20, 100, 50), layer);
  EXPECT_EQ(layer->GetWidth(), 480);
  EXPECT_EQ(layer->GetPosX(), 0);
  EXPECT_EQ(manager.GetCanvasLayer(eCanvasLayerYUV), nullptr);
  manager.DestroyCanvasLayer(eCanvasLayerYUV);  // never created: nothing happens
  EXPECT_EQ(manager.GetCanvasLayer(eCanvasLayerRGBA), layer);
}

TEST(MicManager, FrameRateIsMeasuredOverWindowsOfAtLeastOneSecond) {
  RecorderRun run;
  MicManager& manager = RecorderRun::Manager();
  // Three frames add up to 0.9 s, short of a window, so the rate is still 0. The fourth makes 1.2
  // s and gives 4 / 1.2.
  for (int frame = 0; frame < 3; ++frame) manager.Update(0.3f);
  EXPECT_FLOAT_EQ(manager.GetFps(), 0.0f);
  manager.Update(0.3f);
  EXPECT_FLOAT_EQ(manager.GetFps(), 4.0f / 1.2f);
  // Four quarters make exactly 1 s, which is enough to close a window. Time carried over from the
  // window before would give a different rate.
  for (int frame = 0; frame < 4; ++frame) manager.Update(0.25f);
  EXPECT_FLOAT_EQ(manager.GetFps(), 4.0f);
}

TEST(MicManager, DestroyReleasesEverythingSoThatASecondRunStartsAfresh) {
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    RecorderRun run;
    run.Frame();
    Microphone& mic = RecorderRun::Mic();
    ASSERT_EQ(mic.OpenMic(), 0);
    int id = INVALID_RES_ID;
    ASSERT_EQ(mic.StartRecord(0, &id, nullptr, "", ""), 0);
    // At 22050 Hz, 300 ms are 6615 samples of 2 bytes, so the file checked below holds 13230 bytes
    // of sound.
    WidgetTestEnv::AdvanceMs(300);
    const std::string stored = RecorderRun::Storage().mMusicPath + "mvwgaudio_" + std::to_string(id) + ".wav";
    run.Exit();
    // The recording still running at the end is filed by the shutdown.
    EXPECT_EQ(WavDataBytes(stored), 300 * 22050 / 1000 * 2);
    EXPECT_FALSE(MicManager::sExists());
    EXPECT_EQ(AudioDevice::sInstancePtr(), nullptr);
    EXPECT_FALSE(WafArchiveManager::sExists());
    EXPECT_FALSE(ZuliHost::AudioCapture::Get().IsCapturing());
    EXPECT_EQ(ZuliHost::AudioMixer::Get().VoiceCount(), 0u);
  }
}

}  // namespace
