/*
 * Registers and unregisters listeners for the USB device service; it offers no call to read the
 * state.
 */
#pragma once
#include "Morvanta/Zuli/IEventListener.h"

namespace Morvanta {
namespace Zuli {

class CUSBDeviceKio {
 public:
  CUSBDeviceKio();
  ~CUSBDeviceKio();
  tErrorCode RegisterEventListener(const IEventListener* listener);
  tErrorCode UnregisterEventListener(const IEventListener* listener);
};

}  // namespace Zuli
}  // namespace Morvanta
