#pragma once
#include "BaseFramework/InputManager.h"

// A frame of the device's input as the platform reports it, then a frame with
// everything let go: the child pressed a button once.
inline void ChildPressesAButton() {
  InputManager& input = InputManager::instance();
  input.getGamePad().setKeyValue(1);
  input.update();
  input.getGamePad().setKeyValue(0);
  input.update();
}
