#include "BaseFramework/InputManager.h"

void InputManager::update() {
  mGamePad.update();
  mTouchScreen.update();
}

void InputManager::reset() {
  mGamePad.reset();
  mTouchScreen.reset();
}
