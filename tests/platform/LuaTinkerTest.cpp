/*
 * Exercises the Lua binding layer against a real Lua state: bound methods and inheritance, refused
 * receivers, object ownership, conversions, tables and script loading. The fixture registers three
 * classes in a new state before each test, and Run turns a script's failure into text the tests
 * can compare. Objects are handed over as pointers, so each must outlive the scripts that use it.
 * Values pushed by hand are popped again, and several tests end by checking that the stack is
 * empty.
 */
#include "lua_tinker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

#include "LuaChunks.h"
#include "TempFolder.h"

namespace {

struct Counter {
  int mValue = 0;
  std::string mName;
  int add(int step) { return mValue += step; }
  int value() const { return mValue; }
  void rename(const std::string& name) { mName = name; }
};

// The virtual destructor and mPad take up room ahead of Counter in a Dial, so a Dial address used
// as a Counter without adjustment would hit these bytes instead of mValue.
struct Padding {
  int mPad = 7;
  virtual ~Padding() {}
};

// Counter is not the first base: a method of Counter called on a Dial must
// see the Counter part, not the start of the object.
struct Dial : Padding, Counter {
  int turn(int times) { return mTurns += times; }
  int mTurns = 0;
};

// Counter's first member is an int too, so add(2) wrongly run on this object would land on mWord
// and turn 99 into 101.
struct Unrelated {
  int mWord = 99;
};

class LuaTinker : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    lua_tinker::class_add<Counter>(L, "Counter");
    lua_tinker::class_def<Counter>(L, "add", &Counter::add);
    lua_tinker::class_def<Counter>(L, "value", &Counter::value);
    lua_tinker::class_def<Counter>(L, "rename", &Counter::rename);
    lua_tinker::class_add<Dial>(L, "Dial");
    lua_tinker::class_inh<Dial, Counter>(L);
    lua_tinker::class_def<Dial>(L, "turn", &Dial::turn);
    lua_tinker::class_add<Unrelated>(L, "Unrelated");
  }
  void TearDown() override { lua_close(L); }

  // The error text of a chunk run in protected mode, "" when it ran.
  std::string Run(const char* code) {
    // The height is restored at the end to drop the error message. The text is copied into a
    // std::string first, because Lua's pointer is only good while the value is on the stack.
    const int top = lua_gettop(L);
    std::string error;
    // A chunk that does not compile is never called; either failure leaves one message on top of
    // the stack.
    if (luaL_loadstring(L, code) != 0 || lua_pcall(L, 0, 0, 0) != 0) error = lua_tostring(L, -1);
    lua_settop(L, top);
    return error;
  }

  lua_State* L = nullptr;
};

TEST_F(LuaTinker, MethodsAreCalledWithColonThroughTheClassAndItsBases) {
  Dial dial;
  lua_tinker::set<Dial*>(L, "dial", &dial);
  EXPECT_EQ(Run("r1 = dial:add(2); r2 = dial:add(3); dial:turn(4); dial:rename('knob')"), "");
  EXPECT_EQ(lua_tinker::get<int>(L, "r1"), 2);
  EXPECT_EQ(lua_tinker::get<int>(L, "r2"), 5);
  EXPECT_EQ(dial.mValue, 5);
  EXPECT_EQ(dial.mTurns, 4);
  EXPECT_EQ(dial.mName, "knob");
  EXPECT_EQ(dial.mPad, 7) << "the base method wrote into the wrong part of the object";

  Counter plain;
  lua_tinker::set<Counter*>(L, "plain", &plain);
  EXPECT_EQ(Run("plain:add(1)"), "");
  // The comma expression pushes the global first and then yields -1 as the index to read. The
  // expected address needs the cast, since the Counter part does not begin where the Dial does.
  EXPECT_EQ(lua_tinker::read<Counter*>(L, (lua_getglobal(L, "dial"), -1)), static_cast<Counter*>(&dial));
  lua_pop(L, 1);
  EXPECT_NE(Run("plain:turn(1)"), "") << "a base object has no method of the derived class";
}

TEST_F(LuaTinker, CallsWithoutColonOrOnAnotherClassRaise) {
  Counter counter;
  Unrelated other;
  lua_tinker::set<Counter*>(L, "counter", &counter);
  lua_tinker::set<Unrelated*>(L, "other", &other);
  // With a dot, no object is passed and 2 itself becomes the first argument.
  EXPECT_NE(Run("counter.add(2)").find("no class at first argument. (forgot ':' expression ?)"), std::string::npos);
  EXPECT_NE(Run("counter.add(other, 2)").find("can't convert argument 1 to class Counter"), std::string::npos);
  // newproxy(true) makes a userdata with a metatable of its own, so checking only that the
  // receiver is a userdata would let it through.
  EXPECT_NE(Run("counter.add(newproxy(true), 2)").find("can't convert"), std::string::npos);
  EXPECT_EQ(other.mWord, 99);
  EXPECT_EQ(counter.mValue, 0);
}

TEST_F(LuaTinker, ObjectsAreNonOwningPointersAndNullIsNil) {
  lua_tinker::set<Counter*>(L, "none", nullptr);
  EXPECT_EQ(Run("assert(none == nil)"), "");

  Counter* counter = new Counter;
  lua_tinker::set<Counter*>(L, "counter", counter);
  // The metatable stays the kit's: scripts see its name only.
  EXPECT_EQ(Run("assert(getmetatable(counter) == 'Counter'); assert(counter.__parent == nil)"), "");
  // Once the global is gone, a full collection frees the userdata. If that also freed the object,
  // the add and delete below would touch dead memory.
  EXPECT_EQ(Run("counter = nil; collectgarbage('collect')"), "");
  counter->add(1);  // the object outlives its userdata
  delete counter;

  // A class without a name (never added) crosses without methods.
  struct Nameless {};
  Nameless nameless;
  lua_tinker::push<Nameless*>(L, &nameless);
  EXPECT_EQ(lua_type(L, -1), LUA_TUSERDATA);
  // A return of 0 means that nothing was pushed, so the single pop below is enough.
  EXPECT_EQ(lua_getmetatable(L, -1), 0);
  lua_pop(L, 1);
}

TEST_F(LuaTinker, ValuesConvertSafely) {
  struct Case {
    lua_Number number;
    int asInt;
    unsigned asUnsigned;
  };
  // A plain C++ cast of NaN or 1e30 to int is undefined, so the table fixes the rule: fractions
  // drop towards zero, NaN becomes 0 and the rest stops at the nearest limit. Thus -3.5 reads as
  // -3, or as 0 when unsigned.
  const Case cases[] = {
      {2.9, 2, 2},
      {-3.5, -3, 0},
      {std::nan(""), 0, 0},
      {1e30, std::numeric_limits<int>::max(), std::numeric_limits<unsigned>::max()},
      {-1e30, std::numeric_limits<int>::min(), 0},
  };
  for (const Case& c : cases) {
    lua_pushnumber(L, c.number);
    EXPECT_EQ(lua_tinker::read<int>(L, -1), c.asInt) << c.number;
    EXPECT_EQ(lua_tinker::read<unsigned>(L, -1), c.asUnsigned) << c.number;
    lua_pop(L, 1);
  }
  lua_tinker::set<const char*>(L, "text", "hello");
  lua_tinker::set<bool>(L, "flag", true);
  // The length is given because a plain literal would end at the zero byte; all three bytes must
  // survive the way in and out.
  lua_tinker::set<std::string>(L, "bytes", std::string("a\0b", 3));
  EXPECT_EQ(lua_tinker::get<std::string>(L, "text"), "hello");
  EXPECT_TRUE(lua_tinker::get<bool>(L, "flag"));
  EXPECT_EQ(lua_tinker::get<std::string>(L, "bytes"), std::string("a\0b", 3));
  EXPECT_EQ(lua_tinker::get<const char*>(L, "missing"), nullptr);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTinker, TablesAndGlobalFunctions) {
  {
    lua_tinker::table settings(L, "settings");
    settings.set("speed", 3);
    settings.set("title", "fox");
    lua_tinker::table copy = settings;
    EXPECT_EQ(copy.get<int>("speed"), 3);
  }
  EXPECT_EQ(Run("assert(settings.speed == 3 and settings.title == 'fox')"), "");
  // The plus turns the lambda into an ordinary function pointer, from which a template can deduce
  // the signature.
  lua_tinker::def(
      L, "twice", +[](int x) { return 2 * x; });
  EXPECT_EQ(Run("assert(twice(21) == 42)"), "");
  // The slot is popped before the handle is used, and the stack must be empty at the end while the
  // handle still lives, so a handle may not depend on a stack slot.
  lua_tinker::table fromStack(L, (lua_getglobal(L, "settings"), -1));
  lua_pop(L, 1);
  EXPECT_EQ(fromStack.get<std::string>("title"), "fox");
  lua_pushnumber(L, 1);
  EXPECT_FALSE(lua_tinker::table(L, -1).is_valid());
  lua_pop(L, 1);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTinker, FilesLoadFromTheTitleFolderAsTextOnly) {
  TempFolder folder;
  char previous[4096];
  // The working directory belongs to the whole process, so it is kept here and restored on the
  // last line.
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder.Path().c_str()), 0);

  // The first line is not Lua and has to be skipped. Each run adds one to loaded, which makes it a
  // run counter.
  WriteAll("ok.lua", "#!/usr/bin/env lua\nloaded = (loaded or 0) + 1\n");
  WriteAll("broken.lua", "this is not lua");
  const std::string bytecode = PrecompiledChunk(L, "loaded = 100");
  ASSERT_FALSE(bytecode.empty());
  WriteAll("compiled.lua", bytecode);
  std::string alerts;
  CollectAlerts(L, alerts);

  EXPECT_EQ(lua_tinker::dofile(L, "ok.lua"), 0);
  // There is no folder named sub, so this opens only if the path is simplified before it reaches
  // the system.
  EXPECT_EQ(lua_tinker::dofile(L, "./sub/../ok.lua"), 0);
  EXPECT_EQ(lua_tinker::get<int>(L, "loaded"), 2);
  EXPECT_NE(lua_tinker::dofile(L, "compiled.lua"), 0);
  EXPECT_NE(lua_tinker::dofile(L, "../ok.lua"), 0);
  EXPECT_NE(lua_tinker::dofile(L, (folder.Path() + "/ok.lua").c_str()), 0);
  EXPECT_NE(lua_tinker::dofile(L, "broken.lua"), 0);
  EXPECT_NE(lua_tinker::dostring(L, bytecode.c_str()), 0);
  EXPECT_EQ(lua_tinker::dostring(L, "loaded = loaded + 10"), 0);
  // Two runs of ok.lua plus the 10 from the string make 12; the compiled chunk would have set
  // loaded to 100 first.
  EXPECT_EQ(lua_tinker::get<int>(L, "loaded"), 12) << "no refused chunk ran";
  EXPECT_NE(alerts.find("precompiled chunk refused"), std::string::npos) << alerts;
  EXPECT_NE(alerts.find("../ok.lua: path outside the title folder"), std::string::npos) << alerts;
  EXPECT_EQ(lua_gettop(L), 0);

  ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
