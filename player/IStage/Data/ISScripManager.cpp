/*
 * Runs scene scripts as Lua coroutines of one main state, all held in the shared GLuaContext. A
 * start loads a chunk into a record's thread, runs its body and then its main function, and a wait
 * call yields back to the player. ISScript_Run then counts the waits down each frame, resumes what
 * is due, deletes finished records and starts the queued files. Closing a script only marks its
 * record, and the next ISScript_Run deletes it. ISScript_Init has to come before any start.
 */
#include "IStage/Data/ISScripManager.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "LuaSandbox.h"
#include "StoryloomConfig/StoryloomConfig.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiObjectHandles.h"
#include "Xui/Core/XuiStatus.h"
#include "lua_tinker.h"

namespace IStage {

LuaContext GLuaContext;

namespace {

#define SCRIPT_TRACE(...)                                        \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

const std::int32_t kMaxWait = std::numeric_limits<std::int32_t>::max();

// Lua hands a C function only its lua_State, and this map leads from there to the record. A dead
// record has a null thread, so looking it up through m_pThread finds nothing.
LuaNode* registeredNode(lua_State* thread) {
  if (!thread) return nullptr;
  auto found = GLuaContext.m_Scripts.find(thread);
  return found == GLuaContext.m_Scripts.end() ? nullptr : found->second;
}

LuaNode* registeredRunning(lua_State* thread) {
  LuaNode* node = registeredNode(thread);
  return node && node->m_nState == eScriptRunning ? node : nullptr;
}

// Compares the pointer without reading through it, so it can be asked about a bank that has
// already been deleted.
bool isLiveBank(_ISScriptBank* bank) { return bank && GLuaContext.m_Banks.count(bank) != 0; }

// A wait given by a script: NaN and negative numbers add nothing, and the
// total saturates instead of overflowing.
std::int32_t addWait(std::int32_t current, lua_Number amount) {
  if (std::isnan(amount) || amount <= 0) return current;
  const std::int64_t added = lua_tinker::number_to_integer<std::int32_t>(amount);
  // The sum is made in 64 bits: 2147483000 plus 1000 would be 2147484000, and is held at
  // 2147483647.
  return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(current) + added, kMaxWait));
}

// Clears only the record's own pointer. The map entry and the registry reference stay until
// detachThread removes them.
void markDead(LuaNode* node) {
  node->m_nState = eScriptDead;
  node->m_pThread = nullptr;
}

// The message on top of the thread's stack, with the script's file when it
// has one (a memory error names no place).
void traceLuaError(lua_State* thread, const char* what, const LuaNode* node) {
  const char* message = lua_tostring(thread, -1);
  const bool named = !node->m_sFile.empty();
  SCRIPT_TRACE("[ISScripManager] %s%s%s: %s\n", what, named ? " in " : "", node->m_sFile.c_str(),
               message ? message : "(no message)");
}

// Gives the script's record a thread of its own, anchored in the registry so
// that the collector leaves it alone while the record lives.
bool attachThread(LuaNode* node) {
  lua_State* L = GLuaContext.m_pMainState;
  lua_State* thread = lua_newthread(L);
  if (!thread) return false;
  // luaL_ref also pops the thread that lua_newthread pushed, which keeps the main state's stack
  // level.
  node->m_nThreadRef = luaL_ref(L, LUA_REGISTRYINDEX);
  node->m_pThread = thread;
  GLuaContext.m_Scripts[thread] = node;
  return true;
}

void detachThread(LuaNode* node) {
  auto& scripts = GLuaContext.m_Scripts;
  // Searches by record and not by thread, because markDead may already have cleared m_pThread
  // while the entry is still in the map.
  for (auto it = scripts.begin(); it != scripts.end(); ++it) {
    if (it->second == node) {
      scripts.erase(it);
      break;
    }
  }
  if (GLuaContext.m_pMainState && node->m_nThreadRef != LUA_NOREF)
    luaL_unref(GLuaContext.m_pMainState, LUA_REGISTRYINDEX, node->m_nThreadRef);
  node->m_nThreadRef = LUA_NOREF;
  node->m_pThread = nullptr;
}

// Looks for the pointer among the map's values without reading through it, so a caller's handle
// can be checked before it is used.
bool isRegisteredRecord(const LuaNode* node) {
  for (const auto& entry : GLuaContext.m_Scripts)
    if (entry.second == node) return true;
  return false;
}

// The record leaves the map and every live bank before it is deleted, so none of them keeps a
// dangling pointer.
void deleteNode(LuaNode* node) {
  detachThread(node);
  for (_ISScriptBank* bank : GLuaContext.m_Banks) {
    auto& scripts = bank->m_Scripts;
    scripts.erase(std::remove(scripts.begin(), scripts.end(), node), scripts.end());
  }
  delete node;
}

// Resumes a script's thread where it waits; a thread that does not end
// suspended again is a dead script.
void continueScript(LuaNode* node) {
  lua_State* thread = node->m_pThread;
  if (!thread || lua_status(thread) != LUA_YIELD) {
    markDead(node);
    return;
  }
  int status;
  {
    LuaSandbox::Run run(thread);
    status = lua_resume(thread, 0);
  }
  // The script has reached another wait and stays running; ISScript_Run counts that wait down.
  if (status == LUA_YIELD) return;
  if (status != 0) traceLuaError(thread, "ISScript", node);
  markDead(node);
}

int yieldScript(lua_State* L, LuaNode* node) {
  try {
    // The result of lua_yield must go back to Lua unchanged as the C function's return value, or
    // the coroutine does not suspend.
    const int result = lua_yield(L, 0);
    if (lua_status(L) != LUA_YIELD) markDead(node);
    return result;
  } catch (...) {
    // Not yieldable here (inside pcall or a metamethod): the script ends
    // and the error goes on to the script.
    markDead(node);
    throw;
  }
}

int LuaWaitFrame(lua_State* L) {
  LuaNode* node = registeredRunning(L);
  // A call from a thread that is not marked running, or without a number, returns at once and does
  // not wait. WaitFrame(0) does yield, and the script goes on at the next ISScript_Run.
  if (!node || !lua_isnumber(L, 1)) return 0;
  node->m_nFramesToWait = addWait(node->m_nFramesToWait, lua_tonumber(L, 1));
  return yieldScript(L, node);
}

int LuaWaitTime(lua_State* L) {
  LuaNode* node = registeredRunning(L);
  if (!node || !lua_isnumber(L, 1)) return 0;
  node->m_nTimeToWait = addWait(node->m_nTimeToWait, lua_tonumber(L, 1));
  return yieldScript(L, node);
}

int LuaGetRunTime(lua_State* L) {
  LuaNode* node = registeredNode(L);
  if (!node) return 0;
  lua_pushinteger(L, node->m_nRunTime);
  return 1;
}

int LuaRunFile(lua_State* L) {
  if (!registeredRunning(L) || lua_type(L, 1) != LUA_TSTRING) return 0;
  // Only queued, because the file is started by ISScript_Run and not inside the calling script. It
  // gets no owner.
  GLuaContext.m_PostRunFiles.push_back({lua_tostring(L, 1), nullptr});
  return 0;
}

int LuaTracePrint(lua_State* L) {
  if (!registeredRunning(L) || lua_type(L, 1) != LUA_TSTRING) return 0;
  TraceCategoryGuard all(kTraceCategoryAll);
  trace(nullptr, 0, false, false, true, "%s", lua_tostring(L, 1));
  return 0;
}

bool isScene(_XUIOBJ* object) {
  _XUICLASS* scene = XuiFindClass("XuiScene");
  return scene && XuiHandleIsValid(object) && XuiIsInstanceOf(XuiGetOuter(object), scene);
}

// The record a start runs in: a new one, or the caller's with a thread that
// can take a new chunk (a thread that waits, ended or erred is replaced).
LuaNode* startRecord(_ISScript* script) {
  if (!script) {
    LuaNode* node = new LuaNode;
    // No caller holds a handle to this record, so the frame has to delete it once it is dead.
    node->m_bRelease = 1;
    if (!attachThread(node)) {
      delete node;
      return nullptr;
    }
    return node;
  }
  if (!isRegisteredRecord(script)) {
    SCRIPT_TRACE("[ISScript] not a script handle\n");
    return nullptr;
  }
  if (script->m_pThread && lua_status(script->m_pThread) == 0 && lua_gettop(script->m_pThread) == 0) return script;
  // Gives back the old thread's map entry and registry reference before attachThread overwrites
  // them.
  detachThread(script);
  return attachThread(script) ? script : nullptr;
}

struct Chunk {
  const char* code;  // source text, or
  const char* path;  // a file in the title folder
};

std::int32_t startScript(const Chunk& chunk, _XUIOBJ* owner, _ISScript* script, _ISScriptBank* bank) {
  lua_State* L = GLuaContext.m_pMainState;
  if (!L || (!chunk.code && !chunk.path)) return XUI_E_FAIL;
  LuaNode* node = startRecord(script);
  if (!node) return XUI_E_FAIL;
  const bool fromFile = chunk.path != nullptr;

  node->m_hOwner = owner;
  // Set on the main state, whose globals the script threads share. Each start overwrites g_hOwner,
  // so a script that needs its own after a wait should copy it first.
  lua_tinker::set<_XUIOBJ*>(L, "g_hOwner", owner);
  // An unknown bank counts as none. Without a bank that has a scene, g_hScene keeps the value of
  // an earlier start.
  if (!isLiveBank(bank)) bank = nullptr;
  if (bank && bank->m_hScene)
    lua_tinker::set<_XUIOBJ*>(L, "g_hScene", isScene(bank->m_hScene) ? bank->m_hScene : nullptr);

  node->m_sFile = fromFile ? chunk.path : "";
  // Kept in a local because markDead can clear node->m_pThread while the chunk runs, and the
  // thread is still needed afterwards.
  lua_State* thread = node->m_pThread;
  const int loaded = fromFile ? lua_tinker::load_text_file(thread, chunk.path)
                              : lua_tinker::load_text(thread, chunk.code, std::strlen(chunk.code), chunk.code);
  if (loaded != 0) {
    traceLuaError(thread, "ISScript: load failed", node);
    lua_settop(thread, 0);
    markDead(node);
    return XUI_E_FAIL;
  }

  // The chunk's body defines its functions; a file's body may already wait.
  if (fromFile) node->m_nState = eScriptRunning;
  int status;
  {
    LuaSandbox::Run run(thread);
    status = lua_resume(thread, 0);
  }
  // A new record started from text is not marked running until its body has returned, so
  // WaitFrame, WaitTime, RunFile and TracePrint do nothing inside that body.
  if (!fromFile && node->m_nState != eScriptDead) node->m_nState = eScriptRunning;
  std::int32_t result = XUI_S_OK;
  // The body may end normally and still leave the record dead, for example after a WaitFrame
  // inside pcall; main is not run then. A body that is waiting skips both branches and counts as a
  // successful start.
  if (status == 0 && node->m_nState != eScriptDead) {
    lua_settop(thread, 0);
    // Read raw: a metamethod a script put on its globals would run here
    // unprotected.
    lua_pushstring(thread, "main");
    lua_rawget(thread, LUA_GLOBALSINDEX);
    if (lua_isfunction(thread, -1)) {
      node->m_nState = eScriptRunning;
      {
        LuaSandbox::Run run(thread);
        status = lua_resume(thread, 0);
      }
      if (status != 0 && status != LUA_YIELD) {
        traceLuaError(thread, "ISScript: main failed", node);
        result = XUI_E_FAIL;
      }
    } else {
      lua_settop(thread, 0);
      SCRIPT_TRACE("[ISScript] the script has no main function\n");
      result = XUI_E_FAIL;
    }
  } else if (status != LUA_YIELD) {
    traceLuaError(thread, "ISScript: the chunk failed", node);
    result = XUI_E_FAIL;
  }
  // Alive only while its thread waits.
  if (status != LUA_YIELD || lua_status(thread) != LUA_YIELD) markDead(node);

  // Only a script that is still waiting joins the bank, and only once, even if its record is
  // started again.
  if (bank && node->m_nState != eScriptDead &&
      std::find(bank->m_Scripts.begin(), bank->m_Scripts.end(), node) == bank->m_Scripts.end())
    bank->m_Scripts.push_back(node);
  return result;
}

}  // namespace

std::int32_t ISScript_Init() {
  if (GLuaContext.m_pMainState) return XUI_S_OK;
  // Base and string libraries with the title-script rules (LuaSandbox).
  lua_State* L = LuaSandbox::NewState(StoryloomConfig::GetScriptLimits());
  if (!L) return XUI_E_FAIL;
  lua_register(L, "WaitFrame", LuaWaitFrame);
  lua_register(L, "WaitTime", LuaWaitTime);
  lua_register(L, "GetRunTime", LuaGetRunTime);
  lua_register(L, "RunFile", LuaRunFile);
  lua_register(L, "TracePrint", LuaTracePrint);
  GLuaContext.m_pMainState = L;
  return XUI_S_OK;
}

// The records go first, because deleteNode releases their registry references and needs the state
// open. Banks stay registered, with these scripts removed from their lists.
std::int32_t ISScript_Uninit() {
  lua_State* L = GLuaContext.m_pMainState;
  if (!L) return XUI_E_FAIL;
  while (!GLuaContext.m_Scripts.empty()) deleteNode(GLuaContext.m_Scripts.begin()->second);
  GLuaContext.m_PostRunFiles.clear();
  LuaSandbox::Close(L);
  GLuaContext.m_pMainState = nullptr;
  return XUI_S_OK;
}

std::int32_t ISScript_Run(int ms) {
  lua_State* L = GLuaContext.m_pMainState;
  if (!L) return XUI_S_OK;
  // A negative step would lengthen the waits and turn the run time back.
  ms = std::max(ms, 0);

  // A snapshot: a script may start or restart others while it runs.
  std::vector<LuaNode*> running;
  for (const auto& entry : GLuaContext.m_Scripts)
    if (entry.second->m_nState == eScriptRunning) running.push_back(entry.second);
  // The pointers stay valid through the loop, since closing a script only marks it and the
  // deletions come further down.
  for (LuaNode* node : running) {
    // A script resumed earlier in this loop may have closed or suspended this one.
    if (node->m_nState != eScriptRunning) continue;
    // Frames are counted before milliseconds, and the resume comes on the frame after the count
    // runs out. WaitFrame(2) goes 2, 1, 0 over two frames and resumes on the third.
    if (node->m_nTimeToWait < 1) {
      if (node->m_nFramesToWait >= 1)
        --node->m_nFramesToWait;
      else
        continueScript(node);
    } else if (node->m_nFramesToWait >= 1) {
      --node->m_nFramesToWait;
    } else {
      // May go below zero, and the overshoot shortens the next wait: WaitTime(100) at 33 ms a
      // frame ends at -32, so another WaitTime(100) starts from 68.
      node->m_nTimeToWait -= ms;
    }
    // Frames spent waiting count too; only suspended and dead scripts stand still.
    node->m_nRunTime = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(node->m_nRunTime) + ms, kMaxWait));
  }

  // Collected first, because deleteNode erases from the map being walked. Dead records without
  // m_bRelease are kept for the caller that holds them.
  std::vector<LuaNode*> released;
  for (const auto& entry : GLuaContext.m_Scripts)
    if (entry.second->m_nState == eScriptDead && entry.second->m_bRelease) released.push_back(entry.second);
  for (LuaNode* node : released) deleteNode(node);

  // Files queued meanwhile by these starts wait for the next frame, so a file
  // that runs itself cannot hold the frame for ever.
  std::list<LuaContext::PostRunFileInfo> pending;
  pending.swap(GLuaContext.m_PostRunFiles);
  for (const LuaContext::PostRunFileInfo& file : pending) {
    if (ISScript_RunFile(file.m_sPath.c_str(), file.m_hOwner, nullptr, nullptr) != XUI_S_OK)
      SCRIPT_TRACE("[ISScripManager] ISScript_RunFile failed: %s\n", file.m_sPath.c_str());
  }

  LuaSandbox::CollectStep(L);
  return XUI_S_OK;
}

// A valid handle that is not a scene still gives a bank, but one with a null m_hScene, so starts
// in it leave g_hScene alone.
std::int32_t ISScript_CreateBank(_XUIOBJ* scene, _ISScriptBank** out) {
  if (!XuiHandleIsValid(scene)) return XUI_E_INVALID_HANDLE;
  if (!out) return XUI_E_FAIL;
  _ISScriptBank* bank = new _ISScriptBank;
  if (isScene(scene))
    bank->m_hScene = scene;
  else
    SCRIPT_TRACE("[ISScript_CreateBank] invalid scene handle!\n");
  GLuaContext.m_Banks.insert(bank);
  *out = bank;
  return XUI_S_OK;
}

std::int32_t ISScript_DestroyBank(_ISScriptBank* bank) {
  if (!isLiveBank(bank)) return XUI_S_OK;
  // Must come before the erase, since ISScript_CloseAll ignores a bank that is no longer
  // registered.
  ISScript_CloseAll(bank);
  GLuaContext.m_Banks.erase(bank);
  delete bank;
  return XUI_S_OK;
}

std::int32_t ISScript_CloseAll(_ISScriptBank* bank) {
  if (!isLiveBank(bank)) return XUI_S_OK;
  for (_ISScript* script : bank->m_Scripts) {
    // A script that has already ended no longer has a thread, so closing it fails; that is traced
    // and the loop goes on.
    if (ISScript_CloseHandle(script) != XUI_S_OK) SCRIPT_TRACE("[ISScript_CloseAll] ISScript_CloseHandle failed\n");
  }
  bank->m_Scripts.clear();
  return XUI_S_OK;
}

// The record starts with m_bRelease 0, so it outlives its script until the caller closes it.
_ISScript* ISScript_CreateThread() {
  if (!GLuaContext.m_pMainState) return nullptr;
  LuaNode* node = new LuaNode;
  if (!attachThread(node)) {
    delete node;
    return nullptr;
  }
  return node;
}

std::int32_t ISScript_RunString(const char* code, _XUIOBJ* owner, _ISScript* script, _ISScriptBank* bank) {
  return startScript({code, nullptr}, owner, script, bank);
}

std::int32_t ISScript_RunFile(const char* path, _XUIOBJ* owner, _ISScript* script, _ISScriptBank* bank) {
  return startScript({nullptr, path}, owner, script, bank);
}

std::int32_t ISScript_CloseHandle(_ISScript* script) {
  if (!script) return XUI_S_OK;
  LuaNode* node = registeredNode(script->m_pThread);
  if (!node) return XUI_E_FAIL;
  // The record is not deleted here, because a script may be closed while its own coroutine is
  // running. With the thread cleared, a second close returns XUI_E_FAIL.
  markDead(node);
  node->m_bRelease = 1;
  return XUI_S_OK;
}

std::int32_t ISScript_HandleIsValid(_ISScript* script) {
  LuaNode* node = script ? registeredNode(script->m_pThread) : nullptr;
  return node && node->m_nState != eScriptDead ? 1 : 0;
}

std::int32_t ISScript_IsRunning(_ISScript* script) { return script && registeredRunning(script->m_pThread) ? 1 : 0; }

// Only marks the script: the frame leaves suspended scripts alone. (Yielding
// a thread from outside its own coroutine is not something Lua allows.)
std::int32_t ISScript_Suspend(_ISScript* script) {
  LuaNode* node = script ? registeredNode(script->m_pThread) : nullptr;
  if (!node || node->m_nState == eScriptDead || node->m_nState == eScriptSuspended) return XUI_E_FAIL;
  node->m_nState = eScriptSuspended;
  return XUI_S_OK;
}

std::int32_t ISScript_Resume(_ISScript* script) {
  LuaNode* node = script ? registeredNode(script->m_pThread) : nullptr;
  if (!node || node->m_nState != eScriptSuspended) return XUI_E_FAIL;
  node->m_nState = eScriptRunning;
  // Goes on at once, whatever wait was left. The remainder stays in the counters and is added to
  // the script's next wait.
  continueScript(node);
  return XUI_S_OK;
}

}  // namespace IStage
