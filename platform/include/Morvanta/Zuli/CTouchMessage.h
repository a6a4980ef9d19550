/*
 * Wraps a copy of the touch data in a kTouchStateChanged event, so the sender's own data may
 * change afterwards without affecting it.
 */
#pragma once
#include "Morvanta/Zuli/IEventMessage.h"

namespace Morvanta {
namespace Zuli {

class CTouchMessage : public IEventMessage {
 public:
  explicit CTouchMessage(const tTouchData& data) : IEventMessage(kTouchStateChanged), mData(data) {}
  const tTouchData& GetTouchState() const { return mData; }
  IEventMessage* Clone() const override { return new CTouchMessage(*this); }

 private:
  tTouchData mData;
};

}  // namespace Zuli
}  // namespace Morvanta
