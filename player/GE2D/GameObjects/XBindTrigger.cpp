/*
 * Carries a trigger area along with its bound entity and handles the case where the bound and the
 * watched object are the same.
 */
#include "GE2D/GameObjects/XBindTrigger.h"

#include "GE2D/BaseObject/IEntityManager.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/XBaseGameWorld.h"

template TypeInfo
    TypeInfoSupport<XBindTrigger, XTrigger, Tag_Concrete_Class, DefaultObjectCreater<XBindTrigger>, 0>::mTypeInfo;

void XBindTrigger::updateAAbb() {
  if (const XEntity* bound = mBoundObject.getTypedObj2<XEntity>()) {
    // Adds the entity's offset and does not jump to its position, so the distance between the two
    // is kept.
    const tMath::tVector<float, 2> moved = bound->getOffset();
    mPosition.x += moved.x;
    mPosition.y += moved.y;
    mArea = tMath::tAABB<float, 2>(mPosition.x + mRelativeArea.min.x, mPosition.y + mRelativeArea.min.y,
                                   mPosition.x + mRelativeArea.max.x, mPosition.y + mRelativeArea.max.y);
    mUpdateBox = mArea;
  }
  if (positionCell() == mScreenCell) return;
  XBaseGameWorld* world = getWorld();
  if (world && world->getEntityManager())
    world->getEntityManager()->refresh(getObjID());
  else
    mScreenCell = positionCell();
}

void XBindTrigger::testTrigger() {
  const bool self = mBoundObject.mSlot == mWatchedObject.mSlot;
  XObject* watched = mWatchedObject.getObj(true);
  if (!watched) {
    if (self) triggerOut();
    return;
  }
  if (self) {
    mInsideNow = 1;
    if (!mInsideBefore) triggerIn();
    mInsideBefore = 1;
    return;
  }
  if (!dynamic_cast<XEntity*>(watched)) {
    // A watched object that is no entity has no box to test; levelling the two flags keeps this
    // from counting as a crossing.
    mInsideBefore = mInsideNow;
    return;
  }
  XTrigger::testTrigger();
}
