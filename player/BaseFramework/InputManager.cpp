/*
 * Steps the pad and touch screen first, then counts the frame once if their fresh state shows
 * activity.
 */
#include "BaseFramework/InputManager.h"

void InputManager::update() {
  mGamePad.update();
  mTouchScreen.update();
  if (mTouchScreen.isPointerHit() || mTouchScreen.isDragging() || mGamePad.getCurrent() != 0 ||
      mAccelerometer.isTilted())
    ++mActiveFrames;
}

void InputManager::reset() {
  mGamePad.reset();
  mTouchScreen.reset();
}
