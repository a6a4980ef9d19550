/*
 * Runs the whole application the way a launcher would: create it, enter, update frame by frame,
 * suspend and resume, exit. A test environment supplies the folders and a clock that moves only
 * when a test advances it by hand. The tests watch what the application leaves behind, such as
 * managers, working directory, audio voices and event listeners, and the last one does so through
 * the built shared library.
 */
#include "MV/WbLarkspurInstance.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "BaseFramework/InputManager.h"
#include "CAppManager.h"
#include "MicManager.h"
#include "Morvanta/Zuli/CAudioKio.h"
#include "Sound/TarsithAudioDevice.h"
#include "ZuliHost/AudioMixer.h"
#include "WidgetTestEnv.h"
#include "ZuliHost/EventHub.h"

extern "C" CAppInterfacePtr CreateApp(void* params);

namespace {

TEST(LarkspurApp, CreateAppWithoutParametersRunsAndExits) {
  // Declared before the application, so it is destroyed after it and its folders and clock outlast
  // the run.
  WidgetTestEnv env;
  CAppInterfacePtr app = CreateApp(nullptr);
  ASSERT_TRUE(app);
  EXPECT_EQ(app.use_count(), 1);
  EXPECT_EQ(GetTheApp(), app.get());
  EXPECT_EQ(GetTheApp()->GetParams(), nullptr);
  EXPECT_EQ(app->Enter(), 1);
  ASSERT_TRUE(MicManager::sExists());
  EXPECT_EQ(WbWidgetInstance::GetIsUseOgl(), 0);
  for (int frame = 0; frame < 4; ++frame) {
    WidgetTestEnv::AdvanceMs(250);
    app->Update();
  }
  // Four frames of 0.25 s make one measuring window.
  EXPECT_FLOAT_EQ(MicManager::sInstance().GetFps(), 4.0f);
  // The manager starts at 7; the record screen asks for 0.
  EXPECT_EQ(MicManager::sInstance().stepLoadFrequency(), 0);
  testing::internal::CaptureStdout();
  app->Exit();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("exit code 0"), std::string::npos) << out;
  // Exit must take down the managers that Enter set up, or the next test in this process would
  // start with them.
  EXPECT_FALSE(MicManager::sExists());
  EXPECT_FALSE(InputManager::sExists());
}

TEST(LarkspurApp, ResumeEntersTheTitleFolderAgainAndKeepsTheStepBeforeSuspension) {
  WidgetTestEnv env;
  CAppInterfacePtr app = CreateApp(nullptr);
  app->Enter();
  app->Update();
  WidgetTestEnv::AdvanceMs(40);
  app->Suspend();
  // While suspended, the process is back in the launcher's folder, so relative paths do not reach
  // the title's files.
  EXPECT_EQ(WidgetTestEnv::Cwd(), env.LauncherPath());
  WidgetTestEnv::AdvanceMs(5000);
  app->Resume();
  EXPECT_EQ(WidgetTestEnv::Cwd(), env.TitlePath());
  // The first step after the resumption covers the 40 ms before the suspension only.
  WidgetTestEnv::AdvanceMs(10);
  app->Update();
  // 5.05 s is the sum of the three clock advances, 40 + 5000 + 10 ms, so the time spent suspended
  // is part of this figure.
  EXPECT_NEAR(WbWidgetInstance::GetActiveInstance()->getTimer()->getElapsedTime(), 5.05f, 0.001f);
  app->Exit();
  EXPECT_EQ(WidgetTestEnv::Cwd(), env.LauncherPath());
}

// A silent mono 16-bit WAV of `frames` samples at 22050 Hz.
void WriteSilence(const std::string& path, uint32_t frames) {
  std::string b = "RIFF";
  auto u32 = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&b](uint16_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
  };
  // The RIFF size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk
  // and 8 for the data header make 36, plus two bytes a sample.
  u32(36 + frames * 2);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  // Bytes per second: 22050 samples of 2 bytes.
  u32(44100);
  u16(2);
  u16(16);
  b += "data";
  u32(frames * 2);
  b.append(frames * 2, '\0');
  WriteAll(path, b);
}

TEST(LarkspurApp, TheRecorderPausesThePlatformAudioThroughAResumptionAndExitStopsIt) {
  WidgetTestEnv env;
  const std::string sound = env.TitlePath() + "/quiet.wav";
  // 22050 * 5 samples last five seconds.
  WriteSilence(sound, 22050 * 5);
  Morvanta::Zuli::CAudioKio launcher;
  const unsigned long id = launcher.StartAudio(sound, 100, 128, 0);
  ASSERT_NE(ZuliHost::AudioMixer::Get().Find(id), nullptr);
  CAppInterfacePtr app = CreateApp(nullptr);
  app->Enter();
  // The cast gives null if Enter installed another kind of audio device, which the next check
  // reports.
  auto* device = dynamic_cast<TarsithAudioDevice*>(AudioDevice::sInstancePtr());
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(ZuliHost::AudioMixer::Get().Find(id)->held) << "the manager pauses the platform audio at its start";
  app->Suspend();
  app->Resume();
  EXPECT_TRUE(ZuliHost::AudioMixer::Get().Find(id)->held) << "the application's resumption keeps that pause";
  device->playSoundWithoutCue(sound);
  ASSERT_TRUE(device->isSoundWithOutCuePlaying());
  testing::internal::CaptureStdout();
  app->Exit();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("TarsithAudioDevice::stopAllFirm()"), std::string::npos);
  EXPECT_EQ(AudioDevice::sInstancePtr(), nullptr);
  // No voices at all means that the sound the launcher started is gone too, not just the one the
  // device played.
  EXPECT_EQ(ZuliHost::AudioMixer::Get().VoiceCount(), 0u);
}

TEST(LarkspurLibrary, ExportsOnlyCreateAppAndRuns60Frames) {
  WidgetTestEnv env;
  // RTLD_NOW resolves every function at load, so a missing one fails here and not in a later call.
  // RTLD_LOCAL keeps the library's symbols out of the lookup for other libraries.
  void* library = dlopen(LARKSPUR_LIB, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto create = reinterpret_cast<tCreateAppFunc>(dlsym(library, ZULI_CREATE_APP_SYMBOL));
  ASSERT_NE(create, nullptr);
  // The mangled name of WbWidgetInstance::Enter(); null shows that the library does not export it.
  EXPECT_EQ(dlsym(library, "_ZN16WbWidgetInstance5EnterEv"), nullptr);
  EXPECT_EQ(dlsym(library, "gKernelKio"), nullptr);
  // Taken before the application exists, so the checks below measure only the listeners it adds
  // and removes.
  const size_t listenersBefore = ZuliHost::EventHub::Get().RegisteredCount();
  {
    // The inner block releases the application before dlclose, since the code that destroys it
    // lives in the library.
    CAppInterfacePtr app = create(nullptr);
    app->Enter();
    EXPECT_EQ(WidgetTestEnv::Cwd(), env.TitlePath());
    EXPECT_EQ(ZuliHost::EventHub::Get().RegisteredCount(), listenersBefore + 4);
    for (int frame = 0; frame < 60; ++frame) {
      WidgetTestEnv::AdvanceMs(16);
      app->Update();
    }
    app->Exit();
    EXPECT_EQ(ZuliHost::EventHub::Get().RegisteredCount(), listenersBefore);
    EXPECT_EQ(WidgetTestEnv::Cwd(), env.LauncherPath());
  }
  dlclose(library);
}

}  // namespace
