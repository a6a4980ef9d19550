/*
 * Answers class questions about an object and registers them, along with object ids, for Lua
 * scripts. Each question can be asked by name, by another object or by TypeInfo; the first two
 * forms turn their argument into a TypeInfo and pass it to the third, which does the comparison.
 */
#include "GE2D/BaseObject/XObject.h"

#include "GE2D/BaseObject/XObjectLua.h"
#include "ScriptManager/ScriptManager.h"
#include "TypeInfo/TypeInfoManager.h"

// Explicit instantiation, which emits the template's members in this file.
template class TypeInfoSupport<XObject, BaseObject, Tag_Abstract_Class, DefaultObjectCreater<XObject>, 0>;

namespace {

// Passes null on as null, which the TypeInfo forms answer with false.
const TypeInfo* ownClass(const XObject* object) { return object ? object->getTypeInfo() : nullptr; }

}  // namespace

// Needs the script manager's base state to exist, as everything is registered there.
void XObject::InitializeHook() {
  lua_State* L = ScriptManager::instance().getBaseState();
  lua_tinker::class_add<XObjectID>(L, "XObjectID");
  lua_tinker::class_def<XObjectID>(L, "getObj", &XObjectID::getObj);
  lua_tinker::class_def<XObjectID>(L, "getObj2", &XObjectID::getObj2);
  lua_tinker::def(L, "isObjectIDEqual", &isObjectIDEqual);
  lua_tinker::def(L, "isObjectIDNotEqual", &isObjectIDNotEqual);
  lua_tinker::def(L, "isObjectIDValid", &isObjectIDValid);

  lua_tinker::class_add<BaseObject>(L, "BaseObject");
  lua_tinker::class_add<XObject>(L, "XObject");
  // Comes after both class_add calls, because it links two classes that Lua must already know.
  lua_tinker::class_inh<XObject, BaseObject>(L);
  lua_tinker::class_def<XObject>(L, "isValid", &XObject::isValid);
  lua_tinker::class_def<XObject>(L, "setValid", &XObject::setValid);
  lua_tinker::class_def<XObject>(L, "getObjID", &XObject::getObjID);
  lua_tinker::class_def<XObject>(L, "isKindOfByName", &XObject::isKindOfByName);
  lua_tinker::class_def<XObject>(L, "isKindOfByObj", &XObject::isKindOfByObj);
  lua_tinker::class_def<XObject>(L, "isKindOfByTypeInfo", &XObject::isKindOfByTypeInfo);
  lua_tinker::class_def<XObject>(L, "isChildOfByName", &XObject::isChildOfByName);
  lua_tinker::class_def<XObject>(L, "isChildOfByObj", &XObject::isChildOfByObj);
  lua_tinker::class_def<XObject>(L, "isChildOfByTypeInfo", &XObject::isChildOfByTypeInfo);
}

bool XObject::isKindOfByObj(const XObject* other) const { return isKindOfByTypeInfo(ownClass(other)); }

bool XObject::isKindOfByTypeInfo(const TypeInfo* type) const { return type && getTypeInfo()->isKindOf(type); }

// Null is refused before the lookup, and a lookup that finds no class also gives false.
bool XObject::isKindOfByName(const char* name) const { return name && isKindOfByTypeInfo(name2TypeInfo(name)); }

bool XObject::isChildOfByObj(const XObject* other) const { return isChildOfByTypeInfo(ownClass(other)); }

// Unlike isKindOfByTypeInfo, this asks for a strict descendant.
bool XObject::isChildOfByTypeInfo(const TypeInfo* type) const {
  return type && getTypeInfo()->isStrictDescendantOf(type);
}

bool XObject::isChildOfByName(const char* name) const { return name && isChildOfByTypeInfo(name2TypeInfo(name)); }
