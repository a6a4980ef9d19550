/*
 * Rebuilds the children lists from the records' base pointers, then walks the tree from
 * BaseObject, giving each record a half-open number range that encloses the ranges of its
 * descendants.
 */
#include "TypeInfo/TypeInfoInit.h"

#include <cstdio>
#include <cstdlib>

#include "TypeInfo/BaseObject.h"
#include "TypeInfo/TypeInfoManager.h"

namespace {

[[noreturn]] void assertionFailed(const char* expression) {
  std::fprintf(stderr, "TypeInfo/TypeInfoInit: assertion \"%s\" failed\n", expression);
  std::abort();
}

}  // namespace

TypeInfoInit::TypeInfoInit() {
  const std::map<int, TypeInfo*>& records = TypeInfoManager::instance().getRecordsById();
  // Children are rebuilt from scratch, so linking again never lists a child twice.
  Clear();
  for (const auto& parent : records) {
    TypeInfo* pBase = parent.second;
    if (!pBase) assertionFailed("pBase");
    for (const auto& child : records) {
      const TypeInfo* pChild = child.second;
      if (!pChild) assertionFailed("pChild");
      if (pChild->mBase == pBase) pBase->mChildren.push_back(pChild);
    }
  }
  InitType(&BaseObject::mTypeInfo);
}

void TypeInfoInit::InitType(TypeInfo* typeInfo) {
  if (typeInfo->mInitializeHook) typeInfo->mInitializeHook();
  // The own number is taken before the children and the end after them: a record with two leaf
  // children, entered at 0, gets [0, 3) and the children [1, 2) and [2, 3).
  typeInfo->mFirstNumber = mCounter++;
  for (const TypeInfo* child : typeInfo->mChildren) InitType(const_cast<TypeInfo*>(child));
  typeInfo->mEndNumber = mCounter;
}

void TypeInfoInit::Clear() {
  for (const auto& record : TypeInfoManager::instance().getRecordsById()) {
    if (record.second) record.second->mChildren.clear();
  }
}
