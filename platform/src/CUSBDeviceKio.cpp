/*
 * Passes USB listener registrations straight to the shared EventHub under the USB source bit. The
 * object keeps no listener state, so another instance can undo a registration.
 */
#include "Morvanta/Zuli/CUSBDeviceKio.h"

#include "ZuliHost/EventHub.h"

namespace Morvanta {
namespace Zuli {

CUSBDeviceKio::CUSBDeviceKio() = default;
CUSBDeviceKio::~CUSBDeviceKio() = default;

tErrorCode CUSBDeviceKio::RegisterEventListener(const IEventListener* listener) {
  return ZuliHost::EventHub::Get().Register(listener, ZuliHost::kSourceUSB);
}

tErrorCode CUSBDeviceKio::UnregisterEventListener(const IEventListener* listener) {
  return ZuliHost::EventHub::Get().Unregister(listener, ZuliHost::kSourceUSB);
}

}  // namespace Zuli
}  // namespace Morvanta
