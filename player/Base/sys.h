#pragma once
#include <string>
#include <vector>

class IAppClock;

// Process-wide services reached without holding the application object or
// the platform's service objects.
namespace sys {

extern int GFrameCount;
extern std::vector<std::string> pathStack;

// The application object installs its clock here; null returns to the
// platform clock with a time base of its own and no frames.
void setAppClock(IAppClock* clock);

void addFrameCount();
int getFrameCount();
float getTime();
float getGlobalTime();
unsigned getTimeMS();
unsigned getGlobalTimeMS();
void resetTime();
float getElapsedTime();
unsigned getElapsedTimeMS();
void sleep(unsigned ms);

void enableInactivity(bool on);
// Starts the application `name` of the current title's folder: 0 when the
// platform accepted it. A name that is empty, holds a '/' or is ".." is
// refused with a trace (-1), so that it cannot leave the title's folder.
int pushApp(const char* name);
int popApp();

// Changes the working directory, remembering the current one; a failed change
// is traced but still pushed, so that every popPath pairs with a pushPath.
bool pushPath(const char* path);
// False when nothing was pushed.
bool popPath();

int getCurrentPlayerID();
unsigned getBadgeNum();
int addBadge(unsigned badge);
bool saveSysPlayerProfile();
int getRewardPoints();
bool addRewardPoints(int amount);
int setRewardPoints(int points);
bool isCheatEnable();

// Copied into the caller's buffer only when the path and its terminating zero fit.
bool getProfilePath(char* buffer, int size);
bool getMicroModsPath(char* buffer, int size);

void appRun();
void setScreenSize(int width, int height);
void saveLevelToDataFile(unsigned long level);
void* appGetHWnd();
unsigned long getLevelFromDataFile();

}  // namespace sys
