#pragma once
#include <vector>

#include "Base/tStringID.h"

class BaseObject;

typedef tStringID<char, 0, 61> tTypeName;

// The run-time record of one registered class. Records are static objects
// built at library load; numbering by TypeInfoInit makes "is kind of" an
// interval test on the two numbers.
class TypeInfo {
 public:
  typedef BaseObject* (*Creator)();
  typedef void (*InitializeHook)();

  // Registers the record with the manager. `id` 0 asks for an automatic id;
  // `name` may be a compiler type name ("11BlockObject"): the record keeps it
  // from its first letter on.
  TypeInfo(int id, const char* name, const TypeInfo* base, Creator creator, unsigned size, InitializeHook hook);
  // Unmaps the record, so that a record made for a short time leaves no
  // dangling entry behind.
  ~TypeInfo();
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  // A new instance, null for an abstract class.
  BaseObject* createObject() const;

  // Valid once TypeInfoInit has numbered the tree; a null base gives false.
  bool isKindOf(const TypeInfo* base) const {
    return base && base->mFirstNumber <= mFirstNumber && mFirstNumber < base->mEndNumber;
  }
  bool isStrictDescendantOf(const TypeInfo* base) const {
    return base && base->mFirstNumber < mFirstNumber && mFirstNumber < base->mEndNumber;
  }

  int getId() const { return mId; }
  const tTypeName& getName() const { return mName; }
  unsigned getSize() const { return mSize; }
  const TypeInfo* getBase() const { return mBase; }
  Creator getCreator() const { return mCreator; }
  InitializeHook getInitializeHook() const { return mInitializeHook; }
  int getFirstNumber() const { return mFirstNumber; }
  int getEndNumber() const { return mEndNumber; }
  const std::vector<const TypeInfo*>& getChildren() const { return mChildren; }
  int getLiveInstances() const { return mLiveInstances; }

  // Kept by the constructors and destructors of the registered classes.
  void addLiveInstance() const { ++mLiveInstances; }
  void removeLiveInstance() const { --mLiveInstances; }

 private:
  friend class TypeInfoInit;
  friend class TypeInfoManager;

  int mId;
  tTypeName mName;
  unsigned mSize;
  const TypeInfo* mBase;
  Creator mCreator;
  InitializeHook mInitializeHook;
  int mFirstNumber = 0;
  int mEndNumber = 0;
  std::vector<const TypeInfo*> mChildren;
  mutable int mLiveInstances = 0;
};
