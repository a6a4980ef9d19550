#pragma once

struct lua_State;

// One script thread: a coroutine of the engine's base state whose "main" runs
// until it returns or waits for frames or time. The manager resumes it when
// its wait is over and deletes it once finished.
class Script {
 public:
  enum { kNotWaiting = 0, kWaitingFrames = 1, kWaitingTime = 2 };
  static constexpr int kFileNameSize = 255;

  explicit Script(int id);

  // "main"'s pcall status when the chunk left a function "main", else the
  // Lua type number of "main" (0 when absent).
  int RunString(const char* text);
  // 0 for a null, empty or too long path; else 1.
  int RunFile(const char* path);
  void WaitFrame(int frames);
  void WaitTime(int time);
  // One scheduling step of dt time units.
  void Update(int dt);

  lua_State* mState = nullptr;
  int mWaitKind = kNotWaiting;
  int mID;
  int mFramesToWait = 0;
  int mTimeToWait = 0;
  int mRunTime = 0;
  bool mFinished = false;
  char mFileName[kFileNameSize] = {};
  // The registry reference that keeps the thread alive while the script exists.
  int mThreadRef = -2;

 private:
  int CallMain();
  void Resume();
};
