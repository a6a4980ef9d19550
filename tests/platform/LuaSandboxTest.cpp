/*
 * Checks the limits LuaSandbox puts on scripts: which functions they get, how many instructions,
 * bytes and milliseconds they may use, and what they can change for later chunks. The fixture
 * makes one limited state per test, and its Run helper loads a chunk and calls it inside a
 * LuaSandbox::Run, which marks the span the limits apply to. Tests change limits by reading them
 * with GetLimits, editing the copy and passing it to SetLimits before the next run. Most
 * expectations look for a piece of the error text, which tells which limit stopped the script.
 */
#include "LuaSandbox.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <string>

#include "LuaChunks.h"
#include "lua_tinker.h"

namespace {

// Gives each test its own state with 200000 instructions and 4 MiB and no deadline chosen here.
// The figures are small so that overruns come quickly, and the tests below rely on them by number.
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
    // A test may pass a coroutine of L to run the chunk on; otherwise it runs on L itself.
    lua_State* S = thread ? thread : L;
    const int top = lua_gettop(S);
    std::string error;
    int status = luaL_loadstring(S, code);
    if (status == 0) {
      // Lives only around the call, so compiling the chunk above is outside the run, and each use
      // of this helper starts a new one.
      LuaSandbox::Run run(S);
      status = lua_pcall(S, 0, 0, 0);
    }
    // A script can raise any value, such as a table, which has no text to return.
    if (status != 0) error = lua_isstring(S, -1) ? lua_tostring(S, -1) : "(not a string)";
    // Drops the error value, so that repeated runs leave the stack as they found it.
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
  // These are absent from the globals: the first two read files, and none of them may be reachable
  // by name. The names in the next list must still be there, so the restrictions do not take away
  // ordinary scripting.
  for (const char* name : {"dofile", "loadfile", "newproxy"}) EXPECT_FALSE(Global(name)) << name;
  for (const char* name : {"print", "pcall", "coroutine", "string", "loadstring", "load"})
    EXPECT_TRUE(Global(name)) << name;

  // The reader function hands load its text in pieces, 'return ' and then '7', and the nil after
  // them ends the chunk, which therefore returns 7.
  EXPECT_EQ(Run("assert(loadstring('return 2 + 3')() == 5)"
                " local parts, n = {'return ', '7'}, 0"
                " assert(load(function() n = n + 1 return parts[n] end)() == 7)"),
            "");

  const std::string bytecode = PrecompiledChunk(L, "return 1");
  // Pushed with its length because bytecode may contain zero bytes, which would end a plain C
  // string early.
  lua_pushlstring(L, bytecode.data(), bytecode.size());
  lua_setglobal(L, "bytecode");
  EXPECT_NE(Run("assert(loadstring(bytecode))").find("precompiled chunk refused"), std::string::npos);
  // The same bytecode through a reader function, since load takes its input by another path than
  // loadstring.
  EXPECT_NE(Run("local sent = false"
                " assert(load(function() if sent then return nil end sent = true return bytecode end))")
                .find("precompiled chunk refused"),
            std::string::npos);
  EXPECT_NE(Run("assert(loadstring(string.dump(function() end)))").find("precompiled chunk refused"),
            std::string::npos);

  EXPECT_NE(Run("setmetatable(_G, {__index = function() error('trap') end})").find("protected metatable"),
            std::string::npos);
  // getmetatable returns the __metatable field when there is one; false is such a value, and it
  // gives the script no table to edit.
  EXPECT_EQ(Run("assert(getmetatable(_G) == false)"), "");
}

TEST_F(Sandbox, ARunPastItsBudgetFailsWhereItLoopsAndCannotBeCaught) {
  const std::string stopped = Run("local n = 0\nwhile true do n = n + 1 end");
  // The chunk's loop is on its second line, so ":2:" shows that the error names the place where
  // the script was running.
  EXPECT_NE(stopped.find(":2: script ran more than 200000 instructions without waiting"), std::string::npos) << stopped;

  // Catching the error buys no more time: the next instruction fails too,
  // on the same thread or in the one that made a coroutine.
  EXPECT_NE(Run("local f = function() while true do end end while true do pcall(f) end"), "");
  // Each round makes a new coroutine, so a budget counted per coroutine would start afresh every
  // time and the loop would never end.
  EXPECT_NE(Run("while true do coroutine.resume(coroutine.create(function() while true do end end)) end"), "");
  EXPECT_NE(Run("local f f = function() pcall(f) end while true do f() end"), "");

  // Each run has its own budget, and a thread left at one-instruction checks
  // by an overrun runs at full speed again.
  lua_State* thread = lua_newthread(L);
  // The thread stays on L's stack during the run, which keeps the collector from freeing it; it is
  // popped only afterwards.
  EXPECT_NE(Run("while true do end", thread), "");
  lua_pop(L, 1);
  // Each of these runs fits in 200000 instructions, but none would pass if the overruns above
  // still counted against it.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Run("for i = 1, 40000 do end"), "") << i;
  EXPECT_EQ(lua_gethookcount(L), LuaSandbox::kHookInterval);

  // Without a budget no hook is set on threads made afterwards.
  LuaSandbox::Limits limits = LuaSandbox::GetLimits(L);
  limits.instructions = 0;
  LuaSandbox::SetLimits(L, limits);
  // Made after the limits changed, because a new thread takes over the hook setting in force when
  // it is created.
  lua_State* free = lua_newthread(L);
  EXPECT_EQ(lua_gethook(free), nullptr);
  // 300000 rounds are more than the old budget of 200000 allowed, so success shows that the budget
  // is really off.
  EXPECT_EQ(Run("for i = 1, 300000 do end", free), "");
  lua_pop(L, 1);
}

TEST_F(Sandbox, TheCeilingRefusesScriptsNotTheHost) {
  // The string doubles each round, so it nears 4 MiB after about 22 rounds, long before the
  // instruction budget could end the loop.
  const std::string refused = Run("local s = 'x' while true do s = s .. s end");
  EXPECT_NE(refused.find("not enough memory"), std::string::npos) << refused;
  EXPECT_LE(LuaSandbox::LiveBytes(L), std::size_t(4) << 20);
  // Reaches a limit through many small tables instead of one large block.
  EXPECT_NE(Run("local t = {} for i = 1, 1e9 do t[i] = {i} end"), "");

  // Outside a run nothing is refused: an error there would have nothing to
  // catch it.
  const std::string big(std::size_t(5) << 20, 'b');
  lua_pushlstring(L, big.data(), big.size());
  // The 5 MiB string is larger than the whole ceiling and must still arrive complete.
  EXPECT_EQ(lua_objlen(L, -1), big.size());
  lua_pop(L, 1);
  LuaSandbox::CollectStep(L);
  EXPECT_LT(LuaSandbox::LiveBytes(L), std::size_t(1) << 20) << "past half the ceiling: a full collection";
  // 1 MiB fits under the ceiling only if the memory of the refused scripts and of the large string
  // has been given back.
  EXPECT_EQ(Run("local s = string.rep('y', 1024 * 1024)"), "") << "scripts go on after a refusal";
}

// Loops whose work is done in C (few instructions, much time) stop at the
// call's deadline: every library function whose work grows with its input
// is charged for it, and the clock is read once enough work is done, inside
// a long call too. Each loop ends within twice its deadline; a single call
// of several of them ran for seconds once.
TEST_F(Sandbox, LoopsOverCFunctionsStopWithinTheirBudget) {
  LuaSandbox::Limits limits = LuaSandbox::GetLimits(L);
  // So large that 150 ms run out first, which makes the deadline the limit under test. The ceiling
  // rises to 48 MiB because the loops copy a string of 4,000,000 bytes again and again.
  limits.instructions = 1000000000000;
  limits.bytes = std::size_t(48) << 20;
  limits.milliseconds = 150;
  LuaSandbox::SetLimits(L, limits);
  // The automatic collector restarted: loops that make garbage run on
  // without calling collectgarbage themselves.
  const std::string big = "collectgarbage('restart') local s = string.rep('a', 4e6) ";
  // Each loop runs after the prefix above, so s is 4,000,000 letters 'a'. Many patterns cannot
  // match and force a full scan, and a set of 4000 'b's is compared member by member for each
  // character. string.rep('', 1e8) produces nothing, so the length of the result alone would not
  // show its work. In the last loop, next must walk 200000 emptied slots on every call. The loops
  // with pcall also check that catching the error does not keep them going.
  const char* const loops[] = {
      "while true do collectgarbage('step') end",
      "local t = {} for i = 1, 2e5 do t[i] = {} end while true do collectgarbage() end",
      "while true do string.find(s, 'y', 1, true) end",
      "local p = string.rep('a', 3000) .. 'b' while true do string.find(s, p, 1, true) end",
      "local p = '[' .. string.rep('b', 4000) .. ']' while true do pcall(string.find, s, p) end",
      "local p = '[' .. string.rep('b', 4000) .. ']*c' while true do pcall(string.match, s, p) end",
      "local p = '(' .. string.rep('a', 4000) .. ')' .. string.rep('%1', 200) while true do pcall(string.find, s, p) "
      "end",
      "local p = '[' .. string.rep('b', 4000) .. ']-c' while true do pcall(function() for w in s:gmatch(p) do end end) "
      "end",
      "while true do pcall(string.gsub, s, 'a', 'aa') end",
      "while true do string.rep('', 1e8) end",
      "while true do local r = string.rep('x', 1e6) collectgarbage() end",
      "while true do local r = string.rep('x', 4e6) end",
      "while true do local r = s:upper() end",
      "while true do local r = s:lower() end",
      "while true do local r = s:reverse() end",
      "while true do local r = s:sub(1, -2) end",
      "while true do local r = s:byte(1) end",
      "while true do local r = string.format('%s', s) end",
      "local n = string.rep('1', 4e6) while true do tonumber(n) end",
      "local c = '--' .. s while true do loadstring(c) end",
      "local c = '--' .. s while true do local sent load(function() if not sent then sent = true return c end end) "
      "end",
      "local f = loadstring(string.rep('a = 1 ', 2e4)) while true do local r = string.dump(f) end",
      "local t = {} for i = 1, 2e5 do t[i] = true end for i = 1, 2e5 do t[i] = nil end while true do next(t) end",
  };
  for (const char* loop : loops) {
    // steady_clock never jumps when the system time is changed, so the measured span is real.
    const auto started = std::chrono::steady_clock::now();
    const std::string stopped = Run((big + loop).c_str());
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    EXPECT_NE(stopped.find("ran longer than 150 ms without waiting"), std::string::npos) << loop << ": " << stopped;
    // The 300 ms cover building s and any tables too, since those are part of the same run.
    EXPECT_LT(took, 2 * 150) << loop;
    // Frees what this loop left behind, so that the next one does not start close to the ceiling.
    LuaSandbox::CollectStep(L);
  }
  limits.bytes = std::size_t(4) << 20;
  limits.milliseconds = 200;
  LuaSandbox::SetLimits(L, limits);
  LuaSandbox::CollectStep(L);
  // The result would be 20,000,000 bytes against a ceiling of 4,194,304. The message speaks of the
  // size asked for, not of a general lack of memory.
  EXPECT_NE(Run("local s = string.rep('ab', 1e7)").find("bytes are more than a script may hold"), std::string::npos);

  // With the instruction budget back, string.rep's bytes spend it.
  limits.instructions = 200000;
  // Zero turns the deadline off, so only the instruction budget can end the loop below.
  limits.milliseconds = 0;
  LuaSandbox::SetLimits(L, limits);
  // A round takes only a few Lua instructions but makes 100000 bytes, so the loop stops soon only
  // because the bytes are charged. Collecting each round keeps it away from the memory ceiling.
  const std::string spent = Run("while true do local s = string.rep('x', 1e5) collectgarbage() end");
  EXPECT_NE(spent.find("more than 200000 instructions"), std::string::npos) << spent;
  EXPECT_EQ(Run("assert(string.rep('ab', 3) == 'ababab' and string.rep('x', 0) == '')"), "");
}

// The host's report of a refusal needs memory of its own: a table grown to
// the ceiling leaves none, whether or not the script still holds it.
TEST_F(Sandbox, ARefusalAtTheCeilingIsAlwaysReported) {
  std::string alerts;
  // The handler keeps a pointer to alerts, so the string must outlive every chunk run with it.
  CollectAlerts(L, alerts);
  // Here the table is a local, so nothing holds it once the chunk has failed and its memory can be
  // reclaimed for the report.
  EXPECT_NE(lua_tinker::dostring(L, "local t = {} for i = 1, 1e9 do t[i] = {i} end"), 0);
  EXPECT_NE(alerts.find("not enough memory"), std::string::npos) << alerts;

  alerts.clear();
  testing::internal::CaptureStderr();
  // Here the table is a global and still holds its memory after the failure. The report may come
  // through the alert handler or on stderr, so both are joined before the search.
  EXPECT_NE(lua_tinker::dostring(L, "kept = {} for i = 1, 1e9 do kept['k' .. i] = {} end"), 0);
  const std::string said = alerts + testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("not enough memory"), std::string::npos) << said;
  // The first and the last occurrence are at the same place only when the text appears exactly
  // once.
  EXPECT_EQ(said.find("not enough memory"), said.rfind("not enough memory")) << "said once: " << said;
}

TEST_F(Sandbox, ErrorHandlersRunInsideTheBudget) {
  // An overrun reaches the handler inside the count hook, where no hook runs.
  for (const char* code : {"xpcall(function() while true do end end, function() while true do end end)",
                           "xpcall(function() error('x') end, function() while true do end end)",
                           "while true do xpcall(function() while true do end end, function(m) return m end) end"}) {
    // The three scripts cover a handler that loops after an overrun, a handler that loops after an
    // ordinary error, and a loop that keeps catching overruns. All must end with the budget's
    // message.
    EXPECT_NE(Run(code).find("instructions without waiting"), std::string::npos) << code;
  }
  // Level 0 keeps the file and line out of the error, so the handler gets plain 'boom'. This shows
  // that a well-behaved handler still works and its result reaches the script.
  EXPECT_EQ(Run("local ok, m = xpcall(function() error('boom', 0) end, function(m) return 'handled ' .. m end)"
                " assert(not ok and m == 'handled boom', m)"),
            "");
}

TEST_F(Sandbox, PatternMatchingStopsWithinItsOwnBudget) {
  LuaSandbox::Limits limits = LuaSandbox::GetLimits(L);
  // Turns the instruction budget off, so that only the matcher's own limits can stop these calls.
  limits.instructions = 0;
  LuaSandbox::SetLimits(L, limits);
  // Each is an error of the script's, never minutes in C or a C stack overflow.
  const struct {
    const char* code;
    // A piece of the message that must appear somewhere in the error; it tells the three limits
    // apart: steps, pattern length and nesting.
    const char* error;
  } cases[] = {
      {"string.find(string.rep('a', 26), string.rep('a*', 26) .. 'b')", "pattern too complex (more than"},
      {"for w in string.gmatch(string.rep('a', 26), string.rep('a*', 26) .. 'b') do end", "pattern too complex"},
      {"string.gsub(string.rep('a', 26), string.rep('a*', 26) .. 'b', '')", "pattern too complex"},
      {"local s = string.rep('a', 26) s:match(string.rep('a*', 26) .. 'b')", "pattern too complex"},
      {"string.find(string.rep('a', 10), string.rep('a?', 300000))", "pattern too long"},
      {"string.find(string.rep('a', 3000), string.rep('a?', 1000))", "pattern too complex (nested deeper"},
      {"string.find(string.rep('a', 300), string.rep('a-', 1000) .. '$')", "pattern too complex (nested deeper"},
  };
  // Twenty-six 'a*' in a row can share out 26 letters in an enormous number of ways, and all of
  // them fail for want of a 'b'. The pattern of 300000 'a?' is 600000 characters and is refused
  // for its length, while 1000 optional items are short enough but nest too deep.
  for (const auto& c : cases) {
    const std::string error = Run(c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.code << ": " << error;
  }
  // 5000 replacements of a simple pattern must still pass, so the limits do not get in the way of
  // ordinary work on longer texts.
  EXPECT_EQ(Run("assert(('x'):rep(5000):gsub('x', 'y') == ('y'):rep(5000))"), "");

  // Matching counts against the call's instruction budget too: many calls
  // each within their own budget do not add up to minutes.
  limits.instructions = 200000;
  LuaSandbox::SetLimits(L, limits);
  // Without a 'b' in the text, every one of the 400 starting places is tried to the end, about
  // 80000 character steps a call. The Lua side of the loop is tiny, so the steps themselves must
  // be counted.
  const std::string many = Run("local s = string.rep('a', 400) while true do s:find('a-b') end");
  EXPECT_NE(many.find("instructions without waiting"), std::string::npos) << many;
}

// The sandbox's own matcher answers as the string library does.
TEST_F(Sandbox, PatternFunctionsAnswerAsTheStringLibraryDoes) {
  // An unrestricted state with the standard libraries supplies the expected answers, so no results
  // are written out by hand.
  lua_State* plain = luaL_newstate();
  luaL_openlibs(plain);
  // The rows cover start positions, captures, sets, balanced and frontier matches, all kinds of
  // gsub replacement, and malformed patterns. The pcall rows return the error message as a value,
  // so the wording must agree as well.
  const char* const cases[] = {
      "return string.find('hello world', 'o w')",
      "return string.find('hello world', 'o', 6)",
      "return string.find('hello world', 'l', -3)",
      "return string.find('hello', '', 10)",
      "return string.find('a.b', '.', 1, true)",
      "return string.find('key = value', '(%w+)%s*=%s*(%w+)')",
      "return string.find('  x', '^%s*()')",
      "return string.find('THE (quick) fox', '%((%a+)%)')",
      "return string.find('f(a(b)c)d', '%b()')",
      "return string.find('THE quick', '%f[%a]%a+', 4)",
      "return string.find('abc', '[%a-]+$')",
      "return string.find('x-y', '[a-z%-]+')",
      "return string.find('a]b', '[]]')",
      "return string.find('a^b', '[^%a]')",
      "return string.find('aaab', 'a-b')",
      "return string.find('aaab', 'a+?')",
      "return string.find('xyzzy', '(z)%1')",
      "return string.find('\\0a', '%z')",
      "return string.find('abc', 'b', 0)",
      "return string.match('2024-06-01', '(%d+)-(%d+)-(%d+)')",
      "return string.match('  trim  ', '^%s*(.-)%s*$')",
      "return string.match('hello', '()ll()')",
      "return string.match('hello', 'l+', 10)",
      "return string.match('word1 word2', '%a+%d', 2)",
      "return string.match('$12.50', '%$(%d+)%.(%d+)')",
      "return string.match('A1_b', '[%u%d_]+')",
      "return string.gsub('hello world', 'o', '0')",
      "return string.gsub('hello world', '(%w+)', '<%1>')",
      "return string.gsub('hello world', '%w+', '%0 %0', 1)",
      "return string.gsub('abc', '', '-')",
      "return string.gsub('$name is $age', '%$(%w+)', {name = 'Fox', age = 3})",
      "return string.gsub('a b c', '%a', function(c) if c ~= 'b' then return c:upper() end end)",
      "return string.gsub('50%', '%%', '%%%%')",
      "return string.gsub('abc', '^a', 'x')",
      "return string.gsub('one two', '(%w+) (%w+)', '%2 %1')",
      "return string.gsub('x', 'x', '%a')",
      "local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v end"
      " return table.concat(t, ',')",
      "local t = {} for w in string.gmatch('one two  three', '%a*') do t[#t + 1] = '[' .. w .. ']' end"
      " return table.concat(t)",
      "local t = {} for p in string.gmatch('abc', '()') do t[#t + 1] = p end return table.concat(t, ',')",
      "return pcall(string.find, 'a', '%')",
      "return pcall(string.find, 'a', '[a')",
      "return pcall(string.find, 'a', '(a')",
      "return pcall(string.find, 'a', 'a)')",
      "return pcall(string.find, 'a', '%1')",
      "return pcall(string.find, 'a', '%b')",
      "return pcall(string.find, 'a', '%f')",
      "return pcall(string.gsub, 'a', 'a', true)",
      "return pcall(string.gsub, 'a', 'a', {a = {}})",
      "return pcall(string.gsub, 'abc', '(a)', '%2')",
  };
  // table.concat is not in the sandbox; the cases above that use it run in
  // the plain state only as a joiner, so give the sandbox the same joiner.
  ASSERT_EQ(Run("table = {concat = function(t, s) local r = '' for i, v in ipairs(t) do"
                " r = r .. (i > 1 and s or '') .. v end return r end}"),
            "");
  // Runs a chunk and turns all its results, or its error, into one string, so that two states can
  // be compared by text. The results are whatever lies above the old top of the stack, which is
  // restored at the end.
  auto answers = [](lua_State* S, const char* code) {
    const int top = lua_gettop(S);
    std::string out;
    if (luaL_loadstring(S, code) != 0 || lua_pcall(S, 0, LUA_MULTRET, 0) != 0) {
      out = std::string("error: ") + (lua_tostring(S, -1) ? lua_tostring(S, -1) : "?");
    } else {
      for (int i = top + 1; i <= lua_gettop(S); ++i) {
        const char* text = lua_tostring(S, i);
        // Values without a text form print as "true" or "-", so nil and false are told apart only
        // by their type name.
        out += std::string(luaL_typename(S, i)) + ":" + (text ? text : lua_toboolean(S, i) ? "true" : "-") + " ";
      }
    }
    lua_settop(S, top);
    return out;
  };
  for (const char* code : cases) {
    std::string ours;
    {
      // Puts the sandbox's half under its limits as a script would be; the block ends the run
      // before the plain state is asked.
      LuaSandbox::Run run(L);
      ours = answers(L, code);
    }
    EXPECT_EQ(ours, answers(plain, code)) << code;
  }
  lua_close(plain);
}

TEST_F(Sandbox, OneChunkCannotChangeWhatTheNextSees) {
  // An edit is either refused with an error or works within its own chunk; in both cases the next
  // chunk must not notice it.
  struct Edit {
    const char* code;
    bool refused;  // else it holds for the rest of its own chunk
  };
  // The edits go from plain assignment to rawset, which bypasses metamethods, and finally to
  // removing every entry of the string table. The asserts inside some of them prove that the chunk
  // does see its own changes.
  const Edit edits[] = {
      {"setfenv(0, {})", true},
      {"getmetatable('').__index = {}", true},
      {"string.upper = nil string.extra = 1 _G.print = nil coroutine.create = nil", false},
      {"_G.string = {} pcall = error", false},
      {"rawset(_G, 'print', nil) rawset(string, 'extra', 1) rawset(coroutine, 'create', nil)"
       " assert(print == nil and string.extra == 1 and coroutine.create == nil)",
       false},
      {"tostring = nil string.upper = nil assert(tostring == nil and string.upper == nil and rawget(_G, 'type') == "
       "type)"
       " for name in pairs(string) do string[name] = nil end assert(next(string) == nil)",
       false},
  };
  for (const Edit& edit : edits) {
    EXPECT_EQ(Run(edit.code).empty(), !edit.refused) << edit.code;
    // Runs as a new chunk after each edit. It looks up upper both as a method on a string and
    // through the string table, since these are separate paths to the function and an edit could
    // damage just one.
    EXPECT_EQ(Run("assert(type(print) == 'function' and pcall(type, 1) and coroutine.create and string.extra == nil)"
                  " assert(('x'):upper() == 'X' and string.upper('y') == 'Y')"
                  " assert(getmetatable('') == false)"),
              "")
        << "after: " << edit.code;
  }
  // A script's own globals are its to keep from chunk to chunk.
  EXPECT_EQ(Run("counter = 1 function bump() counter = counter + 1 end"), "");
  // A second chunk calls the function made by the first, so both bump and counter must have
  // survived, and counter goes from 1 to 2.
  EXPECT_EQ(Run("bump() assert(counter == 2)"), "");
}

TEST_F(Sandbox, TheCollectorStaysStoppedAcrossFrameSteps) {
  // Steps the collector as a host does once per frame; such a step must not leave automatic
  // collection switched on.
  for (int frame = 0; frame < 3; ++frame) LuaSandbox::CollectStep(L);
  const int before = lua_gc(L, LUA_GCCOUNT, 0);
  // Adding i makes each string different, as Lua keeps equal strings only once. 1500 strings of
  // just over 1000 bytes come to about 1465 KiB, so growth above 1400 means that nearly nothing
  // was freed during the run.
  ASSERT_EQ(Run("for i = 1, 1500 do local s = string.rep('z', 1000) .. i end"), "");
  EXPECT_GT(lua_gc(L, LUA_GCCOUNT, 0) - before, 1400) << "KiB of garbage stay until the host collects";
}

}  // namespace
