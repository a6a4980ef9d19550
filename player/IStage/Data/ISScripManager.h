#pragma once
// The Lua scripting bridge for scenes: one Lua state for the player, one Lua
// thread per running script, banks of scripts per scene, and a queue of files
// that scripts asked to start. A script runs its "main" function and may wait
// across frames with WaitFrame and WaitTime; ISScript_Run, once per frame,
// resumes the scripts whose wait is over.
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Xui/Core/XUIClass.h"

struct lua_State;

namespace IStage {

enum eScriptState {
  eScriptCreated = 0,
  eScriptSuspended = 1,
  eScriptRunning = 2,
  eScriptDead = 3,
};

// One script: its thread and what the frame needs to drive it.
struct _ISScript {
  lua_State* m_pThread = nullptr;  // null once the script is dead
  std::int32_t m_nState = eScriptCreated;
  std::int32_t m_nFramesToWait = 0;
  std::int32_t m_nTimeToWait = 0;  // milliseconds
  std::int32_t m_nRunTime = 0;     // milliseconds spent running
  std::int32_t m_bRelease = 0;     // 1: the frame deletes the record once it is dead
  _XUIOBJ* m_hOwner = nullptr;
  // The registry reference that keeps the thread from being collected.
  int m_nThreadRef = -1;
  // The file it was last started from, for its traces; empty for text.
  std::string m_sFile;
};
typedef _ISScript LuaNode;

// The scripts started alive for one scene.
struct _ISScriptBank {
  _XUIOBJ* m_hScene = nullptr;  // null when the handle given was not a scene
  std::vector<_ISScript*> m_Scripts;
};

struct LuaContext {
  struct PostRunFileInfo {
    std::string m_sPath;
    _XUIOBJ* m_hOwner;
  };

  lua_State* m_pMainState = nullptr;
  std::map<lua_State*, LuaNode*> m_Scripts;  // every registered script, by thread
  std::list<PostRunFileInfo> m_PostRunFiles;
  // Live banks, so that a record deleted by the frame leaves none dangling.
  std::set<_ISScriptBank*> m_Banks;
};

extern LuaContext GLuaContext;

std::int32_t ISScript_Init();
std::int32_t ISScript_Uninit();
std::int32_t ISScript_Run(int ms);
std::int32_t ISScript_CreateBank(_XUIOBJ* scene, _ISScriptBank** out);
std::int32_t ISScript_DestroyBank(_ISScriptBank* bank);
std::int32_t ISScript_CloseAll(_ISScriptBank* bank);
_ISScript* ISScript_CreateThread();
std::int32_t ISScript_RunString(const char* code, _XUIOBJ* owner, _ISScript* script, _ISScriptBank* bank);
// `path` is relative to the title folder; the file loads as source text only.
std::int32_t ISScript_RunFile(const char* path, _XUIOBJ* owner, _ISScript* script, _ISScriptBank* bank);
std::int32_t ISScript_CloseHandle(_ISScript* script);
std::int32_t ISScript_HandleIsValid(_ISScript* script);
std::int32_t ISScript_IsRunning(_ISScript* script);
std::int32_t ISScript_Suspend(_ISScript* script);
std::int32_t ISScript_Resume(_ISScript* script);

}  // namespace IStage
