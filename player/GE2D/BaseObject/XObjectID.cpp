#include "GE2D/BaseObject/XObjectID.h"

#include "GE2D/BaseObject/XObjectPool.h"

bool isObjectIDEqual(const XObjectID& a, const XObjectID& b) { return a.mSlot == b.mSlot; }

bool isObjectIDNotEqual(const XObjectID& a, const XObjectID& b) { return a.mSlot != b.mSlot; }

bool isObjectIDValid(const XObjectID& id) { return id.mSlot != XObjectID::kInvalidSlot && id.mPoolIndex != -1; }

XObject* XObjectID::getObj(bool onlyValid) const {
  XObjectPool* pool = XObjectPool::getPool(mPoolIndex);
  if (!pool) return nullptr;
  XObject* object = pool->get(*this);
  if (object && onlyValid && !object->isValid()) return nullptr;
  return object;
}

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
