#pragma once
#include "Morvanta/Zuli/IEventListener.h"

// Buttons: rewrites the input manager's raw pressed flags from each event's mask.
class MyBtnEventListener : public Morvanta::Zuli::IEventListener {
 public:
  MyBtnEventListener();
  int Notify(const Morvanta::Zuli::IEventMessage& message) override;
};

extern MyBtnEventListener gEventListerner;
