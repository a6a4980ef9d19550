/*
 * Tests the watched entity's box against the fixed area and binds the world's player at the first
 * contact.
 */
#include "GE2D/GameObjects/XBindEventTrigger.h"

#include <algorithm>

#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/XBaseGameWorld.h"

template TypeInfo TypeInfoSupport<XBindEventTrigger, XTrigger, Tag_Concrete_Class,
                                  DefaultObjectCreater<XBindEventTrigger>, 0>::mTypeInfo;

int XBindEventTrigger::initialize(const XInitialParams* params) { return XTrigger::initialize(params) != 0 ? 1 : 0; }

void XBindEventTrigger::testTrigger() {
  const XEntity* entity = mWatchedObject.getTypedObj2<XEntity>();
  // A filled slot ends the test, so the binding is not repeated; if the player's ID itself holds
  // the invalid slot, the next test tries again.
  if (!entity || mBoundObject.mSlot != XObjectID::kInvalidSlot || !getWorld()) return;
  const anim2d::AnimBox& box = entity->getCurrentBox();
  const tMath::tAABB<float, 2> sorted(std::min(box.mMinX, box.mMaxX), std::min(box.mMinY, box.mMaxY),
                                      std::max(box.mMinX, box.mMaxX), std::max(box.mMinY, box.mMaxY));
  if (touches(mArea, sorted)) mBoundObject = getWorld()->getPlayerID();
}
