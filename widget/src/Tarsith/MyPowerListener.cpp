/*
 * Keeps the battery state in one global flag, which the widget reads when it computes its exit
 * code.
 */
#include "Tarsith/MyPowerListener.h"

#include <cstdio>

#include "Morvanta/Zuli/CPowerMessage.h"

MyPowerListener gPowerListener;
bool gIsLowBattery = false;

MyPowerListener::MyPowerListener() : IEventListener({Morvanta::Zuli::kAllPowerEvents}) {}

int MyPowerListener::Notify(const Morvanta::Zuli::IEventMessage& message) {
  if (message.GetEventType() != Morvanta::Zuli::kPowerStateChanged) return 1;
  puts("kPowerStateChanged!");
  const int state = static_cast<const Morvanta::Zuli::CPowerMessage&>(message).GetPowerState();
  // Other states leave the flag alone, so a low battery stays recorded until kPowerRestored
  // arrives.
  if (state == kPowerLow)
    gIsLowBattery = true;
  else if (state == kPowerRestored)
    gIsLowBattery = false;
  return 1;
}
