/*
 * Exercises the bridge that runs Lua scripts as coroutines, advanced by one ISScript_Run call per
 * frame. Running a string or file executes the chunk and then its main at once, up to the first
 * wait; later frames count the wait down and resume the script. All scripts share one Lua state
 * and its globals, so tests read results from globals, and a main defined by one chunk stays
 * callable by the next. Closed scripts and files queued by RunFile are dealt with by the next
 * frame, so many tests check both before and after it.
 */
#include "IStage/Data/ISScripManager.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <climits>
#include <string>

#include "../../Base/ScopedTempFolder.h"
#include "../../platform/LuaChunks.h"
#include "LuaSandbox.h"
#include "XuiTestClasses.h"
#include "lua_tinker.h"

namespace {

using namespace IStage;

// The cast gives the code the signed type the bridge returns, so comparisons are between equal
// types.
const std::int32_t kFail = static_cast<std::int32_t>(0x80004005u);

// The bridge over a small class hierarchy with "XuiScene", in a title
// folder of its own.
class ScriptBridge : public xuitest::XuiFixture {
 protected:
  void SetUp() override {
    xuitest::XuiFixture::SetUp();
    ASSERT_EQ(ISScript_Init(), 0);
    // The main state exists only after ISScript_Init, so it cannot be fetched earlier.
    L = GLuaContext.m_pMainState;
  }
  void TearDown() override {
    // Banks go while the bridge is still up, since ISScript_Uninit takes down what they refer to.
    for (_ISScriptBank* bank : mBanks) ISScript_DestroyBank(bank);
    ISScript_Uninit();
    xuitest::XuiFixture::TearDown();
  }

  // Gives -1 for a global that is unset or not a number, so tests read -1 as "this never ran". The
  // pop keeps the stack level, which the stack test relies on.
  double Number(const char* name) {
    lua_getglobal(L, name);
    const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1;
    lua_pop(L, 1);
    return value;
  }
  // The object behind a handle global, or null for nil.
  _XUIOBJ* Handle(const char* name) {
    lua_getglobal(L, name);
    // A handle reaches Lua as a lua_tinker wrapper whose m_p is the object, so the userdata
    // pointer itself is not the object.
    void* object =
        lua_type(L, -1) == LUA_TUSERDATA ? static_cast<lua_tinker::user*>(lua_touserdata(L, -1))->m_p : nullptr;
    lua_pop(L, 1);
    return static_cast<_XUIOBJ*>(object);
  }
  _ISScriptBank* Bank(_XUIOBJ* scene) {
    _ISScriptBank* bank = nullptr;
    EXPECT_EQ(ISScript_CreateBank(scene, &bank), 0);
    // Kept so that TearDown destroys it; tests must not destroy a bank themselves.
    mBanks.push_back(bank);
    return bank;
  }
  // The bridge traces its errors to standard output, so the capture surrounds just the one call
  // and hands back its text along with the result.
  std::int32_t RunTraced(const char* code, std::string& out, _ISScript* script = nullptr) {
    testing::internal::CaptureStdout();
    const std::int32_t result = ISScript_RunString(code, nullptr, script, nullptr);
    out = testing::internal::GetCapturedStdout();
    return result;
  }

  lua_State* L = nullptr;
  std::vector<_ISScriptBank*> mBanks;
};

// The start runs main as far as the wait, so step is already 1. WaitFrame(2) then lets two whole
// frames pass, and the third resumes the script.
TEST_F(ScriptBridge, WaitFrameResumesOnTheFrameAfterTheWait) {
  _ISScript* script = ISScript_CreateThread();
  ASSERT_NE(script, nullptr);
  ASSERT_EQ(ISScript_RunString("function main() step = 1; WaitFrame(2); step = 2 end", nullptr, script, nullptr), 0);
  EXPECT_EQ(ISScript_IsRunning(script), 1);
  for (int frame = 1; frame <= 2; ++frame) {
    ISScript_Run(16);
    EXPECT_EQ(Number("step"), 1) << "frame " << frame;
    EXPECT_EQ(ISScript_HandleIsValid(script), 1) << "frame " << frame;
  }
  ISScript_Run(16);
  EXPECT_EQ(Number("step"), 2);
  EXPECT_EQ(ISScript_HandleIsValid(script), 0) << "main returned: the script is dead";
  EXPECT_EQ(script->m_nState, eScriptDead);
}

TEST_F(ScriptBridge, WaitTimeCountsMillisecondsAndWaitsAreClamped) {
  ASSERT_EQ(ISScript_RunString("function main() WaitTime(40); step = 'time'; WaitFrame(0/0); step = 'nan';"
                               " WaitFrame(-5); step = 'negative'; WaitTime(1e300); step = 'never' end",
                               nullptr, nullptr, nullptr),
            0);
  // 40 ms at 16 ms frames: 24, 8, -8, then resumed on the fourth frame.
  const char* expected[] = {"", "", "", "time", "nan", "negative", "negative"};
  // One entry for each frame. The NaN and the -5 wait are both clamped so that the script resumes
  // on the very next frame, which is why "nan" and "negative" follow "time" one by one. The last
  // wait leaves "negative" standing.
  for (const char* step : expected) {
    ISScript_Run(16);
    lua_getglobal(L, "step");
    EXPECT_EQ(std::string(lua_isstring(L, -1) ? lua_tostring(L, -1) : ""), step);
    lua_pop(L, 1);
  }
  // The huge wait begins on the sixth frame with -8 left over, giving INT_MAX - 8; the seventh
  // frame takes off its 16 ms.
  ASSERT_EQ(GLuaContext.m_Scripts.size(), 1u);
  // The 8 ms overshoot counts against the next wait; the huge one saturates.
  EXPECT_EQ(GLuaContext.m_Scripts.begin()->second->m_nTimeToWait, INT_MAX - 8 - 16);
}

// The script loops forever, so only the close can end it. Its handle turns invalid immediately,
// while its entry in m_Scripts stays until the next frame removes it.
TEST_F(ScriptBridge, CloseHandleInvalidatesAtOnceAndFreesOnTheNextFrame) {
  _ISScript* script = ISScript_CreateThread();
  ASSERT_EQ(ISScript_RunString("function main() while true do WaitFrame(1) end end", nullptr, script, nullptr), 0);
  EXPECT_EQ(ISScript_HandleIsValid(script), 1);
  const std::size_t registered = GLuaContext.m_Scripts.size();
  EXPECT_EQ(ISScript_CloseHandle(script), 0);
  EXPECT_EQ(ISScript_HandleIsValid(script), 0);
  EXPECT_EQ(GLuaContext.m_Scripts.size(), registered) << "freed by the frame, not by the close";
  ISScript_Run(16);
  EXPECT_EQ(GLuaContext.m_Scripts.size(), registered - 1);
  // Closing a null handle counts as success, unlike suspending one, which fails.
  EXPECT_EQ(ISScript_CloseHandle(nullptr), 0);
}

// The first frame only counts the wait down. The second resumes main, which queues the file, and
// the queue is worked off before that ISScript_Run returns. The file gets no owner, although the
// script that asked for it had one.
TEST_F(ScriptBridge, RunFileStartsAtTheEndOfTheSameFrameWithoutOwner) {
  ScopedTempFolder title(true);
  title.write("Scripts/next.lua", "function main() ran = (ran or 0) + 1; ownerless = (g_hOwner == nil) end\n");
  _XUIOBJ* owner = Make("XuiButton");
  ASSERT_EQ(
      ISScript_RunString("function main() WaitFrame(1); RunFile('Scripts/next.lua') end", owner, nullptr, nullptr), 0);
  EXPECT_EQ(Handle("g_hOwner"), owner);
  ISScript_Run(16);
  // Still -1, the answer for an unset global: the file has not run yet.
  EXPECT_EQ(Number("ran"), -1);
  ISScript_Run(16);
  EXPECT_EQ(Number("ran"), 1);
  lua_getglobal(L, "ownerless");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  EXPECT_TRUE(GLuaContext.m_PostRunFiles.empty());
}

TEST_F(ScriptBridge, ScenesOfBanksBecomeGHScene) {
  _XUIOBJ* scene = Make("XuiScene");
  _XUIOBJ* button = Make("XuiButton");
  _ISScriptBank* sceneBank = Bank(scene);
  EXPECT_EQ(sceneBank->m_hScene, scene);
  ASSERT_EQ(ISScript_RunString("function main() WaitFrame(1) end", nullptr, nullptr, sceneBank), 0);
  EXPECT_EQ(Handle("g_hScene"), scene);
  // The script is still waiting, so the bank lists it.
  EXPECT_EQ(sceneBank->m_Scripts.size(), 1u);

  testing::internal::CaptureStdout();
  _ISScriptBank* buttonBank = Bank(button);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("[ISScript_CreateBank] invalid scene handle!"),
            std::string::npos);
  // Creating a bank on an object that is no scene still succeeds; it is traced and the bank simply
  // has no scene.
  EXPECT_EQ(buttonBank->m_hScene, nullptr);
  ASSERT_EQ(ISScript_RunString("function main() end", button, nullptr, buttonBank), 0);
  EXPECT_EQ(Handle("g_hScene"), scene) << "a bank without a scene leaves g_hScene as it was";
  EXPECT_EQ(Handle("g_hOwner"), button);
  EXPECT_TRUE(buttonBank->m_Scripts.empty()) << "a script that ended is not kept";

  _ISScriptBank* none = nullptr;
  // A null object, by contrast, fails with a code of its own and yields no bank.
  EXPECT_EQ(ISScript_CreateBank(nullptr, &none), static_cast<std::int32_t>(0x8030000au));
  EXPECT_EQ(none, nullptr);
}

// A bank keeps pointers to its scripts, so a script the frame frees must also leave the bank's
// list. Otherwise ISScript_CloseAll would walk over a freed script.
TEST_F(ScriptBridge, BanksForgetScriptsTheFrameFreed) {
  _ISScriptBank* bank = Bank(Make("XuiScene"));
  ASSERT_EQ(ISScript_RunString("function main() WaitFrame(1) end", nullptr, nullptr, bank), 0);
  ASSERT_EQ(bank->m_Scripts.size(), 1u);
  ISScript_Run(16);
  ISScript_Run(16);  // resumed, ended, freed
  EXPECT_TRUE(bank->m_Scripts.empty());
  EXPECT_EQ(ISScript_CloseAll(bank), 0);
}

TEST_F(ScriptBridge, GetRunTimeAnswersWhileSuspended) {
  _ISScript* script = ISScript_CreateThread();
  ASSERT_EQ(ISScript_RunString("function main() while true do WaitFrame(1) end end", nullptr, script, nullptr), 0);
  for (int i = 0; i < 3; ++i) ISScript_Run(16);
  ASSERT_EQ(ISScript_Suspend(script), 0);
  EXPECT_EQ(ISScript_Suspend(script), kFail) << "already suspended";
  EXPECT_EQ(ISScript_IsRunning(script), 0);
  ISScript_Run(16);
  // Three frames of 16 ms make 48; the fourth came while the script was suspended and adds
  // nothing.
  EXPECT_EQ(script->m_nRunTime, 48) << "a suspended script is left alone by the frame";
  // The chunk's body runs before the script is marked running again.
  ASSERT_EQ(ISScript_RunString("seen = GetRunTime()", nullptr, script, nullptr), 0);
  // The chunk defines no main, so the looping one from before is started again. That keeps the
  // script alive for the suspend that follows.
  EXPECT_EQ(Number("seen"), 48);

  ASSERT_EQ(ISScript_Suspend(script), 0);
  EXPECT_EQ(ISScript_Resume(script), 0);
  EXPECT_EQ(ISScript_IsRunning(script), 1);
  EXPECT_EQ(ISScript_Resume(script), kFail) << "not suspended";
  EXPECT_EQ(ISScript_Suspend(nullptr), kFail);
}

// Each round makes one script that is closed while waiting and one that ends at once, covering
// both ways a script goes away. Neither may leave a value on the main stack or a reference that
// keeps its thread alive.
TEST_F(ScriptBridge, ManyScriptsLeaveTheStackAndTheRegistryAsTheyWere) {
  const int top = lua_gettop(L);
  for (int i = 0; i < 200; ++i) {
    _ISScript* script = ISScript_CreateThread();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(ISScript_RunString("function main() WaitFrame(5) end", nullptr, script, nullptr), 0);
    ASSERT_EQ(ISScript_CloseHandle(script), 0);
    ASSERT_EQ(ISScript_RunString("function main() end", nullptr, nullptr, nullptr), 0);
  }
  EXPECT_EQ(lua_gettop(L), top);
  ISScript_Run(16);
  EXPECT_TRUE(GLuaContext.m_Scripts.empty());
  // The threads are no longer anchored: a full collection takes them.
  lua_gc(L, LUA_GCCOLLECT, 0);
  // LUA_GCCOUNT is in kilobytes. This first reading is taken after a full round, so tables that
  // have already grown do not count as a leak.
  const int afterFirst = lua_gc(L, LUA_GCCOUNT, 0);
  for (int i = 0; i < 200; ++i) {
    _ISScript* script = ISScript_CreateThread();
    ISScript_RunString("function main() WaitFrame(5) end", nullptr, script, nullptr);
    ISScript_CloseHandle(script);
  }
  ISScript_Run(16);
  lua_gc(L, LUA_GCCOLLECT, 0);
  // Eight kilobytes over 200 scripts is about 40 bytes each, far less than a Lua thread takes, so
  // threads left anchored would break the limit.
  EXPECT_LE(lua_gc(L, LUA_GCCOUNT, 0), afterFirst + 8);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptBridge, ErrorsEndOnlyTheirOwnScript) {
  std::string out;
  EXPECT_EQ(RunTraced("function main() error('boom') end", out), kFail);
  EXPECT_NE(out.find("boom"), std::string::npos) << out;
  EXPECT_EQ(RunTraced("this is not lua", out), kFail);
  EXPECT_EQ(RunTraced("x = 1", out), kFail) << "scripts share their globals: the failing main is still defined";
  ASSERT_EQ(ISScript_RunString("function main() WaitFrame(1); error('late') end", nullptr, nullptr, nullptr), 0);
  _ISScript* other = ISScript_CreateThread();
  // This replaces the global main, but the script before it is already inside its own function and
  // still reaches its error.
  ASSERT_EQ(ISScript_RunString("function main() while true do WaitFrame(1) end end", nullptr, other, nullptr), 0);
  testing::internal::CaptureStdout();
  ISScript_Run(16);
  // The wait of one frame ends on this second call, and that is when the error is raised.
  ISScript_Run(16);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("late"), std::string::npos);
  EXPECT_EQ(ISScript_IsRunning(other), 1);
  // A wait inside pcall cannot yield: the script ends, the error reaches it.
  ASSERT_EQ(ISScript_RunString("function main() ok = pcall(WaitFrame, 1) end", nullptr, other, nullptr), 0);
  lua_getglobal(L, "ok");
  // Both checks are needed: a nil, meaning the assignment was never reached, would also convert to
  // false.
  EXPECT_TRUE(lua_isboolean(L, -1) && !lua_toboolean(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(ISScript_HandleIsValid(other), 0);
}

TEST_F(ScriptBridge, ScriptsReachOnlyTextInsideTheTitleFolder) {
  ScopedTempFolder title(true);
  title.write("ok.lua", "function main() fromFile = 1 end");
  // The compiled chunk sets 2 where the text file sets 1, so fromFile tells which of them ran.
  const std::string bytecode = PrecompiledChunk(L, "function main() fromFile = 2 end");
  ASSERT_FALSE(bytecode.empty());
  title.write("compiled.lua", bytecode);

  EXPECT_EQ(ISScript_RunFile("ok.lua", nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(Number("fromFile"), 1);
  // Four kinds of refusal: a path above the title, an absolute path to the very file that just
  // loaded by its relative name, a compiled chunk and a file that does not exist.
  for (const std::string& path :
       {std::string("../x.lua"), title / "ok.lua", std::string("compiled.lua"), std::string("missing.lua")}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ISScript_RunFile(path.c_str(), nullptr, nullptr, nullptr), kFail) << path;
    EXPECT_NE(testing::internal::GetCapturedStdout().find("load failed"), std::string::npos) << path;
  }
  EXPECT_EQ(Number("fromFile"), 1);

  // From a script: queued, refused at the frame's end, traced.
  ASSERT_EQ(ISScript_RunString("function main() RunFile('../x.lua') end", nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(ISScript_RunString("function main() RunFile('compiled.lua') end", nullptr, nullptr, nullptr), 0);
  // RunFile from a script only queues the name; nothing is checked yet, so both starts succeed and
  // the refusals appear in the frame.
  EXPECT_EQ(GLuaContext.m_PostRunFiles.size(), 2u);
  testing::internal::CaptureStdout();
  ISScript_Run(16);
  const std::string traced = testing::internal::GetCapturedStdout();
  EXPECT_NE(traced.find("ISScript_RunFile failed: ../x.lua"), std::string::npos) << traced;
  EXPECT_NE(traced.find("ISScript_RunFile failed: compiled.lua"), std::string::npos) << traced;
  EXPECT_EQ(Number("fromFile"), 1);

  std::string out;
  EXPECT_EQ(RunTraced("assert(dofile == nil and loadfile == nil); function main() end", out), 0) << out;
  // The length is passed explicitly because a compiled chunk contains zero bytes, which would end
  // a plain C string early.
  lua_pushlstring(L, bytecode.data(), bytecode.size());
  lua_setglobal(L, "bytecode");
  // Tries both ways into the loader: loadstring with the whole chunk, and load with a function
  // that returns the chunk once and then nil to mark its end. Ordinary source text must still
  // load, which the 'return 5' call checks.
  EXPECT_EQ(RunTraced("local f, message = loadstring(bytecode); refused = (f == nil) and message;"
                      " local g = load(function() local b = bytecode; bytecode = nil; return b end);"
                      " assert(g == nil); assert(loadstring('return 5')() == 5); function main() end",
                      out),
            0)
      << out;
  lua_getglobal(L, "refused");
  EXPECT_NE(std::string(lua_isstring(L, -1) ? lua_tostring(L, -1) : "").find("precompiled chunk refused"),
            std::string::npos);
  lua_pop(L, 1);
}

// Book scripts that try to leave the bridge's state or to hold the frame.
struct HostileScript {
  const char* name;
  const char* text;  // started with ISScript_RunString, or
  const char* file;  // with ISScript_RunFile
  // A piece of text the captured output must contain, not the whole trace.
  const char* traced;
};
// The scripts that begin with WaitFrame(0) get through their start and fail inside the frame, next
// to the steady script. The compiled file already fails on loading, and the RunFile entry is
// refused when the frame works off its queue.
const HostileScript kHostileScripts[] = {
    {"dofile", "function main() WaitFrame(0) dofile('/etc/hostname') end", nullptr, "attempt to call global 'dofile'"},
    {"loadfile", "function main() WaitFrame(0) local f = loadfile('/etc/hostname') end", nullptr,
     "attempt to call global 'loadfile'"},
    {"dumped chunk", "function main() WaitFrame(0) assert(loadstring(string.dump(function() end))) end", nullptr,
     "binary string: precompiled chunk refused"},
    {"metamethod on the globals", "function main() WaitFrame(0) setmetatable(_G, {__newindex = error}) end", nullptr,
     "cannot change a protected metatable"},
    {"binary file", nullptr, "compiled.lua", "load failed in compiled.lua: compiled.lua: precompiled chunk refused"},
    {"RunFile above the title", "function main() RunFile('../../x.lua') end", nullptr,
     "ISScript_RunFile failed: ../../x.lua"},
    {"endless loop", nullptr, "spin.lua", "spin.lua:1: script ran more than 300000 instructions"},
    {"doubling string", nullptr, "grow.lua", "in grow.lua: not enough memory"},
};

TEST_F(ScriptBridge, HostileScriptsAreTracedAndTheFrameGoesOn) {
  ScopedTempFolder title(true);
  title.write("compiled.lua", PrecompiledChunk(L, "function main() escaped = 1 end"));
  title.write("spin.lua", "function main() WaitFrame(0) while true do end end");
  title.write("grow.lua", "function main() WaitFrame(0) local s = 'x' while true do s = s .. s end end");
  LuaSandbox::Limits small;
  // The spin.lua entry in the table quotes this number, so the two must change together.
  small.instructions = 300000;
  // This is 8 MiB. The string in grow.lua starts at one byte and doubles, so after 23 doublings it
  // alone would be 8388608 bytes, and the script runs out of memory by then at the latest.
  small.bytes = std::size_t(8) << 20;
  LuaSandbox::SetLimits(L, small);

  // Beats once on starting and then once per frame, so a missing beat shows that another script
  // held up or broke the frame.
  _ISScript* steady = ISScript_CreateThread();
  ASSERT_EQ(ISScript_RunString("function main() while true do beats = (beats or 0) + 1 WaitFrame(0) end end", nullptr,
                               steady, nullptr),
            0);
  for (const HostileScript& hostile : kHostileScripts) {
    _ISScript* script = ISScript_CreateThread();
    // Read before the script starts, so the two checks below count exactly the two frames of this
    // round.
    const double beats = Number("beats");
    testing::internal::CaptureStdout();
    if (hostile.text)
      ISScript_RunString(hostile.text, nullptr, script, nullptr);
    else
      ISScript_RunFile(hostile.file, nullptr, script, nullptr);
    // The capture covers both the start and this frame, because some entries fail in the one and
    // some in the other.
    ISScript_Run(16);
    const std::string traced = testing::internal::GetCapturedStdout();
    EXPECT_NE(traced.find(hostile.traced), std::string::npos) << hostile.name << ": " << traced;
    EXPECT_EQ(ISScript_HandleIsValid(script), 0) << hostile.name << ": dead within the frame";
    EXPECT_EQ(Number("beats"), beats + 1) << hostile.name << ": the other script ran in the same frame";
    ISScript_Run(16);
    EXPECT_EQ(Number("beats"), beats + 2) << hostile.name << ": and in the next";
    ISScript_CloseHandle(script);
  }
  // The compiled chunk would have set this to 1; -1 means it stayed unset.
  EXPECT_EQ(Number("escaped"), -1);
  EXPECT_EQ(ISScript_IsRunning(steady), 1);
  // Half the limit is 4 MiB. The state has to fall back below it after the failure, or later
  // scripts would have too little memory left.
  EXPECT_LT(LuaSandbox::LiveBytes(L), small.bytes / 2) << "the refused string is collected";
}

}  // namespace
