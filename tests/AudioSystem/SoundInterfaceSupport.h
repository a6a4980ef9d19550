/*
 * Brings the sound interface up for a test and takes it down again. SetUp writes sounds, sound
 * list and configuration into a temporary folder, loads the configuration and then calls sndInit.
 * From there on Frame moves the device clock and the sound system forward by the same time.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundInterface.h"
#include "ConfigSystem/ConfigFile.h"
#include "SoundTestSupport.h"

namespace SoundTest {

// The call interface started from a configuration written by the test, on
// the platform mixer under the virtual clock. Sounds: tone.wav 0.5 s,
// long.wav 3 s, short.wav 0.1 s, and the sound list's "chime" (tone.wav).
class SoundInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuliHost::DeviceClock::Get().UseVirtual(true);
    std::string error;
    ASSERT_TRUE(ZuliHost::AudioMixer::Get().Open("", error)) << error;
    WriteTone(dir / "tone.wav", 0.5);
    WriteTone(dir / "long.wav", 3.0);
    WriteTone(dir / "short.wav", 0.1);
    WriteAll(dir / "list.xml",
             R"(<SFXList><SFXNode SFXName="chime"><SFXSample FileName="tone.wav" Volume="200"/></SFXNode></SFXList>)");
    WriteAll(dir / "config.xml", ConfigText());
    // The configuration is global to the process, so whatever an earlier test left is dropped
    // before loading.
    gConfigFile.release();
    ASSERT_TRUE(gConfigFile.load((dir / "config.xml").c_str()));
    // The mute switch and the auto fade outlast a test, so both are set to a known state.
    WembSound::sndMute(false);
    WembSound::sndEnableAutoFade(true);
    WembSound::sndInit();
    ASSERT_TRUE(WembSound::sndIsInited());
  }
  void TearDown() override {
    // The sound system goes down first, while the mixer it plays on is still open.
    WembSound::sndUnInit();
    WembSound::sndMute(false);
    gConfigFile.release();
    ZuliHost::AudioMixer::Get().Close();
    ZuliHost::EventHub::Get().Reset();
    ZuliHost::DeviceClock::Get().UseVirtual(false);
  }
  // The book "T" with its sound list and whatever the test adds under it.
  virtual std::string BookExtra() const { return ""; }
  // StartBook must name the node that carries the sound settings, here T. BookExtra is called
  // during SetUp, not construction, so an override takes effect.
  std::string ConfigText() const {
    const std::string folder = dir.Path() + "/";
    return R"(<config><node name="Root" nodeType="childNode"><props nodeType="nodeProperty">
        <p name="StartBook" type="string" value="T"/></props></node>
      <node name="Book" nodeType="childNode"><node name="T" nodeType="childNode">
        <props nodeType="nodeProperty"><p name="SoundPath" type="string" value=")" +
           folder + R"("/><p name="SoundList" type="string" value=")" + folder + R"(list.xml"/></props>)" +
           BookExtra() + "</node></node></config>";
  }
  // For 16 ms the clock advances by 16000 and sndUpdate gets 16.0.
  void Frame(int ms) {
    ZuliHost::DeviceClock::Get().Advance(static_cast<uint64_t>(ms) * 1000u);
    const float dt = static_cast<float>(ms);
    WembSound::sndUpdate(dt);
  }
  // Returns the handle of the new sound, or -1 when the play is refused.
  WembSound::SFXInstID PlayFile(const char* name, int type, WembSound::WembSoundFXListener* listener = nullptr,
                                int volume = 255) {
    WembSound::PlayParams params;
    params.soundType = type;
    params.volume = volume;
    return WembSound::sndPlayByFileName((dir / name).c_str(), &params, listener, 0, 0, 0, 0, -1, nullptr);
  }

  TempFolder dir;
};

}  // namespace SoundTest
