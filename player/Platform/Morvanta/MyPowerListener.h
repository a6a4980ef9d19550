#pragma once
#include "Morvanta/Zuli/IEventListener.h"

// Battery low: the title saves everything.
class MyPowerListener : public Morvanta::Zuli::IEventListener {
 public:
  static const int kPowerLowState = 3;

  MyPowerListener();
  int Notify(const Morvanta::Zuli::IEventMessage& message) override;
};
