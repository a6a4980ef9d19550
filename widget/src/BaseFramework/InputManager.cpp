/*
 * Turns raw input flags into per-frame states by comparing each sample with the one before. Update
 * runs the buttons before the touch because UpdateButton clears mAnyNewInput, while UpdateTouchpad
 * can only set it.
 */
#include "BaseFramework/InputManager.h"

#include "Morvanta/Zuli/CAccelerometerKio.h"

InputManager::InputManager() { Reset(); }

void InputManager::Reset() {
  for (int i = 0; i < kButtonCount; ++i) {
    mButtonCurrent[i] = mButtonPrevious[i] = mButtonEvent[i] = false;
    // Zero is none of the EButtonState values, so a slot has no state until the first
    // UpdateButton.
    mButtonState[i] = 0;
  }
  mTouchPrevious = mTouchCurrent = mTouchRaw = TouchPoint();
  mTouchState = eTouchNone;
  mAnyNewInput = false;
  mOrientationChanged = false;
  Morvanta::Zuli::CAccelerometerKio accelerometer;
  const int orientation = accelerometer.GetAccelerometerData().orientation;
  mOrientation = orientation >= eOrientationLandscape && orientation <= eOrientationPortrait180
                     ? static_cast<EOrientationStatus>(orientation)
                     : eOrientationLandscape;
}

void InputManager::ReleaseAll() {
  for (bool& pressed : mButtonEvent) pressed = false;
}

void InputManager::UpdateButton() {
  mAnyNewInput = false;
  for (int i = 0; i < kButtonCount; ++i) {
    mButtonCurrent[i] = mButtonEvent[i];
    const bool now = mButtonCurrent[i];
    const bool before = mButtonPrevious[i];
    if (now && before) {
      mButtonState[i] = eButtonStateHeld;
    } else if (now) {
      mButtonState[i] = eButtonStatePressed;
      mAnyNewInput = true;
    } else if (before) {
      mButtonState[i] = eButtonStateReleased;
    } else {
      mButtonState[i] = eButtonStateUp;
    }
    // This sample is what the next frame compares with: raw flags down, down, up, up give Pressed,
    // Held, Released, Up.
    mButtonPrevious[i] = mButtonCurrent[i];
  }
}

void InputManager::UpdateTouchpad() {
  // The old sample moves first; once overwritten, neither a beginning nor an end could be
  // detected.
  mTouchPrevious = mTouchCurrent;
  mTouchCurrent = mTouchRaw;
  if (mTouchCurrent.down && !mTouchPrevious.down) {
    mTouchState = eTouchBegan;
    mAnyNewInput = true;
  } else if (mTouchCurrent.down) {
    mTouchState = eTouchHeld;
  } else if (mTouchPrevious.down) {
    mTouchState = eTouchEnded;
  } else {
    mTouchState = eTouchNone;
  }
}

void InputManager::Update(float) {
  mOrientationChanged = false;
  UpdateButton();
  UpdateTouchpad();
}
