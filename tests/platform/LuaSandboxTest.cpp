#include "LuaSandbox.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "LuaChunks.h"

namespace {

class Sandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    LuaSandbox::Limits limits;
    limits.instructions = 200000;
    limits.bytes = std::size_t(4) << 20;
    L = LuaSandbox::NewState(limits);
    ASSERT_NE(L, nullptr);
  }
  void TearDown() override { LuaSandbox::Close(L); }

  // Runs a chunk as the hosts do, inside one Run; "" when it ran, else its
  // error text.
  std::string Run(const char* code, lua_State* thread = nullptr) {
    lua_State* S = thread ? thread : L;
    const int top = lua_gettop(S);
    std::string error;
    int status = luaL_loadstring(S, code);
    if (status == 0) {
      LuaSandbox::Run run(S);
      status = lua_pcall(S, 0, 0, 0);
    }
    if (status != 0) error = lua_isstring(S, -1) ? lua_tostring(S, -1) : "(not a string)";
    lua_settop(S, top);
    return error;
  }
  bool Global(const char* name) {
    lua_getglobal(L, name);
    const bool set = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return set;
  }

  lua_State* L = nullptr;
};

TEST_F(Sandbox, ScriptsGetNoFilesNoBytecodeAndNoHooksOfTheirOwn) {
  for (const char* name : {"dofile", "loadfile", "newproxy"}) EXPECT_FALSE(Global(name)) << name;
  for (const char* name : {"print", "pcall", "coroutine", "string", "loadstring", "load"}) EXPECT_TRUE(Global(name)) << name;

  EXPECT_EQ(Run("assert(loadstring('return 2 + 3')() == 5)"
                " local parts, n = {'return ', '7'}, 0"
                " assert(load(function() n = n + 1 return parts[n] end)() == 7)"),
            "");

  const std::string bytecode = PrecompiledChunk(L, "return 1");
  lua_pushlstring(L, bytecode.data(), bytecode.size());
  lua_setglobal(L, "bytecode");
  EXPECT_NE(Run("assert(loadstring(bytecode))").find("precompiled chunk refused"), std::string::npos);
  EXPECT_NE(Run("local sent = false"
                " assert(load(function() if sent then return nil end sent = true return bytecode end))")
                .find("precompiled chunk refused"),
            std::string::npos);
  EXPECT_NE(Run("assert(loadstring(string.dump(function() end)))").find("precompiled chunk refused"),
            std::string::npos);

  EXPECT_NE(Run("setmetatable(_G, {__index = function() error('trap') end})").find("protected metatable"),
            std::string::npos);
  EXPECT_EQ(Run("assert(getmetatable(_G) == false)"), "");
}

TEST_F(Sandbox, ARunPastItsBudgetFailsWhereItLoopsAndCannotBeCaught) {
  const std::string stopped = Run("local n = 0\nwhile true do n = n + 1 end");
  EXPECT_NE(stopped.find(":2: script ran more than 200000 instructions without waiting"), std::string::npos)
      << stopped;

  // Catching the error buys no more time: the next instruction fails too,
  // on the same thread or in the one that made a coroutine.
  EXPECT_NE(Run("local f = function() while true do end end while true do pcall(f) end"), "");
  EXPECT_NE(Run("while true do coroutine.resume(coroutine.create(function() while true do end end)) end"), "");
  EXPECT_NE(Run("local f f = function() pcall(f) end while true do f() end"), "");

  // Each run has its own budget, and a thread left at one-instruction checks
  // by an overrun runs at full speed again.
  lua_State* thread = lua_newthread(L);
  EXPECT_NE(Run("while true do end", thread), "");
  lua_pop(L, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Run("for i = 1, 40000 do end"), "") << i;
  EXPECT_EQ(lua_gethookcount(L), LuaSandbox::kHookInterval);

  // Without a budget no hook is set on threads made afterwards.
  LuaSandbox::Limits limits = LuaSandbox::GetLimits(L);
  limits.instructions = 0;
  LuaSandbox::SetLimits(L, limits);
  lua_State* free = lua_newthread(L);
  EXPECT_EQ(lua_gethook(free), nullptr);
  EXPECT_EQ(Run("for i = 1, 300000 do end", free), "");
  lua_pop(L, 1);
}

TEST_F(Sandbox, TheCeilingRefusesScriptsNotTheHost) {
  const std::string refused = Run("local s = 'x' while true do s = s .. s end");
  EXPECT_NE(refused.find("not enough memory"), std::string::npos) << refused;
  EXPECT_LE(LuaSandbox::LiveBytes(L), std::size_t(4) << 20);
  EXPECT_NE(Run("local t = {} for i = 1, 1e9 do t[i] = {i} end"), "");

  // Outside a run nothing is refused: an error there would have nothing to
  // catch it.
  const std::string big(std::size_t(5) << 20, 'b');
  lua_pushlstring(L, big.data(), big.size());
  EXPECT_EQ(lua_objlen(L, -1), big.size());
  lua_pop(L, 1);
  LuaSandbox::CollectStep(L);
  EXPECT_LT(LuaSandbox::LiveBytes(L), std::size_t(1) << 20) << "past half the ceiling: a full collection";
  EXPECT_EQ(Run("local s = string.rep('y', 1024 * 1024)"), "") << "scripts go on after a refusal";
}

TEST_F(Sandbox, TheCollectorStaysStoppedAcrossFrameSteps) {
  for (int frame = 0; frame < 3; ++frame) LuaSandbox::CollectStep(L);
  const int before = lua_gc(L, LUA_GCCOUNT, 0);
  ASSERT_EQ(Run("for i = 1, 1500 do local s = string.rep('z', 1000) .. i end"), "");
  EXPECT_GT(lua_gc(L, LUA_GCCOUNT, 0) - before, 1400) << "KiB of garbage stay until the host collects";
}

}  // namespace
