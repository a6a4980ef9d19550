#include <gtest/gtest.h>

#include <lua.hpp>

#include <stdexcept>

#include "ScriptManager/ScriptManager.h"

TEST(ScriptManager, BaseStateHasTheEngineGlobalsAndWaitsYield) {
  lua_State* L = ScriptManager::instance().getBaseState();
  ASSERT_NE(L, nullptr);
  for (const char* name : {"WaitFrame", "WaitTime", "GetRunTime", "TracePrint", "print", "string"}) {
    lua_getglobal(L, name);
    EXPECT_FALSE(lua_isnil(L, -1)) << name;
    lua_pop(L, 1);
  }
  EXPECT_EQ(lua_gc(L, LUA_GCCOUNT, 0), lua_gc(L, LUA_GCCOUNT, 0));

  // A script waits inside a coroutine and is resumed by its owner.
  lua_State* co = lua_newthread(L);
  ASSERT_EQ(luaL_loadstring(co, "WaitFrame(3) TracePrint('after wait') return string.upper('ok')"), 0);
  ASSERT_EQ(lua_resume(co, 0), LUA_YIELD);
  EXPECT_STREQ(lua_tostring(co, -2), "frame");
  EXPECT_EQ(lua_tonumber(co, -1), 3);
  lua_pop(co, 2);
  ASSERT_EQ(lua_resume(co, 0), 0);
  EXPECT_STREQ(lua_tostring(co, -1), "OK");
  lua_pop(L, 1);
}

TEST(ScriptManager, ScriptErrorsAreReportedNotFatal) {
  lua_State* L = ScriptManager::instance().getBaseState();
  EXPECT_NE(luaL_dostring(L, "error('broken level script')"), 0);
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("broken level script"), std::string::npos);
  lua_pop(L, 1);
  EXPECT_NE(luaL_dostring(L, "this is not lua"), 0);
  lua_pop(L, 1);
}
