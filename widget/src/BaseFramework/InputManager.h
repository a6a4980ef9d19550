#pragma once
#include "Base/Singleton.h"
#include "Base/EOrientationStatus.h"

// The widget's input state. The platform listeners write the raw values
// (mButtonEvent, mTouchRaw, mOrientation) whenever an event arrives; Update
// turns them into this frame's states once per frame.
class InputManager : public Singleton<InputManager, Tag_Singleton_Manual> {
 public:
  static constexpr int kButtonCount = 17;
  // Button slots; 8 to 11, 14 and 15 are never set by the platform.
  enum EButton {
    eButtonUp = 0,
    eButtonDown = 1,
    eButtonRight = 2,
    eButtonLeft = 3,
    eButtonA = 4,
    eButtonB = 5,
    eButtonLeftShoulder = 6,
    eButtonRightShoulder = 7,
    eButtonMenu = 12,
    eButtonHint = 13,
    eButtonExtra = 16,
  };
  // Per-frame states of a button slot.
  enum EButtonState { eButtonStateUp = 1, eButtonStateHeld = 2, eButtonStateReleased = 4, eButtonStatePressed = 8 };
  // Per-frame states of the touch.
  enum ETouchState { eTouchNone = 0, eTouchBegan = 1, eTouchEnded = 2, eTouchHeld = 3 };

  struct TouchPoint {
    int x = 0;
    int y = 0;
    bool down = false;
  };

  InputManager();
  void Reset();
  // Clears every raw pressed flag; the button listener sets the down ones after.
  void ReleaseAll();
  void UpdateButton();
  void UpdateTouchpad();
  void Update(float dt);

  int GetButtonState(int slot) const { return slot >= 0 && slot < kButtonCount ? mButtonState[slot] : 0; }
  int GetTouchState() const { return mTouchState; }
  const TouchPoint& GetTouch() const { return mTouchCurrent; }

  bool mAnyNewInput = false;
  bool mButtonCurrent[kButtonCount] = {};
  bool mButtonPrevious[kButtonCount] = {};
  bool mButtonEvent[kButtonCount] = {};
  int mButtonState[kButtonCount] = {};
  TouchPoint mTouchPrevious;
  TouchPoint mTouchCurrent;
  TouchPoint mTouchRaw;
  int mTouchState = eTouchNone;
  bool mOrientationChanged = false;
  EOrientationStatus mOrientation = eOrientationLandscape;
};
