/*
 * Runs applications from shared libraries as a stack whose top entry gets the updates. A path is
 * first resolved to a library and a title folder, then the library's create function builds the
 * application and Enter starts it. PushApp and PopApp only note a request; ProcessRequests carries
 * it out later, so an application is not removed from inside its own Update. The owner calls
 * Launch, then RunFrame until it returns false.
 */
#include "CAppManager.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>

#include "CLogFile.h"
#include "QVR/CJSonFile.h"
#include "ZuliHost/DeviceStorage.h"

// One entry of the stack. Members are destroyed in reverse order after the destructor body, so the
// share of params is dropped while the library is still loaded.
struct CAppManager::RunningApp {
  std::string library;
  std::string titlePath;
  std::shared_ptr<void> libraryHandle;
  // Shared with the launcher, which reads what the application wrote back.
  boost::shared_ptr<QVR::CJSonFile> params;
  CAppInterfacePtr app;
  bool suspended = false;

  ~RunningApp() {
    // The application's code lives in the library: release it first.
    app.reset();
  }
};

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The library of an installed application folder: "lib<folder name>.so", or
// the only shared library in it.
std::string LibraryInFolder(const std::string& folder) {
  // Trailing slashes would leave an empty base name. With them removed, "/apps/Demo/" leads to
  // "/apps/Demo/libDemo.so".
  std::string name = folder;
  while (!name.empty() && name.back() == '/') name.pop_back();
  const std::string base = name.substr(name.rfind('/') + 1);
  const std::string preferred = name + "/lib" + base + ".so";
  struct stat st;
  if (stat(preferred.c_str(), &st) == 0) return preferred;
  std::string found;
  int count = 0;
  if (DIR* dir = opendir(name.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string file = entry->d_name;
      if (file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0) {
        found = name + "/" + file;
        ++count;
      }
    }
    closedir(dir);
  }
  // With no library or several there is no clear choice, so the preferred path is returned
  // although it does not exist, and the load error then names the expected file.
  return count == 1 ? found : preferred;
}

}  // namespace

CAppManager::CAppManager() = default;
CAppManager::~CAppManager() = default;

CAppManager* CAppManager::Instance() {
  static CAppManager manager;
  return &manager;
}

CLogFile* CAppManager::GetLogFile() {
  // Created on first use and owned by the manager; callers must not delete the pointer.
  if (!mLogFile) mLogFile.reset(new CLogFile(ZuliHost::DeviceStorage::Get().Folder("Logs") + "appmanager.log"));
  return mLogFile.get();
}

void CAppManager::EnableInactivity(bool enable) { mInactivityEnabled = enable; }

std::string CAppManager::CurrentTitlePath() const { return mStack.empty() ? std::string() : mStack.back()->titlePath; }

// Checks the request and loads the library without touching the stack, so a failure leaves nothing
// there to undo. Loading already runs the library's static initialisers, before the application is
// started.
bool CAppManager::Resolve(const std::string& path, const std::string& titleHint, PendingPush& out,
                          std::string& error) const {
  if (path.empty()) {
    error = "no application path given";
    return false;
  }
  out.library = IsFolder(path) ? LibraryInFolder(path) : path;
  // The hint wins, then the folder given as path, then the folder holding the library:
  // "/apps/Demo/libDemo.so" without a hint gives "/apps/Demo".
  const std::string title = titleHint.empty() ? (IsFolder(path) ? path : FolderOf(out.library)) : titleHint;
  if (!IsFolder(title)) {
    struct stat st;
    error = "title folder " + title + (stat(title.c_str(), &st) == 0 ? " is a file, not a folder" : " does not exist");
    return false;
  }
  out.titlePath = ZuliHost::DeviceStorage::AsFolder(title);

  dlerror();
  // RTLD_NOW makes an unresolved function fail here rather than in the middle of a run. RTLD_LOCAL
  // keeps the symbols private, since every application exports the same create symbol.
  void* handle = dlopen(out.library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = "cannot load " + out.library + ": " + (why ? why : "unknown error");
    return false;
  }
  // From here on dlclose runs when the last copy of this pointer goes, whether it is held by the
  // request or by the stack entry.
  out.libraryHandle.reset(handle, [](void* h) { dlclose(h); });
  if (!dlsym(handle, ZULI_CREATE_APP_SYMBOL)) {
    error = out.library + " does not export " ZULI_CREATE_APP_SYMBOL;
    out.libraryHandle.reset();
    return false;
  }
  return true;
}

// error must be empty on entry, because its being empty is what marks success at the end. On
// failure the new entry is taken off again and the text is also kept in mLastError.
bool CAppManager::Start(PendingPush& push, std::string& error) {
  auto create = reinterpret_cast<tCreateAppFunc>(dlsym(push.libraryHandle.get(), ZULI_CREATE_APP_SYMBOL));
  std::unique_ptr<RunningApp> running(new RunningApp);
  running->library = push.library;
  running->titlePath = push.titlePath;
  running->libraryHandle = push.libraryHandle;
  running->params = push.params;
  // The title path of an application is current from its creation on.
  mStack.push_back(std::move(running));
  RunningApp& top = *mStack.back();
  try {
    // The application gets the address of the entry's own pointer, not of the one in push. The
    // entry is on the heap, so that address holds while the stack grows.
    top.app = create(push.hasParams ? static_cast<void*>(&top.params) : nullptr);
    if (!top.app) {
      error = push.library + ": CreateApp returned no application";
    } else if (!top.app->Enter()) {
      error = push.library + ": Enter failed";
      top.app->Exit();
    }
  } catch (const std::exception& e) {
    error = push.library + ": exception while starting: " + e.what();
  } catch (...) {
    error = push.library + ": exception while starting";
  }
  if (!error.empty()) {
    mStack.pop_back();
    mLastError = error;
    return false;
  }
  return true;
}

// Starts the application at once instead of queueing it, then handles what it requested while
// starting. True means that it started, not that it is still running.
bool CAppManager::Launch(const std::string& path, const std::string& titlePath, void* params, std::string& error) {
  PendingPush push;
  if (!Resolve(path, titlePath, push, error)) return false;
  if (params) {
    push.params = *static_cast<boost::shared_ptr<QVR::CJSonFile>*>(params);
    push.hasParams = true;
  }
  if (!Start(push, error)) return false;
  ProcessRequests();
  return true;
}

// Loads the library now, so a bad path is reported to the caller with -1, but leaves the start to
// ProcessRequests. A 0 therefore means queued, not running.
int CAppManager::PushApp(const Glib::ustring& path, void* params) {
  PendingPush push;
  std::string error;
  if (!Resolve(path.raw(), std::string(), push, error)) {
    std::fprintf(stderr, "CAppManager::PushApp: %s\n", error.c_str());
    return -1;
  }
  if (params) {
    // Take what the application needs now: a share of the launcher's document.
    push.params = *static_cast<boost::shared_ptr<QVR::CJSonFile>*>(params);
    push.hasParams = true;
  }
  mPendingPushes.push_back(std::move(push));
  return 0;
}

int CAppManager::PopApp() {
  if (mStack.empty()) return -1;
  mPendingPop = true;
  return 0;
}

void CAppManager::ExitTop() {
  std::unique_ptr<RunningApp> top = std::move(mStack.back());
  // An exception from Exit is only reported, so the entry is still removed.
  try {
    if (top->app) top->app->Exit();
  } catch (...) {
    std::fprintf(stderr, "CAppManager: %s threw from Exit\n", top->library.c_str());
  }
  top->app.reset();
  // The library goes with the last reference; the entry leaves the stack first
  // so that the title path seen during its destruction is the caller's.
  mStack.pop_back();
  top.reset();
}

void CAppManager::ProcessRequests() {
  // Repeats because Enter, Exit, Suspend and Resume may make new requests. A pop goes first and
  // drops the queue: an application that asks for both a push and a pop in one frame is ended and
  // the pushed one is not started.
  while (mPendingPop || !mPendingPushes.empty()) {
    if (mPendingPop) {
      mPendingPop = false;
      mPendingPushes.clear();  // requests of an application that is ending
      if (mStack.empty()) break;
      ExitTop();
      if (!mStack.empty()) SetTopSuspended(false);
      continue;
    }
    PendingPush push = std::move(mPendingPushes.front());
    // Taken off the queue before Start, since the new application may add requests of its own
    // while it enters.
    mPendingPushes.erase(mPendingPushes.begin());
    if (!mStack.empty()) SetTopSuspended(true);
    std::string error;
    if (!Start(push, error)) {
      std::fprintf(stderr, "CAppManager: %s\n", error.c_str());
      // The new application did not start, so the one suspended for it is on top again and must go
      // on.
      if (!mStack.empty()) SetTopSuspended(false);
    }
  }
}

bool CAppManager::RunFrame() {
  if (mStack.empty()) return false;
  RunningApp& top = *mStack.back();
  if (!top.suspended && top.app) top.app->Update();
  // This may destroy the top entry, so the reference above must not be used afterwards.
  ProcessRequests();
  return !mStack.empty();
}

void CAppManager::SetTopSuspended(bool suspended) {
  // A repeated request does nothing, so the application sees Suspend and Resume in turn.
  if (mStack.empty() || mStack.back()->suspended == suspended) return;
  RunningApp& top = *mStack.back();
  top.suspended = suspended;
  if (!top.app) return;
  if (suspended)
    top.app->Suspend();
  else
    top.app->Resume();
}

void CAppManager::SuspendTop() {
  SetTopSuspended(true);
  ProcessRequests();
}

void CAppManager::ResumeTop() {
  SetTopSuspended(false);
  ProcessRequests();
}

bool CAppManager::IsTopSuspended() const { return !mStack.empty() && mStack.back()->suspended; }

void CAppManager::Shutdown() {
  // Queued starts are dropped first. Entries then leave from the top down, without resuming the
  // one below each time.
  mPendingPushes.clear();
  mPendingPop = false;
  while (!mStack.empty()) ExitTop();
}
