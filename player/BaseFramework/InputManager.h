#pragma once
#include "Base/Singleton.h"
#include "BaseFramework/GameAccelerometer.h"
#include "BaseFramework/GamePad.h"
#include "BaseFramework/TouchScreen.h"

// What the buttons, touch screen and accelerometer are doing; filled by the
// platform listeners, turned into this frame's state by update().
class InputManager {
 public:
  InputManager() = default;
  void update();
  void reset();

  GameAccelerometer& getAccelerometer() { return mAccelerometer; }
  TouchScreen& getTouchScreen() { return mTouchScreen; }
  GamePad& getGamePad() { return mGamePad; }
  // How many frames so far the child did something: a touch put down or
  // dragged, a button held, the handheld tilted. A finger resting where it
  // was put down is no doing.
  unsigned long activeFrames() const { return mActiveFrames; }

  static InputManager& instance() { return Singleton<InputManager, Tag_Singleton_Auto>::instance(); }

 private:
  GameAccelerometer mAccelerometer;
  TouchScreen mTouchScreen;
  GamePad mGamePad;
  unsigned long mActiveFrames = 0;
};
