#pragma once
#include <glibmm/ustring.h>

#include <memory>
#include <string>
#include <vector>

#include "CAppInterface.h"

class CLogFile;
namespace QVR {
class CJSonFile;
}

// The application manager: a stack of running applications of which the top
// one is driven. `PushApp` and `PopApp` take effect after the calling
// application's current call returns.
class CAppManager {
 public:
  static CAppManager* Instance();

  // 0 when the application was found and will start on top of the caller.
  int PushApp(const Glib::ustring& path, void* params);
  int PopApp();
  // An application that ends on an outside failure it has told in a line
  // (a full device, say) marks the run failed: the host exits non-zero.
  void MarkRunFailed() { mRunFailed = true; }
  bool RunFailed() const { return mRunFailed; }
  void EnableInactivity(bool enable);
  bool IsInactivityEnabled() const { return mInactivityEnabled; }
  // Platform-defined state of the manager, read by applications at exit.
  unsigned char GetCurrentState() const { return mCurrentState; }
  CLogFile* GetLogFile();

  // --- the host's side ---
  void SetCurrentState(unsigned char state) { mCurrentState = state; }
  // Loads, creates and enters the first application. On failure `error` says why.
  bool Launch(const std::string& path, const std::string& titlePath, void* params, std::string& error);
  // One Update of the top application, then pending pushes and pops.
  // False once no application is left.
  bool RunFrame();
  void SuspendTop();
  void ResumeTop();
  bool IsTopSuspended() const;
  // Exits and unloads every application, top first.
  void Shutdown();
  size_t Depth() const { return mStack.size(); }
  // The folder of the top application ("" when none), ending with "/".
  std::string CurrentTitlePath() const;
  // The last error of an application that failed to start (for the host to report).
  const std::string& LastError() const { return mLastError; }

  ~CAppManager();

 private:
  struct RunningApp;
  struct PendingPush {
    std::string library;
    std::string titlePath;
    std::shared_ptr<void> libraryHandle;
    boost::shared_ptr<QVR::CJSonFile> params;
    bool hasParams = false;
  };

  CAppManager();
  bool Resolve(const std::string& path, const std::string& titleHint, PendingPush& out, std::string& error) const;
  bool Start(PendingPush& push, std::string& error);
  void ExitTop();
  void SetTopSuspended(bool suspended);
  void ProcessRequests();

  std::vector<std::unique_ptr<RunningApp>> mStack;
  std::vector<PendingPush> mPendingPushes;
  bool mPendingPop = false;
  bool mInactivityEnabled = true;
  unsigned char mCurrentState = 0;
  bool mRunFailed = false;
  std::unique_ptr<CLogFile> mLogFile;
  std::string mLastError;
};
