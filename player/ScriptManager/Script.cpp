#include "ScriptManager/Script.h"

#include <lua.hpp>

#include <cstring>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "lua_tinker.h"

namespace {

void TraceError(lua_State* L, const char* what) {
  const char* message = lua_tostring(L, -1);
  TraceCategoryGuard all(kTraceCategoryAll);
  trace("ScriptManager/Script", __LINE__, true, true, true, "%s: %s", what, message ? message : "(no message)");
}

// A wait longer than an int holds is as good as forever.
int SaturatedAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return sum > 0x7fffffff ? 0x7fffffff : sum < -0x7fffffff ? -0x7fffffff : static_cast<int>(sum);
}

}  // namespace

Script::Script(int id) : mID(id) {}

int Script::CallMain() {
  lua_getfield(mState, LUA_GLOBALSINDEX, "main");
  if (!lua_isfunction(mState, -1)) {
    const int type = lua_type(mState, -1);
    lua_pop(mState, 1);
    return type == LUA_TNONE ? 0 : type;
  }
  const int status = lua_pcall(mState, 0, 0, 0);
  // A wait leaves the thread suspended inside "main": its stack is no longer
  // ours to touch.
  if (status != 0 && lua_status(mState) != LUA_YIELD) {
    TraceError(mState, "script main failed");
    lua_pop(mState, 1);
  }
  return status;
}

int Script::RunString(const char* text) {
  // A suspended thread cannot start another chunk without losing its wait.
  if (!mState || lua_status(mState) == LUA_YIELD) return LUA_ERRRUN;
  lua_pushnil(mState);
  lua_setfield(mState, LUA_GLOBALSINDEX, "main");
  lua_tinker::dostring(mState, text);
  int result = 0;
  // A chunk that waits at its top level has no "main" to call yet.
  if (lua_status(mState) != LUA_YIELD) result = CallMain();
  if (mWaitKind == kNotWaiting) mFinished = true;
  return result;
}

int Script::RunFile(const char* path) {
  if (!path || !*path) return 0;
  if (std::strlen(path) >= sizeof mFileName) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("ScriptManager/Script", __LINE__, true, true, true, "Script path too long: %.64s...", path);
    return 0;
  }
  if (!mState || lua_status(mState) == LUA_YIELD) return 0;
  std::memset(mFileName, 0, sizeof mFileName);
  std::strcpy(mFileName, path);
  lua_pushnil(mState);
  lua_setfield(mState, LUA_GLOBALSINDEX, "main");
  lua_tinker::dofile(mState, path);
  if (lua_status(mState) != LUA_YIELD) CallMain();
  if (mWaitKind == kNotWaiting) mFinished = true;
  return 1;
}

void Script::WaitFrame(int frames) {
  mFramesToWait = SaturatedAdd(mFramesToWait, frames);
  mWaitKind = kWaitingFrames;
}

void Script::WaitTime(int time) {
  mTimeToWait = SaturatedAdd(mTimeToWait, time);
  mWaitKind = kWaitingTime;
}

void Script::Resume() {
  // Only a thread suspended in a wait can go on; one that ended or failed is
  // over (resuming it would call whatever its stack holds).
  if (!mState || lua_status(mState) != LUA_YIELD) return;
  const int status = lua_resume(mState, 0);
  if (status != 0 && status != LUA_YIELD) {
    TraceError(mState, "script failed");
    lua_pop(mState, 1);
  }
}

void Script::Update(int dt) {
  if (mWaitKind == kNotWaiting) return;
  if (mTimeToWait >= 1) {
    if (mFramesToWait >= 1)
      --mFramesToWait;
    else
      mTimeToWait = SaturatedAdd(mTimeToWait, -dt);
  } else if (mFramesToWait >= 1) {
    --mFramesToWait;
  } else {
    mWaitKind = kNotWaiting;
    Resume();
    if (mWaitKind == kNotWaiting) mFinished = true;
  }
  mRunTime = SaturatedAdd(mRunTime, dt);
}
