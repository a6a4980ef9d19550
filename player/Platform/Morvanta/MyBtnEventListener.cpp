/*
 * Turns touch events into the touch screen state and button events into the game pad state that
 * InputManager holds, one event replacing the whole state of its device.
 */
#include "Platform/Morvanta/MyBtnEventListener.h"

#include "BaseFramework/InputManager.h"
#include "Morvanta/Zuli/CButtonMessage.h"
#include "Morvanta/Zuli/CTouchMessage.h"
#include "Platform/Morvanta/TzApp.h"

using namespace Morvanta::Zuli;

MyBtnEventListener::MyBtnEventListener() : IEventListener({kAllButtonEvents, kAllTouchEvents}) {}

int MyBtnEventListener::Notify(const IEventMessage& message) {
  TzApp* app = GetTheApp();
  // Without an application object the event still goes through. A suspended one leaves the last
  // keys and touch as they were.
  if (app && app->IsSuspended()) return 1;
  InputManager& input = InputManager::instance();
  if (message.GetEventType() == kTouchStateChanged) {
    const tTouchData& touch = static_cast<const CTouchMessage&>(message).GetTouchState();
    TPData data;
    data.x = touch.x;
    data.y = touch.y;
    // A non-zero touch state counts as pressed.
    data.pressed = touch.touchState != 0;
    input.getTouchScreen().setTpData(data);
  } else if (message.GetEventType() == kButtonStateChanged) {
    input.getGamePad().setKeyValue(static_cast<const CButtonMessage&>(message).GetButtonState().buttonState);
  }
  return 1;
}
