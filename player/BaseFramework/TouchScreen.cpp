#include "BaseFramework/TouchScreen.h"

#include "Base/ScreenSize.h"

namespace {

// The bounds are inclusive: x = width and y = height still count as on the screen.
void ClampToScreen(TPData& point) {
  if (point.x < 0 || point.x > GScreenWidth) point.x = -1;
  if (point.y < 0 || point.y > GScreenHeight) point.y = -1;
}

}  // namespace

void TouchScreen::update() {
  mPrevious = mCurrent;
  mCurrent = mPending;
  validCheck();
  if (mCurrent.x == -1 || mCurrent.y == -1) mCurrent.pressed = false;
}

void TouchScreen::reset() {
  mCurrent = TPData();
  mPrevious = TPData();
}

void TouchScreen::validCheck() {
  ClampToScreen(mCurrent);
  ClampToScreen(mPrevious);
}

bool TouchScreen::isPointerHitInRect(const tMath::tAABB<int, 2>& box) const {
  return isPointerHit() && box.min.x <= mCurrent.x && mCurrent.x <= box.max.x && box.min.y <= mCurrent.y &&
         mCurrent.y <= box.max.y;
}
