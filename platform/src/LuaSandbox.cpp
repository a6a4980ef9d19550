#include "LuaSandbox.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "lua_tinker.h"

struct LuaSandbox::Box {
  Limits limits;
  std::size_t live = 0;
  unsigned long long executed = 0;
  int runDepth = 0;
};

namespace {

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

void ArmHook(lua_State* L, unsigned long instructions) {
  if (instructions)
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
  std::string text;
  for (;;) {
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) break;
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    std::size_t size = 0;
    const char* piece = lua_tolstring(L, -1, &size);
    if (size == 0) break;
    text.append(piece, size);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return PushLoadResult(L, lua_tinker::load_text(L, text.data(), text.size(), name));
}

void SetGlobal(lua_State* L, const char* name, lua_CFunction function) {
  if (function)
    lua_pushcfunction(L, function);
  else
    lua_pushnil(L);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

void CountHook(lua_State* L, lua_Debug*) {
  auto* box = BoxOf(L);
  if (!box || box->limits.instructions == 0) return;
  const int interval = lua_gethookcount(L);
  box->executed += static_cast<unsigned long long>(interval);
  if (box->executed <= box->limits.instructions) {
    if (interval != LuaSandbox::kHookInterval) ArmHook(L, box->limits.instructions);
    return;
  }
  // From here on every instruction of this thread fails, so a script that
  // catches the error with pcall cannot run on.
  lua_sethook(L, CountHook, LUA_MASKCOUNT, 1);
  char message[96];
  std::snprintf(message, sizeof message, "script ran more than %lu instructions without waiting",
                box->limits.instructions);
  luaL_where(L, 0);
  lua_pushstring(L, message);
  lua_concat(L, 2);
  lua_error(L);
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
  // The globals' metatable is closed to scripts: a metamethod there would
  // run inside the host's own reads and writes of globals, unprotected.
  lua_newtable(L);
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, LUA_GLOBALSINDEX);
  // Threads inherit the hook of the thread that makes them.
  ArmHook(L, limits.instructions);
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
  ArmHook(L, limits.instructions);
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

LuaSandbox::Run::Run(lua_State* L) : mBox(BoxOf(L)) {
  if (mBox && mBox->runDepth++ == 0) mBox->executed = 0;
}

LuaSandbox::Run::~Run() {
  if (mBox) --mBox->runDepth;
}
