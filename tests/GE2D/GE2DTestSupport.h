#pragma once
#include <lua.hpp>

#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "GE2D/XBaseGameWorld.h"
#include "ScriptManager/ScriptManager.h"
#include "TypeInfo/TypeInfoInit.h"

// Numbers the class tree (and runs the classes' initialise hooks) once per
// process, as the application does at start.
inline void numberClasses() { Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance(); }

// Runs a chunk in the engine's Lua state; the error text, empty on success.
inline std::string runLua(const char* chunk) {
  lua_State* L = ScriptManager::instance().getBaseState();
  if (luaL_loadstring(L, chunk) || lua_pcall(L, 0, 0, 0)) {
    const char* message = lua_tostring(L, -1);
    std::string error = message ? message : "(error without a message)";
    lua_pop(L, 1);
    return error;
  }
  return std::string();
}

// A world that keeps the types reaching its default handler.
class RecordingWorld : public XBaseGameWorld {
 public:
  int defaultMessageHandle(const XGameMsg& msg) override {
    mDefault.push_back(msg.mType);
    return 0;
  }
  std::vector<unsigned> mDefault;
};
