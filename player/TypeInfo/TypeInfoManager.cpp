/*
 * Keeps two maps over the same records, one by id and one by name, and answers lookups and
 * creation by class name from them. The maps hold plain pointers and never delete a record.
 */
#include "TypeInfo/TypeInfoManager.h"

#include <cstdio>
#include <cstdlib>

#include "TypeInfo/BaseObject.h"

TypeInfoManager& TypeInfoManager::instance() {
  // Built on the first call, so a record that registers during static initialisation finds the
  // maps ready whatever the order of the source files.
  static TypeInfoManager manager;
  return manager;
}

bool TypeInfoManager::addClassObject(TypeInfo* typeInfo) {
  if (!typeInfo) {
    std::fprintf(stderr, "TypeInfo/TypeInfoManager: assertion \"addpTypeInfo\" failed\n");
    std::abort();
  }
  // Every record advances the counter, also one with an explicit id.
  const int counter = mRegistrationCounter++;
  // Three records built with ids 0, 50 and 0 end up as 0, 50 and 2.
  if (typeInfo->mId == 0) typeInfo->mId = counter;
  mById[typeInfo->mId] = typeInfo;
  mByName[typeInfo->mName] = typeInfo;
  return true;
}

void TypeInfoManager::removeClassObject(const TypeInfo* typeInfo) {
  auto byId = mById.find(typeInfo->mId);
  // A newer record may have taken this id, and its entry must survive the older one's removal.
  if (byId != mById.end() && byId->second == typeInfo) mById.erase(byId);
  auto byName = mByName.find(typeInfo->mName);
  if (byName != mByName.end() && byName->second == typeInfo) mByName.erase(byName);
}

TypeInfo* TypeInfoManager::getTypeInfo(int id) const {
  auto found = mById.find(id);
  return found == mById.end() ? nullptr : found->second;
}

TypeInfo* TypeInfoManager::getTypeInfo(const tTypeName& name) const {
  auto found = mByName.find(name);
  return found == mByName.end() ? nullptr : found->second;
}

TypeInfo* name2TypeInfo(const char* name) { return name2TypeInfo(tTypeName(name)); }

TypeInfo* name2TypeInfo(const tTypeName& name) { return TypeInfoManager::instance().getTypeInfo(name); }

BaseObject* createObject(const char* name) {
  const TypeInfo* typeInfo = name2TypeInfo(name);
  if (!typeInfo) return nullptr;
  BaseObject* object = typeInfo->createObject();
  if (object && object->getTypeInfo() != typeInfo) {
    delete object;
    return nullptr;
  }
  return object;
}
