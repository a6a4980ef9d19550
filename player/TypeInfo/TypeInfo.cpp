/*
 * Ties a class record's lifetime to its entry in the manager: construction adds it, destruction
 * removes it.
 */
#include "TypeInfo/TypeInfo.h"

#include <cctype>

#include "TypeInfo/TypeInfoManager.h"

namespace {

// Compiler type names lead with the name's length ("11BlockObject").
const char* fromFirstLetter(const char* text) {
  // A null name or one without letters gives an empty string.
  if (!text) return "";
  while (*text && !std::isalpha(static_cast<unsigned char>(*text))) ++text;
  return text;
}

}  // namespace

TypeInfo::TypeInfo(int id, const char* name, const TypeInfo* base, Creator creator, unsigned size, InitializeHook hook)
    : mId(id), mName(fromFirstLetter(name)), mSize(size), mBase(base), mCreator(creator), mInitializeHook(hook) {
  // Runs after the member initializers, so the manager receives a record with its id and name set.
  TypeInfoManager::instance().addClassObject(this);
}

TypeInfo::~TypeInfo() { TypeInfoManager::instance().removeClassObject(this); }

BaseObject* TypeInfo::createObject() const { return mCreator ? mCreator() : nullptr; }
