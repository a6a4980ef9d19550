#include "HostRunner.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "CAppManager.h"
#include "FrameCapture.h"
#include "HeapMeter.h"
#include "HostWindow.h"
#include "StopSignals.h"
#include "Morvanta/Zuli/CAccelerometerMessage.h"
#include "Morvanta/Zuli/CButtonMessage.h"
#include "Morvanta/Zuli/CPowerMessage.h"
#include "Morvanta/Zuli/CTouchMessage.h"
#include "Morvanta/Zuli/CUSBDeviceMessage.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "QVR/CJSonFile.h"
#include "ZuliHost/AddressSpace.h"
#include "ZuliHost/AudioCapture.h"
#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/DisplayCompositor.h"
#include "ZuliHost/SensorLog.h"
#include "ZuliHost/EventHub.h"

namespace ZuliHost {

using namespace Morvanta::Zuli;

namespace {

const int kWidth = ZuliOpenGLConfig::kWidth;
const int kHeight = ZuliOpenGLConfig::kHeight;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// The display a window opens on, as the environment names it.
std::string DisplayName() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  if (wayland && *wayland) return std::string(wayland) + (x && *x ? std::string(" or ") + x : "");
  return x ? x : "";
}

// What the host's own start takes once its libraries are loaded (GLib's
// threads, the sound threads, the recorder's first frames), measured: with
// less, GLib aborts as an allocation of its own is refused.
const std::size_t kStartMiB = 16;

uint32_t TimeMs() { return static_cast<uint32_t>(DeviceClock::Get().NowUs() / 1000u); }

// The folder, made with its parents when missing; false with the reason when
// it is not a folder the host can write into.
bool PrepareFolder(const std::string& path, std::string& error) {
  std::string partial;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    partial = path.substr(0, end);
    if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
      error = "cannot create " + partial + ": " + std::strerror(errno);
      return false;
    }
    start = end + 1;
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "not a folder";
    return false;
  }
  if (access(path.c_str(), W_OK | X_OK) != 0) {
    error = std::string("cannot write into it: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// A file the host reads or replaces must be a regular file: a folder opens
// for reading as an empty file, and one given as the output would be left
// beside a half-written twin.
bool IsRegularFile(const std::string& path, bool mayBeMissing) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return mayBeMissing && errno == ENOENT;
  return S_ISREG(st.st_mode);
}

}  // namespace

HostRunner::HostRunner(const HostOptions& options) : mOptions(options) {}

HostRunner::~HostRunner() = default;

int HostRunner::Prepare() {
  // First, so that every time the platform reports comes from one clock.
  DeviceClock::Get().UseVirtual(mOptions.virtualClock);
  ZuliOpenGLConfig::DrawEveryFrame(mOptions.drawEveryFrame);
  if (!AddressSpace::Room(kStartMiB, "zuli-host", "its start")) return kStatusFailed;
  std::string error;
  // A title folder that names nothing is a mistake on the command line, as
  // play.sh takes it: status 2 from both.
  struct stat title;
  const bool titleExists = stat(mOptions.titleFolder.c_str(), &title) == 0;
  if (!mOptions.titleFolder.empty() && !(titleExists && S_ISDIR(title.st_mode))) {
    std::fprintf(stderr, "zuli-host: title folder %s %s\n", mOptions.titleFolder.c_str(),
                 titleExists ? "is a file, not a folder" : "does not exist");
    return kStatusBadInput;
  }
  if (!mOptions.paramsFile.empty()) {
    mParams.reset(new QVR::CJSonFile());
    if (!mParams->Load(mOptions.paramsFile)) {
      std::fprintf(stderr, "zuli-host: --params %s: %s\n", mOptions.paramsFile.c_str(), mParams->GetError().c_str());
      return kStatusBadInput;
    }
  }
  if (!mOptions.eventsFile.empty() && !IsRegularFile(mOptions.eventsFile, true)) {
    std::fprintf(stderr, "zuli-host: --events %s: not a regular file\n", mOptions.eventsFile.c_str());
    return kStatusBadInput;
  }
  if (!mOptions.eventsFile.empty() && !mScript.Load(mOptions.eventsFile, error)) {
    std::fprintf(stderr, "zuli-host: %s\n", error.c_str());
    return kStatusBadInput;
  }
  if (!mOptions.captureDir.empty() && !PrepareFolder(mOptions.captureDir, error)) {
    std::fprintf(stderr, "zuli-host: --capture %s: %s\n", mOptions.captureDir.c_str(), error.c_str());
    return kStatusFailed;
  }
  if (!PrepareFolder(mOptions.device, error)) {
    std::fprintf(stderr, "zuli-host: --device %s: %s\n", mOptions.device.c_str(), error.c_str());
    return kStatusFailed;
  }
  // The rule of every file the system writes: nothing there, or a regular file it can read.
  if (!mOptions.audioOut.empty() && !DevicePath::MayReplace(mOptions.audioOut, error)) {
    std::fprintf(stderr, "zuli-host: --audio-out %s: %s\n", mOptions.audioOut.c_str(), error.c_str());
    return kStatusFailed;
  }
  if (!mOptions.mic.empty() && !AudioCapture::CheckSourceFile(mOptions.mic, error)) {
    std::fprintf(stderr, "zuli-host: --mic %s: %s\n", mOptions.mic.c_str(), error.c_str());
    return kStatusFailed;
  }
  if (!SensorLog::Get().Open(mOptions.accelLog, error)) {
    std::fprintf(stderr, "zuli-host: --accel-log %s: %s\n", mOptions.accelLog.c_str(), error.c_str());
    return kStatusFailed;
  }
  if (!DeviceStorage::Get().Configure(mOptions.device, mOptions.player)) return kStatusFailed;
  DeviceStorage::Get().SetAudioOutPath(mOptions.audioOut);
  DeviceStorage::Get().SetMicInputPath(mOptions.mic);
  AudioCapture::Get().SetSource(!mOptions.mic.empty() ? mOptions.mic : (mOptions.headless ? "" : "sdl"));

  // A window on the display named, or none at all: a display that is named
  // but cannot be reached is a mistake, not a reason to run unseen.
  if (!mOptions.headless && HasDisplay()) {
    mWindow.reset(new HostWindow);
    if (!mWindow->Open(kWidth, kHeight, HostWindow::NameOf(mOptions.titleFolder), error)) {
      std::fprintf(stderr, "zuli-host: no window on the display %s (%s); --headless plays without one\n",
                   DisplayName().c_str(), error.c_str());
      return kStatusFailed;
    }
  }
  // Sound: into the WAV file when asked, to the speakers with a window, else nowhere.
  const std::string sound = !mOptions.audioOut.empty() ? mOptions.audioOut : (mWindow ? "sdl" : "");
  if (!AudioMixer::Get().Open(sound, error)) {
    if (!mOptions.audioOut.empty()) {
      std::fprintf(stderr, "zuli-host: --audio-out %s\n", error.c_str());
      return kStatusFailed;
    }
    std::fprintf(stderr, "zuli-host: no sound output: %s\n", error.c_str());
    AudioMixer::Get().Open("", error);
  }
  // Without a window nothing shows that a run goes on: say how it ends.
  if (!mWindow) {
    const std::string why = mOptions.headless ? "headless" : "no display (DISPLAY is not set), so headless";
    if (mOptions.frames < 0)
      std::fprintf(stderr,
                   "zuli-host: %s without --frames: it runs until the application ends (a book left alone "
                   "does not); Ctrl-C stops it\n",
                   why.c_str());
    else if (!mOptions.headless)
      std::fprintf(stderr, "zuli-host: %s\n", why.c_str());
  }
  return kStatusOk;
}

void HostRunner::Apply(const ScriptEvent& event) {
  EventHub& hub = EventHub::Get();
  CAppManager& manager = *CAppManager::Instance();
  switch (event.kind) {
    case ScriptEvent::Touch:
    case ScriptEvent::Release: {
      if (event.kind == ScriptEvent::Touch) {
        mTouchX = static_cast<int16_t>(event.args[0]);
        mTouchY = static_cast<int16_t>(event.args[1]);
      }
      tTouchData touch{static_cast<uint16_t>(event.kind == ScriptEvent::Touch ? 1 : 0), mTouchX, mTouchY, TimeMs()};
      hub.Post(CTouchMessage(touch));
      break;
    }
    case ScriptEvent::Buttons: {
      const uint32_t now = static_cast<uint32_t>(event.args[0]);
      tButtonData buttons{now, now ^ mButtons, TimeMs()};
      mButtons = now;
      hub.Post(CButtonMessage(buttons));
      break;
    }
    case ScriptEvent::Tilt: {
      tAccelerometerData data{static_cast<int32_t>(event.args[0]), static_cast<int32_t>(event.args[1]),
                              static_cast<int32_t>(event.args[2]), 0, TimeMs()};
      hub.Post(CAccelerometerMessage(data));
      break;
    }
    case ScriptEvent::Orientation:
      hub.Post(CAccelerometerMessage(static_cast<int>(event.args[0])));
      break;
    case ScriptEvent::Power:
      hub.Post(CPowerMessage(static_cast<int>(event.args[0])));
      break;
    case ScriptEvent::Usb: {
      tUSBDeviceData usb{static_cast<int32_t>(event.args[0]), 0, 0};
      hub.Post(CUSBDeviceMessage(usb));
      break;
    }
    case ScriptEvent::Mic: {
      // The microphone hangs on the USB port: it comes or goes, then the port says so.
      DeviceStorage::Get().SetMicrophonePresent(event.args[0] != 0);
      tUSBDeviceData usb{static_cast<int32_t>(event.args[0]), 0, 0};
      hub.Post(CUSBDeviceMessage(usb));
      break;
    }
    // Host actions happen after the events queued before them were delivered.
    case ScriptEvent::Suspend:
      hub.Dispatch();
      if (!mSuspended) {
        mSuspended = true;
        manager.SuspendTop();
      }
      break;
    case ScriptEvent::Resume:
      hub.Dispatch();
      if (mSuspended) {
        mSuspended = false;
        manager.ResumeTop();
      }
      break;
    case ScriptEvent::Exit:
      hub.Dispatch();
      mExitRequested = true;
      break;
    case ScriptEvent::AppState:
      manager.SetCurrentState(static_cast<unsigned char>(event.args[0]));
      break;
    case ScriptEvent::Kill:
      // The battery pulled: nothing of the application runs again. Only the
      // console's buffered lines are let out, for whoever reads them.
      std::fflush(nullptr);
      ::kill(::getpid(), SIGKILL);
      break;
  }
}

void HostRunner::Deliver(const std::vector<ScriptEvent>& events) {
  for (const ScriptEvent& event : mLatch.Take(events)) Apply(event);
  EventHub::Get().Dispatch();
}

void HostRunner::ShowFrame() {
  const bool capture = mOptions.captureAt.count(mFrame) != 0;
  ZuliOpenGLConfig* screen = ZuliOpenGLConfig::Current();
  // A kept frame left the surface as the last one did; a capture of it still
  // reads the surface.
  const bool kept = screen && screen->TakeKept();
  mLastFrameKept = kept;
  if (!capture && !mWindow) {
    // The frame is done when its drawing is, as on a display; else the
    // driver holds the GL work of many frames and the heap swings with it.
    if (screen && !kept) screen->FinishFrame();
    return;
  }
  if (!capture && kept && mPresented && DisplayCompositor::Get().LayerCount() == 0 && !mWindow->TakeExposed()) return;
  if (!screen || !screen->ReadFrame(mPicture)) {
    mPicture.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    for (size_t i = 3; i < mPicture.size(); i += 4) mPicture[i] = 255;
  }
  DisplayCompositor::Get().Compose(mPicture, kWidth, kHeight);
  // What blending left in the alpha channel is no part of the picture: the
  // screen shows every pixel opaque, and so does its capture.
  for (size_t i = 3; i < mPicture.size(); i += 4) mPicture[i] = 255;
  if (capture) {
    std::string error;
    const std::string path = mOptions.captureDir + "/" + std::to_string(mFrame) + ".png";
    // Tests read captures back at once: deflating them small took a fifth
    // of a capturing run's time.
    if (!FrameCapture::WritePng(path, mPicture, kWidth, kHeight, error, true)) {
      // A capture asked for and not made is a failed run, not a quiet one.
      std::fprintf(stderr, "zuli-host: frame %ld: %s\n", mFrame, error.c_str());
      Fail(kStatusFailed);
    }
  }
  if (mWindow) {
    mWindow->Present(mPicture);
    mPresented = true;
    if (screen) screen->MakeCurrent();
  }
}

void HostRunner::Fail(int status) {
  if (mStatus == kStatusOk) mStatus = status;
  mExitRequested = true;
}

int HostRunner::Start() {
  const int prepared = Prepare();
  if (prepared != kStatusOk) return prepared;
  std::string error;
  if (!CAppManager::Instance()->Launch(mOptions.library, mOptions.titleFolder, mParams ? &mParams : nullptr, error)) {
    std::fprintf(stderr, "zuli-host: %s\n", error.c_str());
    AudioMixer::Get().Close(false);
    return kStatusFailed;
  }
  // Events of frame 0 reach the listeners the application registered in Enter.
  Deliver(mScript.Take(0));
  mStarted = true;
  return 0;
}

bool HostRunner::Step() {
  if (const int signal = StopSignals::Received()) Fail(StopSignals::ExitStatus(signal));
  if (!mStarted || mExitRequested || (mOptions.frames >= 0 && mFrame >= mOptions.frames)) return false;
  ++mFrame;
  SensorLog::Get().SetFrame(mFrame);
  DeviceClock& clock = DeviceClock::Get();
  if (clock.IsVirtual()) clock.AdvanceFrame();
  std::vector<ScriptEvent> due = mScript.Take(mFrame);
  if (mWindow) {
    std::vector<ScriptEvent> input = mWindow->Poll(mFrame);
    due.insert(due.end(), input.begin(), input.end());
    if (mWindow->QuitRequested()) mExitRequested = true;
  }
  Deliver(due);
  if (mExitRequested) return false;
  if (!CAppManager::Instance()->RunFrame()) return false;  // the application asked to end
  AudioMixer::Get().Sync();
  AudioCapture::Get().Sync();
  ShowFrame();
  if (mOptions.heapAt.count(mFrame) != 0) {
    std::fprintf(mOut, "heap: %ld %zu\n", mFrame, HeapMeter::LiveBytes());
    std::fflush(mOut);
  }
  return !mExitRequested;
}

void HostRunner::Post(const ScriptEvent& event) { Apply(event); }

void HostRunner::Finish() {
  if (!mStarted) return;
  mStarted = false;
  CAppManager::Instance()->Shutdown();
  AudioMixer::Get().Close();
  if (AudioCapture::Get().IsCapturing()) AudioCapture::Get().Stop(AudioCapture::Get().Handle());
  EventHub::Get().Reset();
}

int HostRunner::Run() {
  StopSignals::Install();
  const int started = Start();
  if (started != kStatusOk) return started;
  const auto frameTime = std::chrono::microseconds(DeviceClock::Get().FrameStepUs());
  auto deadline = std::chrono::steady_clock::now();
  try {
    while (Step()) {
      // Real time, or a window to watch: one frame per 1/60 s.
      if (!DeviceClock::Get().IsVirtual() || mWindow) {
        deadline += frameTime;
        const auto now = std::chrono::steady_clock::now();
        if (deadline > now)
          std::this_thread::sleep_until(deadline);
        else
          deadline = now;  // running late: do not try to catch up
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuli-host: the application failed at frame %ld: %s\n", mFrame, e.what());
    Fail(kStatusFailed);
  } catch (...) {
    std::fprintf(stderr, "zuli-host: the application failed at frame %ld\n", mFrame);
    Fail(kStatusFailed);
  }
  Finish();
  if (CAppManager::Instance()->RunFailed()) Fail(kStatusFailed);
  // A stop signal that came during the last frame still counts.
  if (const int signal = StopSignals::Received()) Fail(StopSignals::ExitStatus(signal));
  if (mParams) {
    std::fprintf(mOut, "params: %s\n", mParams->ToString("").c_str());
    std::fflush(mOut);
  }
  return mStatus;
}

}  // namespace ZuliHost
