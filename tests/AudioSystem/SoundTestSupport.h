/*
 * Shared support for the sound tests: generated tones, a listener that records what it hears, and
 * a fixture that runs the sound system on the mixer with a virtual clock. SetUp opens the mixer
 * before it creates and initializes the system, and TearDown undoes this in reverse. Tests load a
 * sound list, start effects by name and call Frame to let time pass, so a sound ends in a
 * predictable frame.
 */
#pragma once
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioSystem/WembSoundBank.h"
#include "AudioSystem/WembSoundChannel_WEMB.h"
#include "AudioSystem/WembSoundFXBank.h"
#include "AudioSystem/WembSoundFXInstance.h"
#include "AudioSystem/WembSoundFXListener.h"
#include "AudioSystem/WembSoundSystem_WEMB.h"
#include "TempFolder.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/EventHub.h"

namespace SoundTest {

// A mono tone at 22050 Hz; a WAV file unless another format is given.
inline void WriteTone(const std::string& path, double seconds, float amplitude = 0.5f,
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // A fatal assertion leaves just this function, and it needs a void return type to compile.
  ASSERT_NE(file, nullptr) << path;
  // For example, 0.5 s gives 11025 samples.
  std::vector<float> samples(static_cast<size_t>(seconds * info.samplerate));
  // A step of 0.1 radian per sample makes a tone of about 351 Hz.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = amplitude * std::sin(static_cast<float>(i) * 0.1f);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
}

// One notification, copied by value so that it can be read after the instance is gone.
struct Heard {
  WembSound::SFXInstID id;
  WembSound::eSFXCallbackMsgType msg;
  int flag;
};

// Records every notification; optionally stops the instance when told `stopOn`.
class RecordingListener : public WembSound::WembSoundFXListener {
 public:
  void Notify(const WembSound::WembSoundFXInstance* instance, WembSound::eSFXCallbackMsgType msg,
              WembSound::WembSoundFXNotifyInfo* info) override {
    // Recorded before the stop below, so the order in `heard` stays right even if that stop sends
    // a notification of its own.
    heard.push_back({instance->id, msg, info->stoppedOnRequest});
    if (system && msg == stopOn) system->stopSFXInstance(instance->id, -1, 1);
  }
  int Count(WembSound::eSFXCallbackMsgType msg) const {
    int n = 0;
    for (const Heard& h : heard) n += h.msg == msg;
    return n;
  }
  std::vector<Heard> heard;
  // While this is null the listener just records, whatever `stopOn` holds.
  WembSound::WembSoundSystem* system = nullptr;
  int stopOn = 0;
};

// A sound system on the platform mixer under the virtual clock, with the
// sound list written by the test.
class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuliHost::DeviceClock::Get().UseVirtual(true);
    std::string error;
    ASSERT_TRUE(ZuliHost::AudioMixer::Get().Open("", error)) << error;
    WriteTone(dir / "tone.wav", 0.5);
    WriteTone(dir / "long.wav", 3.0);
    WriteTone(dir / "short.wav", 0.1);
    ASSERT_EQ(WembSound::WembSoundSystem::create(&base), 0);
    // The cast is unchecked and relies on create() building a WembSoundSystem_WEMB.
    system = static_cast<WembSound::WembSoundSystem_WEMB*>(base);
    ASSERT_EQ(system->initialize(nullptr), 0);
  }
  void TearDown() override {
    // The system goes before the mixer it plays on. TearDown also runs after a failed SetUp, when
    // base may still be null, which destroy() accepts.
    WembSound::WembSoundSystem::destroy(base);
    ZuliHost::AudioMixer::Get().Close();
    ZuliHost::EventHub::Get().Reset();
    ZuliHost::DeviceClock::Get().UseVirtual(false);
  }
  // Loads a sound list of the given "SFXNode" elements; files are in dir.
  void LoadList(const std::string& nodes) {
    WriteAll(dir / "list.xml", "<SFXList>" + nodes + "</SFXList>");
    auto* bank = new WembSound::WembSoundFXBank;
    ASSERT_EQ(bank->initialize(system), 0);
    // The folder is passed with a trailing slash, to be put before the bare file names of the
    // list.
    ASSERT_EQ(bank->loadSoundFXFile((dir / "list.xml").c_str(), (dir.Path() + "/").c_str()), 0);
    system->manageSFXBank(bank);
  }
  // Advances the device clock and runs one frame of the sound system.
  void Frame(float ms) {
    // The clock counts microseconds, so 16 ms becomes 16000. It moves before update(), which can
    // then notice a sound that ends within this very frame.
    ZuliHost::DeviceClock::Get().Advance(static_cast<uint64_t>(ms * 1000));
    system->update(ms);
  }
  // An unknown name becomes effect id -1 and is left for play() to refuse. The -1 near the end
  // lets the system choose the instance id.
  int Play(const char* name, WembSound::WembSoundFXListener* listener = nullptr, WembSound::SFXInstID* id = nullptr) {
    return system->play(system->getSFXID(name), id, -1, listener, 0, 0, 0, 0, 0, -1, nullptr);
  }
  // Null means either that the index has no channel or that the mixer has no voice for it.
  const ZuliHost::AudioMixer::Voice* VoiceOf(int channelIndex) {
    auto* channel = static_cast<WembSound::WembSoundChannel_WEMB*>(system->getChannel(channelIndex));
    return channel ? ZuliHost::AudioMixer::Get().Find(channel->getAudioId()) : nullptr;
  }

  TempFolder dir;
  WembSound::WembSoundSystem* base = nullptr;
  WembSound::WembSoundSystem_WEMB* system = nullptr;
};

}  // namespace SoundTest
