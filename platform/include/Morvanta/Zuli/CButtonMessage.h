/*
 * Wraps a copy of the button data in a kButtonStateChanged event; Clone makes an independent heap
 * copy through the base interface.
 */
#pragma once
#include "Morvanta/Zuli/IEventMessage.h"

namespace Morvanta {
namespace Zuli {

class CButtonMessage : public IEventMessage {
 public:
  explicit CButtonMessage(const tButtonData& data) : IEventMessage(kButtonStateChanged), mData(data) {}
  const tButtonData& GetButtonState() const { return mData; }
  IEventMessage* Clone() const override { return new CButtonMessage(*this); }

 private:
  tButtonData mData;
};

}  // namespace Zuli
}  // namespace Morvanta
