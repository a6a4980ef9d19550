#include "lua_tinker.h"

#include <cstdio>
#include <string>

#include "LuaSandbox.h"
#include "TitleFile.h"
#include "TitlePath.h"

namespace lua_tinker {

namespace {

// Keys of a class metatable the kit keeps for itself; methods never start
// with "__", so a script cannot read these through an object.
const char kParentKey[] = "__parent";
const char kUpcastKey[] = "__upcast";
// Longest base-class chain walked; a loop made by a wrong class_inh ends here.
const int kMaxInheritanceDepth = 64;

int destroy_user(lua_State* L) {
  static_cast<user*>(lua_touserdata(L, 1))->~user();
  return 0;
}

// __index: a method of the object's class or of one of its bases.
int find_method(lua_State* L) {
  const char* key = lua_tostring(L, 2);
  if (!key || std::strncmp(key, "__", 2) == 0 || !lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  for (int depth = 0; depth < kMaxInheritanceDepth && lua_istable(L, -1); ++depth) {
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_isfunction(L, -1)) return 1;
    lua_pop(L, 1);
    lua_pushstring(L, kParentKey);
    lua_rawget(L, -2);
    lua_remove(L, -2);
  }
  lua_pushnil(L);
  return 1;
}

// Calls "_ALERT" with the message; in protected mode, since a script may
// have put a metamethod anywhere on the way to it.
int call_alert(lua_State* L) {
  const char* message = static_cast<const char*>(lua_touserdata(L, 1));
  lua_getfield(L, LUA_GLOBALSINDEX, "_ALERT");
  if (!lua_isfunction(L, -1)) {
    std::fprintf(stderr, "lua: %s\n", message);
    return 0;
  }
  lua_pushstring(L, message);
  lua_call(L, 1, 0);
  return 0;
}

void report_error(lua_State* L, int status) {
  const char* message = lua_tostring(L, -1);
  if (!message) message = "(error without a message)";
  // What the refused script left behind is garbage now, unless it kept it.
  if (status == LUA_ERRMEM) LuaSandbox::CollectStep(L);
  LuaSandbox::Run run(L);
  // The alert needs memory of its own, which a script that filled the
  // ceiling has left none of: the error is said all the same.
  if (lua_cpcall(L, call_alert, const_cast<char*>(message)) != 0) {
    std::fprintf(stderr, "lua: %s\n", message);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

int run_loaded(lua_State* L, int status) {
  if (status == 0) {
    LuaSandbox::Run run(L);
    status = lua_pcall(L, 0, 0, 0);
  }
  if (status != 0) report_error(L, status);
  return status;
}

}  // namespace

void* user_to_class(lua_State* L, int index, const char* className) {
  if (lua_type(L, index) != LUA_TUSERDATA || !className[0]) return nullptr;
  if (lua_objlen(L, index) != sizeof(ptr2user<void>)) return nullptr;
  const int top = lua_gettop(L);
  void* object = static_cast<user*>(lua_touserdata(L, index))->m_p;
  void* found = nullptr;
  if (lua_getmetatable(L, index)) {
    luaL_getmetatable(L, className);
    // [class of the object, wanted class]: climb from the object's class.
    for (int depth = 0; depth < kMaxInheritanceDepth && lua_istable(L, -1) && lua_istable(L, -2); ++depth) {
      if (lua_rawequal(L, -1, -2)) {
        found = object;
        break;
      }
      lua_pushstring(L, kUpcastKey);
      lua_rawget(L, -3);
      lua_pushstring(L, kParentKey);
      lua_rawget(L, -4);
      if (!lua_islightuserdata(L, -2)) break;
      object = static_cast<const upcast_info*>(lua_touserdata(L, -2))->cast(object);
      lua_replace(L, -4);
      lua_pop(L, 1);
    }
  }
  lua_settop(L, top);
  return found;
}

void push_user(lua_State* L, void* object, const char* className) {
  new (lua_newuserdata(L, sizeof(ptr2user<void>))) ptr2user<void>(object);
  // An unnamed class has no metatable: the userdata then has no methods.
  if (!className[0]) return;
  luaL_getmetatable(L, className);
  if (lua_istable(L, -1))
    lua_setmetatable(L, -2);
  else
    lua_pop(L, 1);
}

void add_class(lua_State* L, const char* className) {
  if (!luaL_newmetatable(L, className)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushstring(L, "__name");
  lua_pushstring(L, className);
  lua_rawset(L, -3);
  lua_pushstring(L, "__index");
  lua_pushcfunction(L, find_method);
  lua_rawset(L, -3);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, destroy_user);
  lua_rawset(L, -3);
  // getmetatable() from a script sees the name, never the table: a script
  // that could rewire the parent or the cast would turn one class into another.
  lua_pushstring(L, "__metatable");
  lua_pushstring(L, className);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void inherit_class(lua_State* L, const char* className, const char* parentName, const upcast_info* cast) {
  if (!className[0] || !parentName[0]) return;
  luaL_getmetatable(L, className);
  luaL_getmetatable(L, parentName);
  if (lua_istable(L, -2) && lua_istable(L, -1)) {
    lua_pushstring(L, kParentKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_pushstring(L, kUpcastKey);
    lua_pushlightuserdata(L, const_cast<upcast_info*>(cast));
    lua_rawset(L, -4);
  }
  lua_pop(L, 2);
}

void* method_self(lua_State* L, const char* className) {
  if (lua_type(L, 1) != LUA_TUSERDATA) {
    lua_pushstring(L, "no class at first argument. (forgot ':' expression ?)");
    lua_error(L);
  }
  void* self = user_to_class(L, 1, className);
  if (!self) luaL_error(L, "can't convert argument 1 to class %s", className);
  return self;
}

int load_text(lua_State* L, const char* text, std::size_t size, const char* chunkName) {
  if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
    // A file's chunk name is "@" and its path; a string's is its text, here
    // the bytecode itself.
    const char* shown = chunkName[0] == '@' || chunkName[0] == '=' ? chunkName + 1
                        : chunkName[0] == LUA_SIGNATURE[0]         ? "binary string"
                                                                   : chunkName;
    lua_pushfstring(L, "%s: precompiled chunk refused", shown);
    return LUA_ERRSYNTAX;
  }
  LuaSandbox::Run run(L);
  return luaL_loadbuffer(L, text, size, chunkName);
}

int load_text_file(lua_State* L, const char* path) {
  std::string resolved;
  if (!path || !TitlePath::Resolve(path, resolved)) {
    lua_pushfstring(L, "%s: path outside the title folder", path ? path : "(null)");
    return LUA_ERRFILE;
  }
  std::FILE* file = TitleFile::Admit(resolved) ? std::fopen(resolved.c_str(), "rb") : nullptr;
  if (!file) {
    lua_pushfstring(L, "cannot open %s", resolved.c_str());
    return LUA_ERRFILE;
  }
  std::string text;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    lua_pushfstring(L, "cannot read %s", resolved.c_str());
    return LUA_ERRFILE;
  }
  // As the stand-alone interpreter does, a first line starting with '#' is
  // skipped; its line end stays so that line numbers hold.
  std::size_t start = 0;
  if (!text.empty() && text[0] == '#') {
    start = text.find('\n');
    if (start == std::string::npos) start = text.size();
  }
  const std::string chunkName = "@" + resolved;
  return load_text(L, text.data() + start, text.size() - start, chunkName.c_str());
}

int dofile(lua_State* L, const char* path) { return run_loaded(L, load_text_file(L, path)); }

int dostring(lua_State* L, const char* text) {
  if (!text) return LUA_ERRSYNTAX;
  return run_loaded(L, load_text(L, text, std::strlen(text), text));
}

table::table(lua_State* L) : m_L(L), m_ref(LUA_NOREF) {
  lua_newtable(L);
  m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

table::table(lua_State* L, const char* name) : m_L(L), m_ref(LUA_NOREF) {
  lua_getfield(L, LUA_GLOBALSINDEX, name);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
  m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

table::table(lua_State* L, int index) : m_L(L), m_ref(LUA_NOREF) {
  if (!lua_istable(L, index)) return;
  lua_pushvalue(L, index);
  m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

table::table(const table& other) : m_L(other.m_L), m_ref(LUA_NOREF) {
  if (!other.is_valid()) return;
  other.push_table();
  m_ref = luaL_ref(m_L, LUA_REGISTRYINDEX);
}

table& table::operator=(const table& other) {
  if (this == &other) return *this;
  release();
  m_L = other.m_L;
  if (other.is_valid()) {
    other.push_table();
    m_ref = luaL_ref(m_L, LUA_REGISTRYINDEX);
  }
  return *this;
}

table::~table() { release(); }

void table::release() {
  if (is_valid()) luaL_unref(m_L, LUA_REGISTRYINDEX, m_ref);
  m_ref = LUA_NOREF;
}

void table::push_table() const {
  if (is_valid())
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, m_ref);
  else
    lua_pushnil(m_L);
}

}  // namespace lua_tinker
