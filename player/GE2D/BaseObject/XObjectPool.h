#pragma once
#include <cassert>
#include <vector>

#include "Base/XSimpleArray.h"
#include "GE2D/BaseObject/XObject.h"

// A task run on each object of a range of a pool.
class XObjectTaskFunction {
 public:
  virtual ~XObjectTaskFunction() = default;
  virtual void operator()(XObject* object) = 0;
};

// A test that picks objects of a range of a pool.
class XObjectFindFunction {
 public:
  virtual ~XObjectFindFunction() = default;
  virtual bool operator()(XObject* object) = 0;
};

// The objects of one world, created by class name and owned until the pool is
// cleared or destroyed. Slots are handed out in order and never reused before
// `clear`, so the id of a removed object never names another one.
class XObjectPool {
 public:
  typedef std::vector<XObject*>::iterator iterator;

  // Takes the lowest free entry of the pool table.
  XObjectPool();
  ~XObjectPool();
  XObjectPool(const XObjectPool&) = delete;
  XObjectPool& operator=(const XObjectPool&) = delete;

  // Null for a negative index, one beyond the table or a destroyed pool.
  // Inline, as get is: every id's look-up passes through both.
  static XObjectPool* getPool(short index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sPoolTable.size()) return nullptr;
    return sPoolTable[index];
  }

  // Appends the object and writes its id. A pool that has handed out every
  // slot below 65535 takes nothing and returns INVALID_OBJID; the caller keeps
  // the object then.
  XObjectID add(XObject* object);
  // A new object of exactly that class, added to the pool; null for an unknown,
  // abstract or non-game-object class or a full pool.
  XObject* CreateGameObject(const TypeInfo* type);
  XObject* CreateGameObject(const char* name);
  XObject* get(XObjectID id) const {
    if (id.mPoolIndex != mPoolIndex || id.mSlot >= mObjects.size()) return nullptr;
    return mObjects[id.mSlot];
  }
  // What XObjectID::getObj returns, inline for the frame's many look-ups.
  static XObject* lookUp(XObjectID id, bool onlyValid) {
    const XObjectPool* pool = getPool(id.mPoolIndex);
    XObject* object = pool ? pool->get(id) : nullptr;
    return object && onlyValid && !object->isValid() ? nullptr : object;
  }
  // Deletes one object; its slot stays empty, so its id names nothing.
  void destroy(XObjectID id);
  // Deletes every object; slots start again from 0.
  void clear();

  // In slot order; slots without an object are skipped.
  void forEach(XObjectTaskFunction& task, iterator begin, iterator end);
  // Empties `out`, then collects the ids the test accepts, the first 200.
  void find(XObjectFindFunction& test, XSimpleArray<XObjectID, 200>& out, iterator begin, iterator end);

  iterator begin() { return mObjects.begin(); }
  iterator end() { return mObjects.end(); }
  unsigned size() const { return static_cast<unsigned>(mObjects.size()); }
  short getPoolIndex() const { return mPoolIndex; }
  BaseObject* getOwner() const { return mpOwner; }
  void setOwner(BaseObject* owner) { mpOwner = owner; }

  static std::vector<XObjectPool*> sPoolTable;

 private:
  void deleteObjects();

  std::vector<XObject*> mObjects;
  short mPoolIndex;
  BaseObject* mpOwner = nullptr;
};

template <class T>
T* XObjectID::getTypedObj(T*& out, bool onlyValid) const {
  BaseObject* candidate;
  if (mSlot == kOwnerSlot) {
    // A handle from outside data may name a pool that does not exist: no
    // object, not a stop.
    XObjectPool* pool = XObjectPool::getPool(mPoolIndex);
    candidate = pool ? pool->getOwner() : nullptr;
  } else {
    candidate = XObjectPool::lookUp(*this, onlyValid);
  }
  out = candidate && candidate->isKindOf(&T::mTypeInfo) ? static_cast<T*>(candidate) : nullptr;
  return out;
}

template <class T>
T* XObjectID::getTypedObj2() const {
  T* out = nullptr;
  return getTypedObj<T>(out, true);
}
