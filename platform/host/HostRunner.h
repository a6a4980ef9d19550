#pragma once
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EventScript.h"
#include "HostOptions.h"
#include "InputLatch.h"

namespace QVR {
class CJSonFile;
}

namespace ZuliHost {

class HostWindow;

// The application manager's frame loop: starts the application, then each
// frame delivers the due events, runs one Update of the top application,
// captures and shows the picture; at the end exits every application.
class HostRunner {
 public:
  explicit HostRunner(const HostOptions& options);
  ~HostRunner();
  static const int kStatusOk = 0;
  // The application could not be loaded or entered, or failed while running
  // (a frame that could not be captured included).
  static const int kStatusFailed = 1;
  // Bad input to the host: the command line or the event script.
  static const int kStatusBadInput = 2;

  // The process exit status: one of the above, or 128 + the signal that
  // stopped the run (SIGINT 130, SIGTERM 143).
  int Run();

  // Run in pieces: Start (0 or the exit status), then Step per frame until it
  // returns false, then Finish; Status() is then the exit status.
  int Start();
  bool Step();
  void Finish();
  // An event as if the script had it for the coming frame.
  void Post(const ScriptEvent& event);
  long FramesRun() const { return mFrame; }
  // Whether the application kept the last frame: it drew nothing new.
  bool LastFrameKept() const { return mLastFrameKept; }
  // Where the host's own results go ("heap:" and "params:" lines); standard
  // output unless set.
  void SetOutput(std::FILE* out) { mOut = out; }
  int Status() const { return mStatus; }

 private:
  int Prepare();
  // Ends the run after this frame with `status` (the first failure counts).
  void Fail(int status);
  void Deliver(const std::vector<ScriptEvent>& events);
  void Apply(const ScriptEvent& event);
  void ShowFrame();

  HostOptions mOptions;
  std::FILE* mOut = stdout;
  EventScript mScript;
  InputLatch mLatch;
  std::unique_ptr<HostWindow> mWindow;
  long mFrame = 0;
  bool mStarted = false;
  bool mExitRequested = false;
  int mStatus = kStatusOk;
  bool mSuspended = false;
  bool mPresented = false;  // the window shows a picture
  bool mLastFrameKept = false;
  int16_t mTouchX = 0;
  int16_t mTouchY = 0;
  uint32_t mButtons = 0;
  std::vector<uint8_t> mPicture;
  // The document of --params, shared with the application as PushApp shares it.
  boost::shared_ptr<QVR::CJSonFile> mParams;
};

}  // namespace ZuliHost
