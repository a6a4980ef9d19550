/*
 * Carries the power state as a plain int in a kPowerStateChanged event; Clone returns a separate
 * copy on the heap.
 */
#pragma once
#include "Morvanta/Zuli/IEventMessage.h"

namespace Morvanta {
namespace Zuli {

class CPowerMessage : public IEventMessage {
 public:
  explicit CPowerMessage(int state) : IEventMessage(kPowerStateChanged), mState(state) {}
  int GetPowerState() const { return mState; }
  IEventMessage* Clone() const override { return new CPowerMessage(*this); }

 private:
  int mState;
};

}  // namespace Zuli
}  // namespace Morvanta
