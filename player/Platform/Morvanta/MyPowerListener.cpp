/*
 * Calls the game manager's PowerLow when a power state change reports kPowerLowState; other states
 * and events are answered with 1 and dropped.
 */
#include "Platform/Morvanta/MyPowerListener.h"

#include "BaseFramework/AppGameManager.h"
#include "Morvanta/Zuli/CPowerMessage.h"

using namespace Morvanta::Zuli;

MyPowerListener::MyPowerListener() : IEventListener({kAllPowerEvents}) {}

int MyPowerListener::Notify(const IEventMessage& message) {
  if (message.GetEventType() == kPowerStateChanged &&
      static_cast<const CPowerMessage&>(message).GetPowerState() == kPowerLowState)
    appGet()->PowerLow();
  return 1;
}
