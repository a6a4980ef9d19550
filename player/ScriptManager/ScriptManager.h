#pragma once
#include "Base/Singleton.h"

struct lua_State;

// The game-world engine's base Lua state: base and string libraries, the
// collector stopped (scripts live as long as their levels), and the globals
// every script may call: WaitFrame, WaitTime, GetRunTime and TracePrint.
class ScriptManager {
 public:
  ScriptManager();
  ~ScriptManager();
  ScriptManager(const ScriptManager&) = delete;
  ScriptManager& operator=(const ScriptManager&) = delete;

  lua_State* getBaseState() const { return mBaseState; }

  static ScriptManager& instance() { return Singleton<ScriptManager, Tag_Singleton_Auto>::instance(); }

 private:
  lua_State* mBaseState;
};
