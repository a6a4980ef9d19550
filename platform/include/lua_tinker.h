#pragma once
// lua_tinker: the small kit that binds C++ classes, member functions and
// values to a Lua 5.1 state.
//
// Objects cross into Lua as full userdata holding a pointer the kit never
// owns (destroying the userdata leaves the object alone), with the metatable
// of their class; a null object is nil. Methods are called with ':' and see
// the object as their first argument. Scripts are title data: chunks load as
// source text only, and files only from inside the title folder.
#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lua_tinker {

// What every userdata of the kit holds.
struct user {
  explicit user(void* p) : m_p(p) {}
  virtual ~user() {}
  void* m_p;
};

template <class T>
struct ptr2user : user {
  explicit ptr2user(T* t) : user(const_cast<void*>(static_cast<const void*>(t))) {}
};

// The metatable name of a class: empty until class_add names it, and a
// class without a name gets userdata without methods.
template <class T>
struct class_name {
  static const char* name(const char* newName = nullptr) {
    static char buffer[256] = "";
    if (newName) {
      std::strncpy(buffer, newName, sizeof buffer - 1);
      buffer[sizeof buffer - 1] = '\0';
    }
    return buffer;
  }
};

template <class T>
using bare_t = std::remove_cv_t<std::remove_reference_t<T>>;

// Converts a userdata's pointer from a class to its base (class_inh).
struct upcast_info {
  void* (*cast)(void*);
};

template <class T, class P>
const upcast_info* upcaster() {
  static const upcast_info info = {[](void* p) -> void* { return static_cast<P*>(static_cast<T*>(p)); }};
  return &info;
}

// ---- out of line (lua_tinker.cpp) ----

// The object of class `className` (or of a class that inherits it) behind
// the userdata at `index`, or null for anything else.
void* user_to_class(lua_State* L, int index, const char* className);
// Pushes a new pointer userdata with the metatable named `className`.
void push_user(lua_State* L, void* object, const char* className);
// Makes (or finds) the metatable of a class.
void add_class(lua_State* L, const char* className);
void inherit_class(lua_State* L, const char* className, const char* parentName, const upcast_info* cast);
// Pushes the object of a method call, raising the kit's error when the call
// was made without ':'.
void* method_self(lua_State* L, const char* className);

// Loads source text as a chunk (pushed on success); a precompiled chunk is
// refused, since malformed bytecode can crash the 5.1 virtual machine.
// Returns the Lua status, with an error message pushed on failure.
int load_text(lua_State* L, const char* text, std::size_t size, const char* chunkName);
// Loads a file named relative to the title folder (TitlePath) as source text.
int load_text_file(lua_State* L, const char* path);
// Runs a file or a string in protected mode; an error is reported through the
// global "_ALERT" when it is a function, else on standard error. 0 on success.
int dofile(lua_State* L, const char* path);
int dostring(lua_State* L, const char* text);

// ---- numbers ----

// A Lua number as an integer type: NaN gives 0, out-of-range values saturate.
template <class T>
T number_to_integer(lua_Number value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<lua_Number>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value >= static_cast<lua_Number>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

class table;

// ---- reading values from the stack ----

template <class T, class Enable = void>
struct reader;

template <class T>
struct reader<T, std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value>> {
  static T get(lua_State* L, int index) { return number_to_integer<T>(lua_tonumber(L, index)); }
};
template <class T>
struct reader<T, std::enable_if_t<std::is_enum<T>::value>> {
  static T get(lua_State* L, int index) { return static_cast<T>(number_to_integer<int>(lua_tonumber(L, index))); }
};
template <class T>
struct reader<T, std::enable_if_t<std::is_floating_point<T>::value>> {
  static T get(lua_State* L, int index) { return static_cast<T>(lua_tonumber(L, index)); }
};
template <>
struct reader<bool> {
  static bool get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
};
template <>
struct reader<const char*> {
  static const char* get(lua_State* L, int index) { return lua_tostring(L, index); }
};
template <>
struct reader<char*> : reader<const char*> {};
template <>
struct reader<std::string> {
  static std::string get(lua_State* L, int index) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return text ? std::string(text, size) : std::string();
  }
};
// An object pointer: null for nil and for anything that is not an object of
// the class (never a wrong cast).
template <class T>
struct reader<T*, std::enable_if_t<std::is_class<T>::value>> {
  static T* get(lua_State* L, int index) {
    return static_cast<T*>(user_to_class(L, index, class_name<std::remove_cv_t<T>>::name()));
  }
};

template <class T>
bare_t<T> read(lua_State* L, int index) {
  return reader<bare_t<T>>::get(L, index);
}

// ---- pushing values ----

template <class T, class Enable = void>
struct pusher;

template <class T>
struct pusher<T, std::enable_if_t<std::is_arithmetic<T>::value && !std::is_same<T, bool>::value>> {
  static void put(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};
template <class T>
struct pusher<T, std::enable_if_t<std::is_enum<T>::value>> {
  static void put(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
};
template <>
struct pusher<bool> {
  static void put(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
};
template <>
struct pusher<const char*> {
  static void put(lua_State* L, const char* value) {
    if (value)
      lua_pushstring(L, value);
    else
      lua_pushnil(L);
  }
};
template <>
struct pusher<char*> : pusher<const char*> {};
template <>
struct pusher<std::string> {
  static void put(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
};
template <class T>
struct pusher<T*, std::enable_if_t<std::is_class<T>::value>> {
  static void put(lua_State* L, T* value) {
    if (value)
      push_user(L, const_cast<std::remove_cv_t<T>*>(value), class_name<std::remove_cv_t<T>>::name());
    else
      lua_pushnil(L);
  }
};

template <class T>
void push(lua_State* L, T value) {
  pusher<bare_t<T>>::put(L, value);
}
// ---- globals ----

template <class T>
void set(lua_State* L, const char* name, T value) {
  push<T>(L, value);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

template <class T>
T get(lua_State* L, const char* name) {
  lua_getfield(L, LUA_GLOBALSINDEX, name);
  T value = read<T>(L, -1);
  lua_pop(L, 1);
  return value;
}

// ---- calls from Lua into C++ ----

namespace detail {

template <class F>
F& upvalue_function(lua_State* L) {
  return *static_cast<F*>(lua_touserdata(L, lua_upvalueindex(1)));
}

template <class F>
void push_function_upvalue(lua_State* L, F f) {
  static_assert(std::is_trivially_copyable<F>::value, "functions are stored as plain bytes");
  new (lua_newuserdata(L, sizeof(F))) F(f);
}

// Arguments from stack index `first` on; the result, if any, pushed.
template <class R, class... Args>
struct caller {
  template <class Call, std::size_t... I>
  static int run(lua_State* L, int first, const Call& call, std::index_sequence<I...>) {
    if constexpr (std::is_void<R>::value) {
      call(read<Args>(L, first + static_cast<int>(I))...);
      return 0;
    } else {
      push<R>(L, call(read<Args>(L, first + static_cast<int>(I))...));
      return 1;
    }
  }
};

template <class T, class R, class... Args>
int invoke_member(lua_State* L, T* self, R (T::*f)(Args...)) {
  auto call = [self, f](auto&&... a) -> R { return (self->*f)(std::forward<decltype(a)>(a)...); };
  return caller<R, Args...>::run(L, 2, call, std::index_sequence_for<Args...>());
}
template <class T, class R, class... Args>
int invoke_member(lua_State* L, T* self, R (T::*f)(Args...) const) {
  auto call = [self, f](auto&&... a) -> R { return (self->*f)(std::forward<decltype(a)>(a)...); };
  return caller<R, Args...>::run(L, 2, call, std::index_sequence_for<Args...>());
}

template <class T, class F>
int member_call(lua_State* L) {
  T* self = static_cast<T*>(method_self(L, class_name<T>::name()));
  return invoke_member(L, self, upvalue_function<F>(L));
}

template <class R, class... Args>
int invoke_free(lua_State* L, R (*f)(Args...)) {
  auto call = [f](auto&&... a) -> R { return f(std::forward<decltype(a)>(a)...); };
  return caller<R, Args...>::run(L, 1, call, std::index_sequence_for<Args...>());
}

template <class F>
int free_call(lua_State* L) {
  return invoke_free(L, upvalue_function<F>(L));
}

}  // namespace detail

// A global function.
template <class F>
void def(lua_State* L, const char* name, F f) {
  detail::push_function_upvalue(L, f);
  lua_pushcclosure(L, detail::free_call<F>, 1);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// ---- classes ----

template <class T>
void class_add(lua_State* L, const char* name) {
  class_name<T>::name(name);
  add_class(L, name);
}

// T inherits P's methods; T's objects pass where a P is expected.
template <class T, class P>
void class_inh(lua_State* L) {
  static_assert(std::is_base_of<P, T>::value, "class_inh needs a base class");
  inherit_class(L, class_name<T>::name(), class_name<P>::name(), upcaster<T, P>());
}

// A member function called from Lua as object:name(...).
template <class T, class F>
void class_def(lua_State* L, const char* name, F f) {
  luaL_getmetatable(L, class_name<T>::name());
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushstring(L, name);
  detail::push_function_upvalue(L, f);
  lua_pushcclosure(L, detail::member_call<T, F>, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// ---- tables ----

// A Lua table held in the registry for as long as the object lives; copies
// hold the same table. Must not outlive its state.
class table {
 public:
  explicit table(lua_State* L);
  // The global table `name`, made when the global is not a table.
  table(lua_State* L, const char* name);
  // The table at a stack index; an invalid table when the value is not one.
  table(lua_State* L, int index);
  table(const table& other);
  table& operator=(const table& other);
  ~table();

  bool is_valid() const { return m_ref != LUA_NOREF; }
  lua_State* state() const { return m_L; }
  // Pushes the table (nil when invalid).
  void push_table() const;

  template <class T>
  void set(const char* name, T value) {
    if (!is_valid()) return;
    push_table();
    push<T>(m_L, value);
    lua_setfield(m_L, -2, name);
    lua_pop(m_L, 1);
  }
  template <class T>
  T get(const char* name) const {
    push_table();
    if (is_valid())
      lua_getfield(m_L, -1, name);
    else
      lua_pushnil(m_L);
    T value = read<T>(m_L, -1);
    lua_pop(m_L, 2);
    return value;
  }

 private:
  void release();
  lua_State* m_L;
  int m_ref;
};

template <>
struct reader<table> {
  static table get(lua_State* L, int index) { return table(L, index); }
};
template <>
struct pusher<table> {
  static void put(lua_State*, const table& value) { value.push_table(); }
};

}  // namespace lua_tinker
