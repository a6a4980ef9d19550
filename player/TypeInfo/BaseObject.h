#pragma once
#include "TypeInfo/TypeInfo.h"

// The root of the registered class tree. Every object knows the record of its
// most-derived registered concrete class; each level of its class chain counts
// it in its own record while it lives.
class BaseObject {
 public:
  static TypeInfo mTypeInfo;

  BaseObject() : mpTypeInfo(&mTypeInfo) { mTypeInfo.addLiveInstance(); }
  // A copy is one more live instance and keeps its own class's record.
  BaseObject(const BaseObject& other) : mpTypeInfo(other.mpTypeInfo) { mTypeInfo.addLiveInstance(); }
  BaseObject& operator=(const BaseObject&) { return *this; }
  virtual ~BaseObject() { mTypeInfo.removeLiveInstance(); }

  // Binds nothing: the class has no script side.
  static void InitializeHook() {}

  const TypeInfo* getTypeInfo() const { return mpTypeInfo; }
  bool isKindOf(const TypeInfo* base) const { return mpTypeInfo->isKindOf(base); }
  bool isStrictDescendantOf(const TypeInfo* base) const { return mpTypeInfo->isStrictDescendantOf(base); }

 protected:
  const TypeInfo* mpTypeInfo;
};
