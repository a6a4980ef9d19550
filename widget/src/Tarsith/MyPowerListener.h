#pragma once
#include "Morvanta/Zuli/IEventListener.h"

// Power: a low battery forces exit code 3 until external power is reported.
class MyPowerListener : public Morvanta::Zuli::IEventListener {
 public:
  static constexpr int kPowerLow = 3;
  static constexpr int kPowerRestored = 1;

  MyPowerListener();
  int Notify(const Morvanta::Zuli::IEventMessage& message) override;
};

extern MyPowerListener gPowerListener;
extern bool gIsLowBattery;
