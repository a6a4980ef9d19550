#pragma once
#include "Morvanta/Zuli/IEventListener.h"

// Accelerometer: the device orientation, for the menu scenes to follow.
class MyAccelerometerListener : public Morvanta::Zuli::IEventListener {
 public:
  MyAccelerometerListener();
  int Notify(const Morvanta::Zuli::IEventMessage& message) override;
};

extern MyAccelerometerListener gAccelerometerListener;
