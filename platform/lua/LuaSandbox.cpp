#include "LuaSandbox.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

#include "LuaPatterns.h"
#include "lua_tinker.h"

struct LuaSandbox::Box {
  Limits limits;
  std::size_t live = 0;
  unsigned long long executed = 0;
  std::chrono::steady_clock::time_point deadline;
  bool expired = false;         // the running call passed its deadline
  unsigned long unclocked = 0;  // work done since the clock was last read
  int runDepth = 0;
  bool dirty = false;  // a call filled a guarded table (see Guard)
};

namespace {

// The clock is read once this much work (in instructions) is done since it
// was last read: at every count hook, and after C work of as much.
constexpr unsigned long kClockEvery = LuaSandbox::kHookInterval;
// What a charge counts towards the next reading at the least: the clock is
// read at every 16th small one.
constexpr unsigned long kChargeWork = kClockEvery / 16;
// Bytes a C function reads or makes for one instruction's worth of work.
constexpr std::size_t kBytesAnInstruction = 16;

void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);

using Box = LuaSandbox::Box;

Box* BoxOf(lua_State* L) {
  void* ud = nullptr;
  return L && lua_getallocf(L, &ud) == Allocate ? static_cast<Box*>(ud) : nullptr;
}

// Lua 5.1 gives the old size of every block (0 for a new one) and never
// asks to grow a block it cannot do without, so shrinking is never refused.
void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* box = static_cast<Box*>(ud);
  if (newSize == 0) {
    std::free(block);
    box->live -= oldSize;
    return nullptr;
  }
  if (newSize > oldSize && box->runDepth > 0 && box->limits.bytes != 0 &&
      box->live - oldSize + newSize > box->limits.bytes)
    return nullptr;
  void* grown = std::realloc(block, newSize);
  if (grown) box->live = box->live - oldSize + newSize;
  return grown;
}

int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  std::fprintf(stderr, "lua: unprotected error: %s\n", message ? message : "(no message)");
  return 0;
}

void CountHook(lua_State* L, lua_Debug*);

void ArmHook(lua_State* L, const LuaSandbox::Limits& limits) {
  if (limits.instructions)
    lua_sethook(L, CountHook, LUA_MASKCOUNT, LuaSandbox::kHookInterval);
  else
    lua_sethook(L, nullptr, 0, 0);
}

// loadstring and load for scripts: source text only.
int PushLoadResult(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int SafeLoadString(lua_State* L) {
  std::size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  const char* name = luaL_optstring(L, 2, text);
  return PushLoadResult(L, lua_tinker::load_text(L, text, size, name));
}

int SafeLoad(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  const char* name = luaL_optstring(L, 2, "=(load)");
  int status = 0;
  std::size_t size = 0;
  {
    std::string text;
    for (;;) {
      lua_pushvalue(L, 1);
      lua_call(L, 0, 1);
      if (lua_isnil(L, -1)) break;
      if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
      std::size_t length = 0;
      const char* piece = lua_tolstring(L, -1, &length);
      if (length == 0) break;
      text.append(piece, length);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    status = lua_tinker::load_text(L, text.data(), text.size(), name);
    size = text.size();
  }
  // Charged once the text is freed: a charge past the budget does not return.
  LuaSandbox::Charge(L, static_cast<unsigned long>(size / kBytesAnInstruction));
  return PushLoadResult(L, status);
}

void SetGlobal(lua_State* L, const char* name, lua_CFunction function) {
  if (function)
    lua_pushcfunction(L, function);
  else
    lua_pushnil(L);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// True once the running call spent its budget or passed its deadline, after
// `work` more instructions' worth of it.
bool Overrun(Box* box, unsigned long work = kClockEvery) {
  if (box->limits.instructions == 0) return false;
  if (box->expired || box->executed > box->limits.instructions) return true;
  if (box->limits.milliseconds == 0 || box->runDepth == 0) return false;
  box->unclocked += work;
  if (box->unclocked < kClockEvery) return false;
  box->unclocked = 0;
  box->expired = std::chrono::steady_clock::now() > box->deadline;
  return box->expired;
}

// From here on every instruction of this thread fails, so a script that
// catches the error with pcall cannot run on. level: where the script is
// (0 in the hook, 1 in a C function the script called).
int FailOverrun(lua_State* L, const Box* box, int level) {
  lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
  char message[96];
  if (box->expired)
    std::snprintf(message, sizeof message, "script ran longer than %u ms without waiting", box->limits.milliseconds);
  else
    std::snprintf(message, sizeof message, "script ran more than %lu instructions without waiting",
                  box->limits.instructions);
  luaL_where(L, level);
  lua_pushstring(L, message);
  lua_concat(L, 2);
  return lua_error(L);
}

void CountHook(lua_State* L, lua_Debug*) {
  auto* box = BoxOf(L);
  if (!box || box->limits.instructions == 0) return;
  const int interval = lua_gethookcount(L);
  box->executed += static_cast<unsigned long long>(interval);
  if (!Overrun(box)) {
    if (interval != LuaSandbox::kHookInterval) ArmHook(L, box->limits);
    return;
  }
  FailOverrun(L, box, 0);
}

// The script's handler (upvalue 1), unless the budget is spent: then the
// handler may be running inside the count hook, where nothing would stop it.
int GuardedHandler(lua_State* L) {
  Box* box = BoxOf(L);
  if (box && Overrun(box)) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

int SafeXpcall(lua_State* L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_pushcclosure(L, GuardedHandler, 1);
  lua_insert(L, 1);
  const int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  lua_replace(L, 1);
  return lua_gettop(L);
}

// setfenv (upvalue 1) for functions only: level 0 would replace the
// thread's globals for every chunk that runs on it later.
int SafeSetfenv(lua_State* L) {
  if (!lua_isfunction(L, 1) && luaL_optint(L, 1, 1) == 0)
    return luaL_error(L, "setfenv: a script cannot replace its thread's globals");
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// string.rep (upvalue 1) charged for the bytes it makes, one instruction a
// 16, and refused past the ceiling before it starts: its loop runs in C.
int SafeRep(lua_State* L) {
  std::size_t length = 0;
  luaL_checklstring(L, 1, &length);
  const lua_Integer count = luaL_checkinteger(L, 2);
  if (count <= 0 || length == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  const double bytes = static_cast<double>(length) * static_cast<double>(count);
  const Box* box = BoxOf(L);
  if (box && box->runDepth > 0 && box->limits.bytes != 0 && bytes > static_cast<double>(box->limits.bytes))
    return luaL_error(L, "string.rep: %f bytes are more than a script may hold", bytes);
  LuaSandbox::Charge(L, static_cast<unsigned long>(bytes / 16));
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

void WrapGlobal(lua_State* L, const char* name, lua_CFunction wrapper) {
  lua_getfield(L, LUA_GLOBALSINDEX, name);
  lua_pushcclosure(L, wrapper, 1);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// Bytes of the strings from index first on.
std::size_t StringBytes(lua_State* L, int first) {
  std::size_t bytes = 0;
  for (int i = first; i <= lua_gettop(L); ++i)
    if (lua_type(L, i) == LUA_TSTRING) bytes += lua_objlen(L, i);
  return bytes;
}

// A library function (upvalue 1) whose work grows with the strings it reads
// and makes, or for a collection (upvalue 2 true) with the heap, charged for
// it once it returns: a loop over it meets the budget and the deadline.
int Metered(lua_State* L) {
  const int count = lua_gettop(L);
  std::size_t bytes = StringBytes(L, 1);
  if (lua_toboolean(L, lua_upvalueindex(2))) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "collect") == 0 || std::strcmp(option, "step") == 0) bytes += LuaSandbox::LiveBytes(L);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, count, LUA_MULTRET);
  LuaSandbox::Charge(L, static_cast<unsigned long>((bytes + StringBytes(L, 1)) / kBytesAnInstruction));
  return lua_gettop(L);
}

// Meters the named functions of the table at index.
void Meter(lua_State* L, int index, std::initializer_list<const char*> names, bool heap = false) {
  for (const char* name : names) {
    lua_getfield(L, index, name);
    if (!lua_iscfunction(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushboolean(L, heap);
    lua_pushcclosure(L, Metered, 2);
    lua_setfield(L, index, name);
  }
}

// The tables a script could change for the next one (the globals, the string
// and coroutine tables) are guarded: each stands empty of what the state was
// made with, which it reads through its metatable's __index (its source).
// The first write of a source's name into one (of any name, for a library
// table) fills it with a copy of the source and drops the guard, so that the
// rest of the call sees a plain table; the next outermost call empties it
// again. A call that writes none of them costs nothing to undo.
// The registry holds {{guarded, source, metatable, every name?}, ...}.
char gGuardedKey;

int GuardedWrite(lua_State* L);

// The metatable of the table at index, when a guard still stands on it, pushed.
bool PushStandingGuard(lua_State* L, int index) {
  if (!lua_getmetatable(L, index)) return false;
  lua_pushliteral(L, "__newindex");
  lua_rawget(L, -2);
  const bool standing = lua_tocfunction(L, -1) == GuardedWrite;
  lua_pop(L, standing ? 1 : 2);
  return standing;
}

// t[k] = v for a guarded table t (index 1), its metatable on the top.
void WriteGuarded(lua_State* L, bool everyName) {
  const int meta = lua_gettop(L);
  lua_pushliteral(L, "__index");
  lua_rawget(L, meta);
  const int source = lua_gettop(L);
  lua_pushvalue(L, 2);
  lua_rawget(L, source);
  const bool sourceName = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (everyName || sourceName) {
    for (lua_pushnil(L); lua_next(L, source);) {
      lua_pushvalue(L, -2);
      lua_rawget(L, 1);
      const bool own = !lua_isnil(L, -1);
      lua_pop(L, 1);
      if (own) {
        lua_pop(L, 1);
        continue;
      }
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, 1);
    }
    lua_pushliteral(L, "__index");
    lua_pushnil(L);
    lua_rawset(L, meta);
    lua_pushliteral(L, "__newindex");
    lua_pushnil(L);
    lua_rawset(L, meta);
    if (LuaSandbox::Box* box = BoxOf(L)) box->dirty = true;
  }
  lua_settop(L, 3);
  lua_rawset(L, 1);
}

// __newindex of a guarded table: upvalue 1 says whether every name counts.
int GuardedWrite(lua_State* L) {
  lua_settop(L, 3);
  if (!PushStandingGuard(L, 1)) {
    lua_rawset(L, 1);
    return 0;
  }
  WriteGuarded(L, lua_toboolean(L, lua_upvalueindex(1)));
  return 0;
}

// rawset (upvalue 1) passes the guard as an assignment does.
int SafeRawset(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_settop(L, 3);
  if (PushStandingGuard(L, 1)) {
    lua_pushliteral(L, "__newindex");
    lua_rawget(L, -2);
    lua_getupvalue(L, -1, 1);
    const bool everyName = lua_toboolean(L, -1);
    lua_pop(L, 2);
    WriteGuarded(L, everyName);
    lua_settop(L, 1);
    return 1;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 3, 1);
  return 1;
}

// Guards the table at index (its metatable closed to scripts), reading
// through the table at source; appends it to the list at list.
void Guard(lua_State* L, int index, int source, bool everyName, int list) {
  lua_createtable(L, 4, 0);
  lua_pushvalue(L, index);
  lua_rawseti(L, -2, 1);
  lua_pushvalue(L, source);
  lua_rawseti(L, -2, 2);
  lua_createtable(L, 0, 3);
  lua_pushvalue(L, source);
  lua_setfield(L, -2, "__index");
  lua_pushboolean(L, everyName);
  lua_pushcclosure(L, GuardedWrite, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pushvalue(L, -1);
  lua_setmetatable(L, index);
  lua_rawseti(L, -2, 3);
  lua_pushboolean(L, everyName);
  lua_rawseti(L, -2, 4);
  lua_rawseti(L, list, static_cast<int>(lua_objlen(L, list)) + 1);
}

// The globals' entries move to a source table behind their guard, and the
// string and coroutine tables each get a guarded stand-in.
void GuardLibraries(lua_State* L) {
  lua_pushlightuserdata(L, &gGuardedKey);
  lua_newtable(L);
  const int list = lua_gettop(L);
  lua_newtable(L);
  const int globals = lua_gettop(L);
  for (lua_pushnil(L); lua_next(L, LUA_GLOBALSINDEX);) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, globals);
  }
  for (lua_pushnil(L); lua_next(L, globals);) {
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_pushnil(L);
    lua_rawset(L, LUA_GLOBALSINDEX);
  }
  for (const char* name : {"string", "coroutine"}) {
    lua_getfield(L, globals, name);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    lua_newtable(L);
    Guard(L, lua_gettop(L), lua_gettop(L) - 1, true, list);
    lua_setfield(L, globals, name);
    lua_pop(L, 1);
  }
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  Guard(L, lua_gettop(L), globals, false, list);
  lua_settop(L, list);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Every guarded table a call filled is emptied of its source's names (of
// every name, for a library table) and guarded again.
void Restore(lua_State* L) {
  const int top = lua_gettop(L);
  lua_pushlightuserdata(L, &gGuardedKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  const int list = lua_gettop(L);
  const int count = lua_istable(L, list) ? static_cast<int>(lua_objlen(L, list)) : 0;
  for (int i = 1; i <= count; ++i) {
    lua_settop(L, list);
    lua_rawgeti(L, list, i);
    const int entry = lua_gettop(L);
    lua_rawgeti(L, entry, 1);
    lua_rawgeti(L, entry, 2);
    lua_rawgeti(L, entry, 3);
    const int table = entry + 1, source = entry + 2, meta = entry + 3;
    lua_pushliteral(L, "__index");
    lua_rawget(L, meta);
    const bool standing = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (standing) continue;
    lua_rawgeti(L, entry, 4);
    const bool everyName = lua_toboolean(L, -1);
    lua_pop(L, 1);
    const int names = everyName ? table : source;
    // Clearing a field during lua_next is allowed; assigning a new one is not.
    for (lua_pushnil(L); lua_next(L, names);) {
      lua_pop(L, 1);
      lua_pushvalue(L, -1);
      lua_pushnil(L);
      lua_rawset(L, table);
    }
    lua_pushliteral(L, "__index");
    lua_pushvalue(L, source);
    lua_rawset(L, meta);
    lua_pushliteral(L, "__newindex");
    lua_pushboolean(L, everyName);
    lua_pushcclosure(L, GuardedWrite, 1);
    lua_rawset(L, meta);
  }
  lua_settop(L, top);
}

}  // namespace

lua_State* LuaSandbox::NewState(const Limits& limits) {
  Box* box = new (std::nothrow) Box;
  if (!box) return nullptr;
  box->limits = limits;
  lua_State* L = lua_newstate(Allocate, box);
  if (!L) {
    delete box;
    return nullptr;
  }
  lua_atpanic(L, Panic);
  lua_pushcfunction(L, luaopen_base);
  lua_call(L, 0, 0);
  lua_pushcfunction(L, luaopen_string);
  lua_call(L, 0, 0);
  lua_gc(L, LUA_GCSTOP, 0);
  // Files reach scripts only through the host, which resolves them in the
  // title folder; chunks that scripts build load as source text.
  SetGlobal(L, "dofile", nullptr);
  SetGlobal(L, "loadfile", nullptr);
  SetGlobal(L, "newproxy", nullptr);
  SetGlobal(L, "loadstring", SafeLoadString);
  SetGlobal(L, "load", SafeLoad);
  SetGlobal(L, "xpcall", SafeXpcall);
  WrapGlobal(L, "setfenv", SafeSetfenv);
  WrapGlobal(L, "rawset", SafeRawset);
  LuaPatterns::Install(L);
  // Every other library function whose work grows with its input (the
  // pattern functions meter themselves).
  Meter(L, LUA_GLOBALSINDEX, {"collectgarbage"}, true);
  Meter(L, LUA_GLOBALSINDEX, {"tonumber", "print", "loadstring"});
  lua_getfield(L, LUA_GLOBALSINDEX, "string");
  Meter(L, lua_gettop(L), {"byte", "char", "dump", "format", "lower", "upper", "reverse", "sub"});
  lua_getfield(L, -1, "rep");
  lua_pushcclosure(L, SafeRep, 1);
  lua_setfield(L, -2, "rep");
  lua_pop(L, 1);
  // The string metatable is closed to scripts: its __index is every string's
  // methods, for every chunk.
  lua_pushliteral(L, "");
  if (lua_getmetatable(L, -1)) {
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  // The globals' metatable (the guard's) is closed to scripts: a metamethod
  // of theirs there would run inside the host's own reads and writes of
  // globals, unprotected.
  GuardLibraries(L);
  // Threads inherit the hook of the thread that makes them.
  ArmHook(L, limits);
  return L;
}

void LuaSandbox::Close(lua_State* L) {
  Box* box = BoxOf(L);
  if (!L) return;
  lua_close(L);
  delete box;
}

void LuaSandbox::SetLimits(lua_State* L, const Limits& limits) {
  Box* box = BoxOf(L);
  if (!box) return;
  box->limits = limits;
  ArmHook(L, limits);
}

LuaSandbox::Limits LuaSandbox::GetLimits(lua_State* L) {
  Box* box = BoxOf(L);
  return box ? box->limits : Limits();
}

std::size_t LuaSandbox::LiveBytes(lua_State* L) {
  Box* box = BoxOf(L);
  return box ? box->live : 0;
}

void LuaSandbox::CollectStep(lua_State* L) {
  lua_gc(L, LUA_GCSTEP, 1);
  Box* box = BoxOf(L);
  if (box && box->limits.bytes != 0 && box->live > box->limits.bytes / 2) lua_gc(L, LUA_GCCOLLECT, 0);
  // A step or a full collection of 5.1 sets the collector's threshold again,
  // which starts the automatic collector.
  lua_gc(L, LUA_GCSTOP, 0);
}

void LuaSandbox::Charge(lua_State* L, unsigned long instructions) {
  Box* box = BoxOf(L);
  if (!box || box->runDepth == 0 || box->limits.instructions == 0) return;
  box->executed += instructions;
  if (Overrun(box, instructions + kChargeWork)) FailOverrun(L, box, 1);
}

LuaSandbox::Run::Run(lua_State* L) : mBox(BoxOf(L)) {
  if (!mBox) return;
  if (mBox->runDepth == 0) {
    // Before the call counts as a run: the host's own work is never refused.
    if (mBox->dirty) {
      Restore(L);
      mBox->dirty = false;
    }
    mBox->executed = 0;
    mBox->expired = false;
    mBox->unclocked = 0;
    mBox->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mBox->limits.milliseconds);
  }
  ++mBox->runDepth;
}

LuaSandbox::Run::~Run() {
  if (mBox) --mBox->runDepth;
}
