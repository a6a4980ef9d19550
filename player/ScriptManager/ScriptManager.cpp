#include "ScriptManager/ScriptManager.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/sys.h"

namespace {

// Both waits give control back to whoever resumes the script's coroutine,
// with what to wait for: ("frame", n) or ("time", seconds).
int WaitFrame(lua_State* L) {
  const lua_Number frames = luaL_optnumber(L, 1, 1);
  lua_pushstring(L, "frame");
  lua_pushnumber(L, frames);
  return lua_yield(L, 2);
}

int WaitTime(lua_State* L) {
  const lua_Number seconds = luaL_optnumber(L, 1, 0);
  lua_pushstring(L, "time");
  lua_pushnumber(L, seconds);
  return lua_yield(L, 2);
}

int GetRunTime(lua_State* L) {
  lua_pushnumber(L, sys::getGlobalTime());
  return 1;
}

int TracePrint(lua_State* L) {
  const char* text = luaL_optstring(L, 1, "");
  TraceCategoryGuard guard(kTraceCategoryAll);
  trace(nullptr, 0, false, false, true, "%s", text);
  return 0;
}

}  // namespace

ScriptManager::ScriptManager() : mBaseState(luaL_newstate()) {
  if (!mBaseState) {
    std::fprintf(stderr, "Assertion failed: %s\n", "mBaseState");
    std::abort();
  }
  lua_pushcfunction(mBaseState, luaopen_base);
  lua_call(mBaseState, 0, 0);
  lua_pushcfunction(mBaseState, luaopen_string);
  lua_call(mBaseState, 0, 0);
  lua_gc(mBaseState, LUA_GCSTOP, 0);
  lua_register(mBaseState, "WaitFrame", WaitFrame);
  lua_register(mBaseState, "WaitTime", WaitTime);
  lua_register(mBaseState, "GetRunTime", GetRunTime);
  lua_register(mBaseState, "TracePrint", TracePrint);
}

ScriptManager::~ScriptManager() { lua_close(mBaseState); }
