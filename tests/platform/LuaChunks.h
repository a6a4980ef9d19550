#pragma once
#include <lua.hpp>

#include <cstddef>
#include <string>

// The precompiled (bytecode) form of a chunk of source text, for the tests
// that show such chunks refused.
inline std::string PrecompiledChunk(lua_State* L, const char* code) {
  std::string bytecode;
  if (luaL_loadstring(L, code) != 0) {
    lua_pop(L, 1);
    return bytecode;
  }
  lua_dump(
      L,
      [](lua_State*, const void* p, std::size_t n, void* out) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
        return 0;
      },
      &bytecode);
  lua_pop(L, 1);
  return bytecode;
}

// Makes "_ALERT", where the binding kit reports the errors of the chunks it
// runs, append each message and a newline to alerts.
inline void CollectAlerts(lua_State* L, std::string& alerts) {
  lua_pushlightuserdata(L, &alerts);
  lua_pushcclosure(
      L,
      [](lua_State* S) {
        static_cast<std::string*>(lua_touserdata(S, lua_upvalueindex(1)))->append(lua_tostring(S, 1)).append("\n");
        return 0;
      },
      1);
  lua_setglobal(L, "_ALERT");
}
