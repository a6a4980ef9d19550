/*
 * Forwards the platform's accelerometer events to the accelerometer state that InputManager holds:
 * an orientation change replaces the orientation, a data event the sample. An event of another
 * type changes nothing, and the answer is 1 in each case.
 */
#include "Platform/Morvanta/MyAccelerometerListener.h"

#include <cstdio>

#include "BaseFramework/InputManager.h"
#include "Morvanta/Zuli/CAccelerometerMessage.h"

using namespace Morvanta::Zuli;

MyAccelerometerListener::MyAccelerometerListener() : IEventListener({kAllAccelerometerEvents}) {}

int MyAccelerometerListener::Notify(const IEventMessage& message) {
  const auto& accel = static_cast<const CAccelerometerMessage&>(message);
  GameAccelerometer& state = InputManager::instance().getAccelerometer();
  if (message.GetEventType() == kOrientationChanged) {
    std::printf("orientation:\t%d\n", accel.GetOrientation());
    state.setOrientation(accel.GetOrientation());
  } else if (message.GetEventType() == kAccelerometerDataChanged) {
    state.setAccelData(accel.GetAccelerometerData());
  }
  return 1;
}
