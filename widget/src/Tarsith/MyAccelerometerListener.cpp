/*
 * Passes orientation changes from the platform to the input manager as a value plus a changed
 * flag. Messages of another type, or arriving without an input manager, are dropped.
 */
#include "Tarsith/MyAccelerometerListener.h"

#include <cstdio>

#include "BaseFramework/InputManager.h"
#include "Morvanta/Zuli/CAccelerometerMessage.h"

MyAccelerometerListener gAccelerometerListener;

MyAccelerometerListener::MyAccelerometerListener() : IEventListener({Morvanta::Zuli::kAllAccelerometerEvents}) {}

int MyAccelerometerListener::Notify(const Morvanta::Zuli::IEventMessage& message) {
  if (message.GetEventType() != Morvanta::Zuli::kOrientationChanged) return 1;
  const int orientation = static_cast<const Morvanta::Zuli::CAccelerometerMessage&>(message).GetOrientation();
  InputManager* input = InputManager::sInstancePtr();
  if (input == nullptr) {
    puts("receive Accelerometer message after exit!");
    return 1;
  }
  // The platform's value is outside data: only the four orientations are kept.
  if (orientation >= eOrientationLandscape && orientation <= eOrientationPortrait180) {
    // The flag is raised even when the reported orientation equals the stored one, so it means
    // that a report arrived, not that the value differs.
    input->mOrientation = static_cast<EOrientationStatus>(orientation);
    input->mOrientationChanged = true;
  }
  return 1;
}
