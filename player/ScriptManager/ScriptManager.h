#pragma once
#include <map>
#include <vector>

#include "Base/Singleton.h"

struct lua_State;
class Script;

// Scripts updated and destroyed together.
enum eScriptModuleType {
  eSMT_All = -1,
  eSMT_Common = 0,
  eSMT_NUM = 4,
};

// The game-world engine's Lua state (base and string libraries, collector
// stopped: each Update runs one small step) and the script threads on it, per
// module type. Globals for scripts: WaitFrame, WaitTime, GetRunTime, TracePrint.
// The state holds title scripts to the book's rules (LuaSandbox): no files but
// the title's, source text only, an instruction budget per resume and a memory
// ceiling, both from the title's configuration.
class ScriptManager {
 public:
  ScriptManager();
  ~ScriptManager();
  ScriptManager(const ScriptManager&) = delete;
  ScriptManager& operator=(const ScriptManager&) = delete;

  static ScriptManager& instance() { return Singleton<ScriptManager, Tag_Singleton_Auto>::instance(); }

  lua_State* getBaseState() const { return mBaseState; }

  Script* CreateScript(eScriptModuleType type);
  // A null script destroys the module (all four for eSMT_All).
  void DestroyScript(Script* script, eScriptModuleType type);
  void DestroyModule(eScriptModuleType type);
  void Update(eScriptModuleType type, int dt);
  bool IsScriptInExecuting(eScriptModuleType type) const;
  // eSMT_All looks through every module in type order.
  Script* FindScript(int id, eScriptModuleType type) const;
  // Null when L runs no script.
  Script* GetScriptFromState(lua_State* L) const;

  lua_State* mBaseState;

 private:
  typedef std::map<lua_State*, Script*> ScriptMap;

  void Release(Script* script);
  // Takes the script out of its module (the map and the order) and frees it.
  void Remove(int type, Script* script);
  // Drops the order's empty entries once no walk is running.
  void Compact(int type);

  ScriptMap mScripts[eSMT_NUM];
  // Each module's scripts in creation order (their ids rising); an entry
  // removed during a walk stays empty until the walk ends. The frame walks
  // this list instead of sorting the map.
  std::vector<Script*> mOrder[eSMT_NUM];
  int mWalking = 0;
  // The script the frame is resuming, which its wait calls ask for.
  Script* mResuming = nullptr;
  int mResumingType = -1;
  int mNextID = 1;
};
