/*
 * Runs small Lua scripts through the script manager and checks when they start, wait, resume, end
 * and disappear. Starting a script runs its main up to the first wait; updates of its module then
 * count the wait down, resume it and delete it once it has finished. Results travel through
 * globals of the base state, and errors are gathered from the trace hook. Most tests use one
 * shared manager, so scripts, globals and limits left in it would reach the next test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "../platform/LuaChunks.h"
#include "Base/Trace.h"
#include "LuaSandbox.h"
#include "ScriptManager/Script.h"
#include "ScriptManager/ScriptManager.h"

namespace {

// Error traces seen while the guard lives.
struct ErrorTraces {
  // Static because the hook is a lambda without captures and cannot reach the guard object. The
  // list is therefore shared, and a new guard empties it.
  static std::vector<std::string> sSeen;
  ErrorTraces() {
    sSeen.clear();
    registerErrorFunc([](const char* text) {
      sSeen.push_back(text);
      return true;
    });
  }
  ~ErrorTraces() { registerErrorFunc(nullptr); }
  // Counts the traces that contain the text, not its occurrences: a trace holding it twice adds 1.
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& seen : sSeen) n += seen.find(text) != std::string::npos;
    return n;
  }
};
std::vector<std::string> ErrorTraces::sSeen;

// lua_tonumber turns nil into 0, so a global that was cleared or never set reads as 0. The pop
// leaves the stack as it was.
lua_Number BaseNumber(const char* name) {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_getfield(L, LUA_GLOBALSINDEX, name);
  const lua_Number value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

// Base globals outlive the test that wrote them, so they are cleared before a test relies on them.
void ClearBase(const char* name) {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_pushnil(L);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// Scripts write what the tests read into the base state's globals through
// _G: their own globals are private to their thread.
class ScriptHost : public ::testing::Test {
 protected:
  void TearDown() override { manager.DestroyScript(nullptr, eSMT_All); }
  // RunString returns after main has reached its first wait, so effects ahead of that wait can be
  // read at once. The pointer is good until the script is destroyed or an update removes it.
  Script* Start(const char* text, eScriptModuleType type = eSMT_Common) {
    Script* script = manager.CreateScript(type);
    script->RunString(text);
    return script;
  }
  ScriptManager& manager = ScriptManager::instance();
};

TEST_F(ScriptHost, BaseStateHasTheEngineGlobalsAndNoAutomaticCollector) {
  lua_State* L = manager.getBaseState();
  for (const char* name : {"WaitFrame", "WaitTime", "GetRunTime", "TracePrint", "print", "string"}) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    EXPECT_FALSE(lua_isnil(L, -1)) << name;
    lua_pop(L, 1);
  }
  // LUA_GCCOUNT is in kilobytes; 2000 dropped tables take far more than one, so the count must
  // rise if nothing collects them.
  const int before = lua_gc(L, LUA_GCCOUNT, 0);
  ASSERT_EQ(luaL_dostring(L, "for i = 1, 2000 do local t = {i} end"), 0);
  EXPECT_GT(lua_gc(L, LUA_GCCOUNT, 0), before) << "garbage stays until a collection step";
}

// A finished script stays listed until the next update, so IsScriptInExecuting is still true after
// both chunks have ended. RunString's result matches the Lua type of main when that is no
// function: 0, which is LUA_TNIL, without a main, and LUA_TNUMBER for 5.
TEST_F(ScriptHost, AChunkWithoutMainEndsAtOnceAndGoesAtTheNextUpdate) {
  Script* script = manager.CreateScript(eSMT_Common);
  EXPECT_EQ(script->RunString("local x = 1"), 0);
  EXPECT_TRUE(script->mFinished);
  EXPECT_EQ(Script(9).RunString("x = 1"), LUA_ERRRUN) << "a script without a thread runs nothing";
  Script* other = manager.CreateScript(eSMT_Common);
  EXPECT_EQ(other->RunString("main = 5"), LUA_TNUMBER);
  EXPECT_TRUE(manager.IsScriptInExecuting(eSMT_Common));
  manager.Update(eSMT_Common, 16);
  EXPECT_FALSE(manager.IsScriptInExecuting(eSMT_Common));
}

// Start makes the first pass, so loops is 1 before the first update. WaitFrame(2) then spends two
// updates counting and resumes on the third: the count rises at updates 3, 6 and 9.
TEST_F(ScriptHost, WaitFrameRunsALoopEveryNPlusOneUpdates) {
  ClearBase("loops");
  Script* script = Start("function main() while true do _G.loops = (_G.loops or 0) + 1 WaitFrame(2) end end");
  EXPECT_EQ(script->mWaitKind, Script::kWaitingFrames);
  EXPECT_FALSE(script->mFinished);
  std::vector<int> seen;
  for (int i = 0; i < 9; ++i) {
    manager.Update(eSMT_Common, 16);
    seen.push_back(static_cast<int>(BaseNumber("loops")));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 4}));

  // WaitFrame(0) resumes on the very next update.
  ClearBase("steps");
  Start("function main() _G.steps = 1 WaitFrame(0) _G.steps = 2 end", static_cast<eScriptModuleType>(1));
  manager.Update(static_cast<eScriptModuleType>(1), 16);
  EXPECT_EQ(BaseNumber("steps"), 2);
  EXPECT_FALSE(manager.IsScriptInExecuting(static_cast<eScriptModuleType>(1))) << "finished and deleted";
}

// Seven updates of 16 take the wait from 100 to -12, and the eighth resumes the script. GetRunTime
// is 112 there because the step is added after the resume, which brings mRunTime to 128. The next
// wait starts from the remainder: -12 + 100 = 88.
TEST_F(ScriptHost, WaitTimeCountsDownAndKeepsItsOvershoot) {
  ClearBase("woke");
  Script* script = Start("function main() WaitTime(100) _G.woke = GetRunTime() WaitTime(100) _G.woke = -1 end");
  const int id = script->mID;
  int step = 0;
  while (BaseNumber("woke") == 0 && step < 20) {
    manager.Update(eSMT_Common, 16);
    ++step;
  }
  EXPECT_EQ(step, 8);
  EXPECT_EQ(BaseNumber("woke"), 8 * 16 - 16) << "run time up to the step that resumed it";
  ASSERT_EQ(manager.FindScript(id, eSMT_Common), script);
  EXPECT_EQ(script->mTimeToWait, 88) << "-12 left over, then 100 more";
  EXPECT_EQ(script->mRunTime, 8 * 16);
}

// The script is given no code, so just the counters move. Two updates use up the frames while the
// time stays at 20; the third takes off 16 and leaves 4.
TEST_F(ScriptHost, FramesAreCountedBeforeTime) {
  Script* script = manager.CreateScript(eSMT_Common);
  script->WaitTime(20);
  script->WaitFrame(2);
  script->Update(16);
  script->Update(16);
  EXPECT_EQ(script->mFramesToWait, 0);
  EXPECT_EQ(script->mTimeToWait, 20);
  script->Update(16);
  EXPECT_EQ(script->mTimeToWait, 4);
}

// Destroying a module resumes its scripts once more, whatever is left of their waits. The first
// sets a to 1 and is dropped at its next wait, so a never becomes 2; the second runs to its end.
TEST_F(ScriptHost, DestroyingAModuleRunsEachScriptOnToItsNextWait) {
  ClearBase("a");
  ClearBase("b");
  Start("function main() WaitFrame(50) _G.a = 1 WaitFrame(50) _G.a = 2 end");
  Start("function main() WaitTime(5000) _G.b = 1 end");
  Start("function main() WaitFrame(1) end", static_cast<eScriptModuleType>(3));
  manager.DestroyModule(eSMT_Common);
  EXPECT_EQ(BaseNumber("a"), 1);
  EXPECT_EQ(BaseNumber("b"), 1);
  EXPECT_FALSE(manager.IsScriptInExecuting(eSMT_Common));
  EXPECT_TRUE(manager.IsScriptInExecuting(static_cast<eScriptModuleType>(3))) << "other modules stay";
}

TEST_F(ScriptHost, AFrameResumesTheScriptsInCreationOrderAcrossRemovals) {
  ClearBase("log");
  auto loop = [](const char* mark) {
    return std::string("function main() while true do _G.log = (_G.log or '') .. '") + mark + "' WaitFrame(0) end end";
  };
  Start(loop("a").c_str());
  Script* b = Start(loop("b").c_str());
  // The second part appends to log without a default, which works because a and b have written to
  // it earlier in the same frame.
  Start("function main() _G.log = (_G.log or '') .. 'c' WaitFrame(0) _G.log = _G.log .. 'C' end");
  Start(loop("d").c_str());
  auto frame = [&]() {
    // Starting a script already writes its mark; clearing here keeps that out of the frame's log.
    ClearBase("log");
    manager.Update(eSMT_Common, 16);
    lua_State* L = manager.getBaseState();
    lua_getfield(L, LUA_GLOBALSINDEX, "log");
    // A frame in which nothing wrote leaves nil, hence the empty string. The text is copied before
    // the pop, after which Lua may collect it.
    const std::string log = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return log;
  };
  EXPECT_EQ(frame(), "abCd") << "c ends in this frame";
  manager.DestroyScript(b, eSMT_Common);
  Start(loop("e").c_str());
  EXPECT_EQ(frame(), "ade") << "without the ended and the destroyed, the new one last";
}

TEST_F(ScriptHost, EachThreadSeesItsOwnModuleType) {
  Script* common = Start("function main() WaitFrame(0) end");
  const auto second = static_cast<eScriptModuleType>(2);
  Script* level = Start("function main() WaitFrame(0) end", second);
  EXPECT_EQ(manager.GetScriptFromState(common->mState), common);
  EXPECT_EQ(manager.GetScriptFromState(level->mState), level);
  EXPECT_EQ(manager.GetScriptFromState(manager.getBaseState()), nullptr);

  manager.Update(eSMT_Common, 1);
  EXPECT_FALSE(manager.IsScriptInExecuting(eSMT_Common));
  EXPECT_TRUE(manager.IsScriptInExecuting(second)) << "an update runs its own module only";
  EXPECT_EQ(manager.FindScript(level->mID, eSMT_Common), nullptr);
  EXPECT_EQ(manager.FindScript(level->mID, eSMT_All), level);
}

// Uses a manager of its own, because the shared one has handed out ids to other tests.
TEST_F(ScriptHost, IdsCountFromOneAcrossModules) {
  ScriptManager own;
  Script* first = own.CreateScript(eSMT_Common);
  Script* second = own.CreateScript(static_cast<eScriptModuleType>(3));
  EXPECT_EQ(first->mID, 1);
  EXPECT_EQ(second->mID, 2);
  EXPECT_EQ(own.FindScript(2, eSMT_All), second);
  EXPECT_EQ(own.FindScript(3, eSMT_All), nullptr);
}

// With the wrong module the call leaves a trace and the script stays; with the right one it is
// gone at once, without an update.
TEST_F(ScriptHost, DestroyingAScriptOfAnotherModuleIsTracedAndIgnored) {
  ErrorTraces traces;
  Script* script = Start("function main() WaitFrame(5) end");
  manager.DestroyScript(script, static_cast<eScriptModuleType>(1));
  EXPECT_EQ(traces.count("DestroyScript failed"), 1);
  ASSERT_EQ(manager.FindScript(script->mID, eSMT_Common), script);
  manager.DestroyScript(script, eSMT_Common);
  EXPECT_FALSE(manager.IsScriptInExecuting(eSMT_Common));
}

// The error comes on the first run, at compilation, or after a wait inside Update. A chunk that
// does not compile returns 0, unlike a runtime error, but is marked finished all the same.
TEST_F(ScriptHost, ScriptErrorsEndTheScriptWithATrace) {
  ErrorTraces traces;
  Script* failing = manager.CreateScript(eSMT_Common);
  EXPECT_NE(failing->RunString("function main() error('broken level script') end"), 0);
  EXPECT_TRUE(failing->mFinished);
  EXPECT_EQ(traces.count("broken level script"), 1);

  Script* bad = manager.CreateScript(eSMT_Common);
  EXPECT_EQ(bad->RunString("this is not lua"), 0);
  EXPECT_TRUE(bad->mFinished);

  Start("function main() WaitFrame(0) local t = nil; t.x = 1 end");
  manager.Update(eSMT_Common, 16);
  EXPECT_EQ(traces.count("attempt to index"), 1);
  EXPECT_FALSE(manager.IsScriptInExecuting(eSMT_Common));
}

// The failed wait is caught by pcall and main goes on in the same run, so after is 1 when Start
// returns. The second script never gets past its wait, so after stays 1.
TEST_F(ScriptHost, WaitsThatCannotSuspendAndForgedModuleTypesDoNotHangOrStop) {
  ErrorTraces traces;
  ClearBase("after");
  // A wait inside pcall cannot suspend the thread; the script runs on and ends.
  Start("function main() pcall(WaitFrame, 1) _G.after = 1 end");
  EXPECT_EQ(BaseNumber("after"), 1);
  // A script that overwrites its module type loses its wait, not the player.
  Start("function main() __moduleType = 9 WaitFrame(1) _G.after = 2 end");
  EXPECT_EQ(traces.count("module type"), 1);
  for (int i = 0; i < 3; ++i) manager.Update(eSMT_Common, 16);
  EXPECT_FALSE(manager.IsScriptInExecuting(eSMT_Common));
  EXPECT_EQ(BaseNumber("after"), 1);
}

// select('#', ...) counts results: TracePrint gives back one for a string or a number and none for
// a table or no argument.
TEST_F(ScriptHost, TracePrintTracesTextAndNumbersOnly) {
  lua_State* L = manager.getBaseState();
  ASSERT_EQ(luaL_dostring(L,
                          "return select('#', TracePrint('hello')), select('#', TracePrint(42)),"
                          " select('#', TracePrint({})), select('#', TracePrint())"),
            0);
  EXPECT_EQ(lua_tointeger(L, -4), 1);
  EXPECT_EQ(lua_tointeger(L, -3), 1);
  EXPECT_EQ(lua_tointeger(L, -2), 0);
  EXPECT_EQ(lua_tointeger(L, -1), 0);
  lua_pop(L, 4);
  ASSERT_EQ(luaL_dostring(L, "return GetRunTime()"), 0);
  EXPECT_EQ(lua_gettop(L), 0) << "no script, no run time";
}

// A result of 1 means that the path was accepted, not that the script ran: the missing file also
// returns 1 and shows its failure in mFinished. Refused paths return 0 and leave mFileName empty.
TEST_F(ScriptHost, RunFileStoresItsPathAndRefusesOverlongOnes) {
  const std::filesystem::path old = std::filesystem::current_path();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("scripts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Scripts");
  std::filesystem::current_path(root);
  // The temporary stream closes at the end of the statement, so the file is complete before
  // RunFile reads it.
  std::ofstream("Scripts/level.lua") << "function main() _G.fromFile = 7 WaitFrame(1) end";
  ClearBase("fromFile");

  Script* script = manager.CreateScript(eSMT_Common);
  EXPECT_EQ(script->RunFile("Scripts/level.lua"), 1);
  EXPECT_STREQ(script->mFileName, "Scripts/level.lua");
  EXPECT_EQ(BaseNumber("fromFile"), 7);
  EXPECT_FALSE(script->mFinished);

  Script* other = manager.CreateScript(eSMT_Common);
  EXPECT_EQ(other->RunFile(""), 0);
  EXPECT_EQ(other->RunFile(nullptr), 0);
  EXPECT_EQ(other->RunFile(std::string(255, 'a').c_str()), 0);
  EXPECT_EQ(other->mFileName[0], '\0');
  EXPECT_EQ(other->RunFile("Scripts/missing.lua"), 1);
  EXPECT_TRUE(other->mFinished);

  std::filesystem::current_path(old);
  std::filesystem::remove_all(root);
}

// Title scripts that try to leave the engine's state or to hold the frame.
struct HostileScript {
  // An entry sets either text or file and leaves the other null; traced is a message expected
  // exactly once.
  const char* name;
  const char* text;  // run with RunString, or
  const char* file;  // with RunFile, from the title folder
  const char* traced;
};
const HostileScript kHostileScripts[] = {
    {"dofile", "function main() WaitFrame(0) dofile('/etc/hostname') end", nullptr, "attempt to call global 'dofile'"},
    {"loadfile", "function main() WaitFrame(0) local f = loadfile('/etc/hostname') end", nullptr,
     "attempt to call global 'loadfile'"},
    {"dumped chunk", "function main() WaitFrame(0) assert(loadstring(string.dump(function() end))) end", nullptr,
     "precompiled chunk refused"},
    {"metamethod on its globals", "function main() WaitFrame(0) setmetatable(getfenv(0), {__index = error}) end",
     nullptr, "cannot change a protected metatable"},
    {"binary file", nullptr, "Scripts/compiled.lua", "Scripts/compiled.lua: precompiled chunk refused"},
    {"above the title", nullptr, "../../x.lua", "../../x.lua: path outside the title folder"},
    {"absolute path", nullptr, "/etc/hostname", "/etc/hostname: path outside the title folder"},
    {"endless loop", nullptr, "Scripts/spin.lua", "Scripts/spin.lua:1: script ran more than 300000 instructions"},
    {"doubling string", nullptr, "Scripts/grow.lua", "in Scripts/grow.lua: not enough memory"},
};

TEST_F(ScriptHost, HostileScriptsAreTracedAndTheFrameGoesOn) {
  ScopedTempFolder title(true);
  // If this chunk ever ran, escaped would be 1; the check at the end expects 0.
  title.write("Scripts/compiled.lua", PrecompiledChunk(manager.getBaseState(), "function main() _G.escaped = 1 end"));
  title.write("Scripts/spin.lua", "function main() WaitFrame(0) while true do end end");
  title.write("Scripts/grow.lua", "function main() WaitFrame(0) local s = 'x' while true do s = s .. s end end");
  lua_State* L = manager.getBaseState();
  // The limits belong to the shared base state, so the old ones are kept and put back at the end.
  const LuaSandbox::Limits saved = LuaSandbox::GetLimits(L);
  LuaSandbox::Limits small;
  // This number is part of the trace expected for spin.lua, so the two must change together.
  small.instructions = 300000;
  // This is 8 MiB, a size that a string doubling from one byte reaches in 23 steps.
  small.bytes = std::size_t(8) << 20;
  LuaSandbox::SetLimits(L, small);

  ClearBase("beats");
  ClearBase("escaped");
  // Beats once per update in the same module, which shows whether a failing neighbour holds up the
  // frame.
  Start("function main() while true do _G.beats = (_G.beats or 0) + 1 WaitFrame(0) end end");
  for (const HostileScript& hostile : kHostileScripts) {
    ErrorTraces traces;
    Script* script = manager.CreateScript(eSMT_Common);
    // The id is kept because the update deletes the script, after which the pointer must not be
    // used.
    const int id = script->mID;
    if (hostile.text)
      script->RunString(hostile.text);
    else
      script->RunFile(hostile.file);
    const lua_Number beats = BaseNumber("beats");
    manager.Update(eSMT_Common, 16);
    EXPECT_EQ(traces.count(hostile.traced), 1) << hostile.name;
    EXPECT_EQ(manager.FindScript(id, eSMT_All), nullptr) << hostile.name << ": ended within the frame";
    EXPECT_EQ(BaseNumber("beats"), beats + 1) << hostile.name << ": the other script ran in the same frame";
    manager.Update(eSMT_Common, 16);
    EXPECT_EQ(BaseNumber("beats"), beats + 2) << hostile.name << ": and in the next";
  }
  EXPECT_EQ(BaseNumber("escaped"), 0);
  EXPECT_LT(LuaSandbox::LiveBytes(L), small.bytes / 2) << "the refused string is collected";
  LuaSandbox::SetLimits(L, saved);
}

// Here the chunks run straight on the base state, without a Script. luaL_dostring returns nonzero
// for runtime and compile errors alike and leaves the message on the stack, so the test pops it.
TEST(ScriptManager, ScriptErrorsAreReportedNotFatal) {
  lua_State* L = ScriptManager::instance().getBaseState();
  EXPECT_NE(luaL_dostring(L, "error('broken level script')"), 0);
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("broken level script"), std::string::npos);
  lua_pop(L, 1);
  EXPECT_NE(luaL_dostring(L, "this is not lua"), 0);
  lua_pop(L, 1);
}

}  // namespace
