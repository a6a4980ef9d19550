#pragma once
#include "GE2D/BaseObject/XObjectID.h"
#include "lua_tinker.h"

namespace lua_tinker {

// An id crosses into Lua as a value: the userdata owns a copy, freed with it.
// It keeps the size of the kit's pointer userdata, so that methods find it.
struct XObjectIDUser : user {
  explicit XObjectIDUser(const XObjectID& id) : user(new XObjectID(id)) {}
  ~XObjectIDUser() override { delete static_cast<XObjectID*>(m_p); }
};
static_assert(sizeof(XObjectIDUser) == sizeof(ptr2user<void>), "the kit checks the userdata's size");

template <>
struct pusher<XObjectID> {
  static void put(lua_State* L, const XObjectID& id) {
    new (lua_newuserdata(L, sizeof(XObjectIDUser))) XObjectIDUser(id);
    luaL_getmetatable(L, class_name<XObjectID>::name());
    if (lua_istable(L, -1))
      lua_setmetatable(L, -2);
    else
      lua_pop(L, 1);
  }
};

// Anything that is not an id reads as INVALID_OBJID.
template <>
struct reader<XObjectID> {
  static XObjectID get(lua_State* L, int index) {
    const auto* id = static_cast<const XObjectID*>(user_to_class(L, index, class_name<XObjectID>::name()));
    return id ? *id : INVALID_OBJID;
  }
};

}  // namespace lua_tinker

// The binding of an engine class for scripts: its Lua class, a kind of Base's,
// and a method of the handle's Lua class by which a script gets the object a
// handle names when it is a T (nil otherwise).
template <class T, class Base>
void bindObjectClass(lua_State* L, const char* name, const char* getter) {
  lua_tinker::class_add<T>(L, name);
  lua_tinker::class_inh<T, Base>(L);
  lua_tinker::class_def<XObjectID>(L, getter, &XObjectID::getTypedObj2<T>);
}
