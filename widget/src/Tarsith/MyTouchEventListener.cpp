/*
 * Copies the platform's touch point into the input manager's raw touch record.
 */
#include "Tarsith/MyTouchEventListener.h"

#include <cstdio>

#include "Base/DeviceServices.h"
#include "BaseFramework/InputManager.h"
#include "Morvanta/Zuli/CTouchMessage.h"

MyTouchEventListener gTouchListener;

MyTouchEventListener::MyTouchEventListener() : IEventListener({Morvanta::Zuli::kAllTouchEvents}) {}

int MyTouchEventListener::Notify(const Morvanta::Zuli::IEventMessage& message) {
  if (message.GetEventType() != Morvanta::Zuli::kTouchStateChanged) return 1;
  // The widget's Exit deletes the event service and nulls this pointer, so null marks a message
  // that comes too late.
  if (gEventKio == nullptr) {
    puts("receive Touch message after exit!");
    return 1;
  }
  const Morvanta::Zuli::tTouchData& touch = static_cast<const Morvanta::Zuli::CTouchMessage&>(message).GetTouchState();
  if (InputManager* input = InputManager::sInstancePtr()) {
    // Any non-zero touchState counts as down; the position is stored on release too.
    input->mTouchRaw.down = touch.touchState != 0;
    input->mTouchRaw.x = touch.x;
    input->mTouchRaw.y = touch.y;
  }
  return 1;
}
