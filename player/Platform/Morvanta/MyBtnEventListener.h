#pragma once
#include "Morvanta/Zuli/IEventListener.h"

// Buttons and touch into the input state; ignored while the player is suspended.
class MyBtnEventListener : public Morvanta::Zuli::IEventListener {
 public:
  MyBtnEventListener();
  int Notify(const Morvanta::Zuli::IEventMessage& message) override;
};
