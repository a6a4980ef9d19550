/*
 * Collects the frame's items and hands each the time step. Neither add nor update asks
 * isNeedUpdate, so an item once added is updated whatever its box or active flag.
 */
#include "GE2D/BaseObject/XUpdateAbleController.h"

#include "GE2D/BaseObject/XRectTest.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "MessageService/MessageAssert.h"

XUpdateAbleController::XUpdateAbleController() : mVisibleRect(XWholePlane()) {}

void XUpdateAbleController::add(IUpdateAble* item) {
  if (!item) MessageAssertFailed("GE2D/XUpdateAbleController", "item");
  if (!mItems.full()) {
    mItems.push_back(item);
  } else if (!mOverflowTraced) {
    mOverflowTraced = true;
    TraceCategoryGuard all(kTraceCategoryAll);
    trace("GE2D/XUpdateAbleController", __LINE__, true, true, false,
          "[XUpdateAbleController] more than %u things to update in view: those past %u stand still\n",
          mItems.capacity(), mItems.capacity());
  }
}

bool XUpdateAbleController::isNeedUpdate(IUpdateAble* item) {
  const XUpdaterParams params = item->getUpdaterParams();
  return params.mActive != 0 && XBoxMeetsRect(params.mBox, mVisibleRect);
}

void XUpdateAbleController::update(float dt) {
  // The size is read again at each turn, so an item added by another item's update still gets its
  // own in this pass.
  for (unsigned i = 0; i < mItems.size(); ++i) mItems[i]->update(dt);
}
