/*
 * Registers and removes listeners with the event hub under the power source; the state query
 * always answers kPowerExternal, whatever events have been sent to the listeners.
 */
#include "Morvanta/Zuli/CPowerKio.h"

#include "ZuliHost/EventHub.h"

namespace Morvanta {
namespace Zuli {

CPowerKio::CPowerKio() = default;
CPowerKio::~CPowerKio() = default;

tErrorCode CPowerKio::RegisterEventListener(const IEventListener* listener) {
  return ZuliHost::EventHub::Get().Register(listener, ZuliHost::kSourcePower);
}

tErrorCode CPowerKio::UnregisterEventListener(const IEventListener* listener) {
  return ZuliHost::EventHub::Get().Unregister(listener, ZuliHost::kSourcePower);
}

int CPowerKio::GetPowerState() const { return kPowerExternal; }

}  // namespace Zuli
}  // namespace Morvanta
