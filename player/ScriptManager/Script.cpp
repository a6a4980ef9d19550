#include "ScriptManager/Script.h"

#include <lua.hpp>

#include <cstring>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "LuaSandbox.h"
#include "lua_tinker.h"

namespace {

// The message on top of the stack, with the script's file when it has one
// (a memory error names no place).
void TraceError(lua_State* L, const char* what, const char* file) {
  const char* message = lua_tostring(L, -1);
  TraceCategoryGuard all(kTraceCategoryAll);
  trace("ScriptManager/Script", __LINE__, true, true, true, "[Script] %s%s%s: %s", what, *file ? " in " : "", file,
        message ? message : "(no message)");
}

// "main" of the thread's own globals, read and written raw: a metamethod a
// script put on them would run outside any protected call.
void SetMainNil(lua_State* L) {
  lua_pushstring(L, "main");
  lua_pushnil(L);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

// A wait longer than an int holds is as good as forever.
int SaturatedAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return sum > 0x7fffffff ? 0x7fffffff : sum < -0x7fffffff ? -0x7fffffff : static_cast<int>(sum);
}

}  // namespace

Script::Script(int id) : mID(id) {}

int Script::CallMain() {
  lua_pushstring(mState, "main");
  lua_rawget(mState, LUA_GLOBALSINDEX);
  if (!lua_isfunction(mState, -1)) {
    const int type = lua_type(mState, -1);
    lua_pop(mState, 1);
    return type == LUA_TNONE ? 0 : type;
  }
  int status;
  {
    LuaSandbox::Run run(mState);
    status = lua_pcall(mState, 0, 0, 0);
  }
  // A wait leaves the thread suspended inside "main": its stack is no longer
  // ours to touch.
  if (status != 0 && lua_status(mState) != LUA_YIELD) {
    TraceError(mState, "script main failed", mFileName);
    lua_pop(mState, 1);
  }
  return status;
}

int Script::RunString(const char* text) {
  // A suspended thread cannot start another chunk without losing its wait.
  if (!mState || lua_status(mState) == LUA_YIELD) return LUA_ERRRUN;
  SetMainNil(mState);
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
    trace("ScriptManager/Script", __LINE__, true, true, true, "[Script] Script path too long: %.64s...", path);
    return 0;
  }
  if (!mState || lua_status(mState) == LUA_YIELD) return 0;
  std::memset(mFileName, 0, sizeof mFileName);
  std::strcpy(mFileName, path);
  SetMainNil(mState);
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
  int status;
  {
    LuaSandbox::Run run(mState);
    status = lua_resume(mState, 0);
  }
  if (status != 0 && status != LUA_YIELD) {
    TraceError(mState, "script failed", mFileName);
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
