#include "ScriptManager/ScriptManager.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "LuaSandbox.h"
#include "ScriptManager/Script.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "lua_tinker.h"

namespace {

const char* const kModuleTypeGlobal = "__moduleType";

[[noreturn]] void AssertFailed(const char* file, int line, const char* expression) {
  std::fprintf(stderr, "%s(%d): assertion \"%s\" failed\n", file, line, expression);
  std::abort();
}

bool IsModuleType(int type) { return type >= eSMT_Common && type < eSMT_NUM; }

int WaitFrame(lua_State* L) {
  const int frames = lua_tinker::number_to_integer<int>(lua_tonumber(L, 1));
  if (Script* script = ScriptManager::instance().GetScriptFromState(L)) script->WaitFrame(frames);
  return lua_yield(L, 0);
}

int WaitTime(lua_State* L) {
  const int time = lua_tinker::number_to_integer<int>(lua_tonumber(L, 1));
  if (Script* script = ScriptManager::instance().GetScriptFromState(L)) script->WaitTime(time);
  return lua_yield(L, 0);
}

int GetRunTime(lua_State* L) {
  Script* script = ScriptManager::instance().GetScriptFromState(L);
  if (!script) return 0;
  lua_pushinteger(L, script->mRunTime);
  return 1;
}

int TracePrint(lua_State* L) {
  const int type = lua_type(L, 1);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return 0;
  const char* text = lua_tostring(L, 1);
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(nullptr, 14, false, false, true, "%s", text);
  return 1;
}

// Where the binding kit reports the errors of the chunks it runs.
int Alert(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  TraceCategoryGuard all(kTraceCategoryAll);
  trace("ScriptManager/Script", __LINE__, true, true, true, "[ScriptManager] script chunk failed: %s",
        message ? message : "(no message)");
  return 0;
}

void Register(lua_State* L, const char* name, lua_CFunction function) {
  lua_pushcclosure(L, function, 0);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

}  // namespace

// The state keeps the book's rules for title scripts (LuaSandbox).
ScriptManager::ScriptManager() : mBaseState(LuaSandbox::NewState(StoryloomConfig::GetScriptLimits())) {
  if (!mBaseState) AssertFailed("ScriptManager/ScriptManager", __LINE__, "mBaseState");
  Register(mBaseState, "_ALERT", Alert);
  Register(mBaseState, "WaitFrame", WaitFrame);
  Register(mBaseState, "WaitTime", WaitTime);
  Register(mBaseState, "GetRunTime", GetRunTime);
  Register(mBaseState, "TracePrint", TracePrint);
}

ScriptManager::~ScriptManager() {
  for (ScriptMap& scripts : mScripts) {
    for (auto& entry : scripts) delete entry.second;
    scripts.clear();
  }
  LuaSandbox::Close(mBaseState);
}

Script* ScriptManager::CreateScript(eScriptModuleType type) {
  if (!IsModuleType(type))
    AssertFailed("ScriptManager/ScriptManager", __LINE__, "type >= eSMT_Common && type < eSMT_NUM");
  Script* script = new Script(mNextID++);
  script->mState = lua_newthread(mBaseState);
  if (!script->mState) AssertFailed("ScriptManager/ScriptManager", __LINE__, "pScript->mState");
  script->mThreadRef = luaL_ref(mBaseState, LUA_REGISTRYINDEX);

  // The thread's own globals hold its module type and fall back to the base
  // state's for everything else; scripts cannot change that metatable.
  lua_State* L = script->mState;
  lua_newtable(L);
  lua_newtable(L);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_setfield(L, -2, "__index");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, -2);
  lua_pushinteger(L, type);
  lua_setfield(L, -2, kModuleTypeGlobal);
  lua_replace(L, LUA_GLOBALSINDEX);

  // Resuming with nothing to run fails at once, but it marks the thread as
  // entered by a resume, so a later pcall of "main" on it may yield back here.
  lua_resume(L, 0);

  mScripts[type][L] = script;
  mOrder[type].push_back(script);
  return script;
}

void ScriptManager::Release(Script* script) {
  luaL_unref(mBaseState, LUA_REGISTRYINDEX, script->mThreadRef);
  delete script;
}

void ScriptManager::Remove(int type, Script* script) {
  mScripts[type].erase(script->mState);
  std::vector<Script*>& order = mOrder[type];
  const auto found = std::find(order.begin(), order.end(), script);
  if (found != order.end()) *found = nullptr;
  if (mResuming == script) mResuming = nullptr;
  Release(script);
  Compact(type);
}

void ScriptManager::Compact(int type) {
  if (mWalking) return;
  std::vector<Script*>& order = mOrder[type];
  order.erase(std::remove(order.begin(), order.end(), nullptr), order.end());
}

void ScriptManager::DestroyScript(Script* script, eScriptModuleType type) {
  if (!script) {
    if (type == eSMT_All) {
      for (int t = eSMT_Common; t < eSMT_NUM; ++t) DestroyModule(static_cast<eScriptModuleType>(t));
    } else {
      DestroyModule(type);
    }
    return;
  }
  if (!IsModuleType(type))
    AssertFailed("ScriptManager/ScriptManager", __LINE__, "type >= eSMT_Common && type < eSMT_NUM");
  ScriptMap& scripts = mScripts[type];
  const auto found = scripts.find(script->mState);
  if (found != scripts.end() && found->second == script && GetScriptFromState(script->mState) == script) {
    script->mWaitKind = Script::kNotWaiting;
    if (lua_status(script->mState) == LUA_YIELD) {
      LuaSandbox::Run run(mBaseState);
      lua_resume(script->mState, 0);
    }
    // The last resume may have changed the module.
    Remove(type, script);
    return;
  }
  TraceCategoryGuard all(kTraceCategoryAll);
  trace("ScriptManager/ScriptManager", 106, true, true, true, "[ScriptManager] DestroyScript failed");
}

void ScriptManager::DestroyModule(eScriptModuleType type) {
  if (!IsModuleType(type)) return;
  // Scripts made by the last resumes go too, in creation order.
  std::vector<Script*>& order = mOrder[type];
  ++mWalking;
  for (std::size_t i = 0; i < order.size(); ++i) {
    Script* script = order[i];
    if (!script) continue;
    script->mWaitKind = Script::kNotWaiting;
    if (lua_status(script->mState) == LUA_YIELD) {
      LuaSandbox::Run run(mBaseState);
      lua_resume(script->mState, 0);
    }
    // The resume may have removed it already.
    if (order[i] == script) Remove(type, script);
  }
  --mWalking;
  Compact(type);
}

// One walk over the module in creation order, without a copy or a sort:
// scripts made meanwhile wait for the next frame, scripts removed meanwhile
// leave an empty entry behind.
void ScriptManager::Update(eScriptModuleType type, int dt) {
  if (!IsModuleType(type)) return;
  std::vector<Script*>& order = mOrder[type];
  const std::size_t count = order.size();
  Script* const outerResuming = mResuming;
  const int outerType = mResumingType;
  ++mWalking;
  for (std::size_t i = 0; i < count; ++i) {
    Script* script = order[i];
    if (!script) continue;
    mResuming = script;
    mResumingType = type;
    script->Update(dt);
    if (order[i] == script && script->mFinished) Remove(type, script);
  }
  --mWalking;
  mResuming = outerResuming;
  mResumingType = outerType;
  Compact(type);
  LuaSandbox::CollectStep(mBaseState);
}

bool ScriptManager::IsScriptInExecuting(eScriptModuleType type) const {
  return IsModuleType(type) && !mScripts[type].empty();
}

Script* ScriptManager::FindScript(int id, eScriptModuleType type) const {
  const int first = type == eSMT_All ? eSMT_Common : type;
  const int last = type == eSMT_All ? eSMT_NUM - 1 : type;
  if (!IsModuleType(first) || !IsModuleType(last)) return nullptr;
  for (int t = first; t <= last; ++t)
    for (const auto& entry : mScripts[t])
      if (entry.second->mID == id) return entry.second;
  return nullptr;
}

Script* ScriptManager::GetScriptFromState(lua_State* L) const {
  if (!L) return nullptr;
  // Read raw: a metamethod a script put there would run outside any
  // protected call.
  lua_pushstring(L, kModuleTypeGlobal);
  lua_rawget(L, LUA_GLOBALSINDEX);
  const int kind = lua_type(L, -1);
  const lua_Number value = kind == LUA_TNUMBER ? lua_tonumber(L, -1) : -1;
  lua_pop(L, 1);
  // The base state and threads of no script have none.
  if (kind == LUA_TNIL) return nullptr;
  // A script can overwrite its own module type; that is bad script data, not
  // a reason to stop the player.
  if (!(value >= eSMT_Common && value < eSMT_NUM)) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("ScriptManager/ScriptManager", 161, true, true, true,
          "[ScriptManager] Script module type %g is not one of 0..3!", value);
    return nullptr;
  }
  const int type = static_cast<int>(value);
  if (mResuming && mResuming->mState == L && mResumingType == type) return mResuming;
  const ScriptMap& scripts = mScripts[type];
  const auto found = scripts.find(L);
  return found == scripts.end() ? nullptr : found->second;
}
