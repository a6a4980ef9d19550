/*
 * Resolves handles through the pool table at each call; removal only clears the valid flag, so
 * getObj2 still returns a removed object while getObj(true) gives null.
 */
#include "GE2D/BaseObject/XObjectID.h"

#include "GE2D/BaseObject/XObjectPool.h"

XObject* XObjectID::getObj(bool onlyValid) const { return XObjectPool::lookUp(*this, onlyValid); }

XObject* XObjectID::getObj2() const {
  XObjectPool* pool = XObjectPool::getPool(mPoolIndex);
  if (!pool || mSlot == kOwnerSlot) return nullptr;
  return pool->get(*this);
}

void XObjectID::removeObj() const {
  XObjectPool* pool = XObjectPool::getPool(mPoolIndex);
  if (!pool || mSlot == kOwnerSlot) return;
  if (XObject* object = pool->get(*this)) object->setValid(false);
}
