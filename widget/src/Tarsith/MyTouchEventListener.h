#pragma once
#include "Morvanta/Zuli/IEventListener.h"

// Touch: stores the raw touch point in the input manager.
class MyTouchEventListener : public Morvanta::Zuli::IEventListener {
 public:
  MyTouchEventListener();
  int Notify(const Morvanta::Zuli::IEventMessage& message) override;
};

extern MyTouchEventListener gTouchListener;
