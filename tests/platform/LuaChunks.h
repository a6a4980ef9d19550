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
