/*
 * Forwards process-wide calls to the objects that do the work: time to the installed clock or a
 * kernel clock, applications to the application manager, badges and points to the current player's
 * profile. Only the clock pointer, the frame count and the stack of working directories are kept
 * here.
 */
#include "Base/sys.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Base/KernelClock.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "CAppManager.h"
#include "CSystemData.h"
#include "QVR/CPlayerProfile.h"

namespace {

const char kTraceSource[] = "Base/sys";
const float kMillisecondsPerSecond = 1000.0f;
// Downloaded content modules live in the media folder that all players share.
const char kMicroModsFolder[] = "MicroMods";

// Not owned: nothing here deletes it, so an installed clock must stay alive until another one or
// null replaces it.
IAppClock* sAppClock = nullptr;

IAppClock& appClock() {
  // Built on the first call and kept. The choice below is made on every call, so a newly installed
  // clock counts from the next reading.
  static KernelClock kernelClock;
  return sAppClock ? *sAppClock : kernelClock;
}

// An application name must stay one name inside the title's folder.
bool isPlainName(const char* name) {
  // The null test must come first, since strchr and strcmp need a real string.
  return name && *name && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
         std::strcmp(name, "..") != 0;
}

std::string currentDirectory() {
  // With a null buffer getcwd allocates the result, which must be freed here. On failure it
  // returns null and the empty string stands for an unknown directory, which popPath does not try
  // to enter.
  char* path = ::getcwd(nullptr, 0);
  std::string result = path ? path : "";
  std::free(path);
  return result;
}

QVR::CPlayerProfile currentProfile() { return QVR::CPlayerProfile(CSystemData::Instance()->GetCurrentPlayerID()); }

bool copyPath(const std::string& path, char* buffer, int size) {
  // The extra 1 is the terminating zero: a path of 9 characters needs a size of 10. Size is tested
  // as positive before the cast, which would turn a negative one into a huge value.
  if (!buffer || size <= 0 || path.size() + 1 > static_cast<std::size_t>(size)) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

namespace sys {

int GFrameCount = 0;
std::vector<std::string> pathStack;

void setAppClock(IAppClock* clock) { sAppClock = clock; }

void addFrameCount() { ++GFrameCount; }
int getFrameCount() { return GFrameCount; }
float getTime() { return appClock().getTime(); }
float getGlobalTime() { return appClock().getTime(); }
unsigned getTimeMS() { return appClock().getTimeMS(); }
unsigned getGlobalTimeMS() { return appClock().getTimeMS(); }
void resetTime() { appClock().resetTime(); }
float getElapsedTime() { return appClock().getElapsedTime(); }
// The fraction is dropped: 0.0167 seconds gives 16.
unsigned getElapsedTimeMS() { return static_cast<unsigned>(appClock().getElapsedTime() * kMillisecondsPerSecond); }

void sleep(unsigned ms) { Morvanta::Zuli::CKernelKio().TaskSleep(ms); }

void enableInactivity(bool on) { CAppManager::Instance()->EnableInactivity(on); }

int pushApp(const char* name) {
  if (!isPlainName(name)) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(kTraceSource, __LINE__, false, false, false, "[sys] pushApp refused the application name \"%s\".\n",
          name ? name : "(null)");
    return -1;
  }
  std::string path = CSystemData::Instance()->GetCurrentTitlePath().raw();
  // The slash is added only where missing; an empty title path gets none, as that would make the
  // name an absolute path.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return CAppManager::Instance()->PushApp(path, nullptr);
}

int popApp() { return CAppManager::Instance()->PopApp(); }

bool pushPath(const char* path) {
  // Must come before chdir, after which the old directory could no longer be asked for.
  pathStack.push_back(currentDirectory());
  if (!path || ::chdir(path) != 0) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(kTraceSource, __LINE__, false, false, false, "[sys] pushPath could not change to \"%s\".\n",
          path ? path : "(null)");
  }
  return true;
}

bool popPath() {
  if (pathStack.empty()) return false;
  // A copy, because pop_back destroys the element.
  const std::string previous = pathStack.back();
  pathStack.pop_back();
  if (previous.empty() || ::chdir(previous.c_str()) != 0) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(kTraceSource, __LINE__, false, false, false, "[sys] popPath could not return to \"%s\".\n", previous.c_str());
  }
  return true;
}

int getCurrentPlayerID() { return CSystemData::Instance()->GetCurrentPlayerID(); }

unsigned getBadgeNum() { return static_cast<unsigned>(currentProfile().GetBadges().size()); }

int addBadge(unsigned badge) {
  if (badge == 0) return 0;
  return currentProfile().AddBadge(badge) ? 1 : 0;
}

bool saveSysPlayerProfile() { return currentProfile().Save(); }

int getRewardPoints() {
  // A stored value above INT_MAX turns negative in the cast and is reported as 0.
  const int points = static_cast<int>(currentProfile().GetRewardPoints());
  return std::max(points, 0);
}

bool addRewardPoints(int amount) {
  if (amount == 0) return true;
  QVR::CPlayerProfile profile = currentProfile();
  const unsigned stored = profile.GetRewardPoints();
  const long long held = std::max(static_cast<int>(stored), 0);
  // Summed as long long so that it cannot overflow, then held within 0 and INT_MAX. With 100
  // stored, an amount of -150 gives 0; -30 gives 70, and the difference added below wraps to
  // 4294967266, which brings 100 to 70.
  const long long wanted = std::min(std::max(held + amount, 0LL), static_cast<long long>(INT_MAX));
  // The profile only adds; unsigned addition wraps, so adding the difference
  // lands exactly on the wanted value.
  profile.AddRewardPoints(static_cast<unsigned>(wanted) - stored);
  profile.Save();
  return true;
}

int setRewardPoints(int) { return 0; }

// The platform's title system offers no cheat switch.
bool isCheatEnable() { return false; }

bool getProfilePath(char* buffer, int size) {
  CSystemData* data = CSystemData::Instance();
  const std::string path = data->GetLocalDataPath(data->GetCurrentPlayerID(), data->GetCurrentGamePackageID()).raw();
  return copyPath(path, buffer, size);
}

bool getMicroModsPath(char* buffer, int size) {
  // Asks with the shared player ID, so the result does not depend on who is playing, unlike
  // getProfilePath.
  const std::string path = CSystemData::Instance()->GetLocalDataPath(kSharedPlayerID, kMicroModsFolder).raw();
  return copyPath(path, buffer, size);
}

void appRun() {}
void setScreenSize(int, int) {}
void saveLevelToDataFile(unsigned long) {}
void* appGetHWnd() { return nullptr; }
unsigned long getLevelFromDataFile() { return 0; }

}  // namespace sys
