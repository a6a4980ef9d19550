#pragma once
#include "Morvanta/Zuli/IEventListener.h"

// Orientation and samples into the input state.
class MyAccelerometerListener : public Morvanta::Zuli::IEventListener {
 public:
  MyAccelerometerListener();
  int Notify(const Morvanta::Zuli::IEventMessage& message) override;
};
