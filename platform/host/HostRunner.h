#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EventScript.h"
#include "HostOptions.h"

namespace ZuliHost {

class HostWindow;

// The application manager's frame loop: starts the application, then each
// frame delivers the due events, runs one Update of the top application,
// captures and shows the picture; at the end exits every application.
class HostRunner {
 public:
  explicit HostRunner(const HostOptions& options);
  ~HostRunner();
  // The process exit status: 0, 1 when the application could not be loaded
  // or entered, 2 for bad input to the host.
  int Run();

  // Run in pieces: Start (0 or the exit status), then Step per frame until it
  // returns false, then Finish.
  int Start();
  bool Step();
  void Finish();
  // An event as if the script had it for the coming frame.
  void Post(const ScriptEvent& event);
  long FramesRun() const { return mFrame; }

 private:
  bool Prepare();
  void Deliver(const std::vector<ScriptEvent>& events);
  void Apply(const ScriptEvent& event);
  void ShowFrame();

  HostOptions mOptions;
  EventScript mScript;
  std::unique_ptr<HostWindow> mWindow;
  long mFrame = 0;
  bool mStarted = false;
  bool mExitRequested = false;
  bool mSuspended = false;
  int16_t mTouchX = 0;
  int16_t mTouchY = 0;
  uint32_t mButtons = 0;
  std::vector<uint8_t> mPicture;
};

}  // namespace ZuliHost
