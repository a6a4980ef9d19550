/*
 * Carries the USB connection state, with its driver and supported values, in a
 * kUSBDeviceStateChange event. The three values are copied in together, so a receiver reads one
 * consistent set.
 */
#pragma once
#include "Morvanta/Zuli/IEventMessage.h"

namespace Morvanta {
namespace Zuli {

struct tUSBDeviceData {
  int32_t state;  // 1 connected, 0 disconnected
  int32_t driver;
  int32_t supported;
};

class CUSBDeviceMessage : public IEventMessage {
 public:
  explicit CUSBDeviceMessage(const tUSBDeviceData& data) : IEventMessage(kUSBDeviceStateChange), mData(data) {}
  const tUSBDeviceData& GetUSBDeviceState() const { return mData; }
  IEventMessage* Clone() const override { return new CUSBDeviceMessage(*this); }

 private:
  tUSBDeviceData mData;
};

}  // namespace Zuli
}  // namespace Morvanta
