/*
 * Registers and removes listeners with the event hub under the button source; the state query
 * returns a constant 0, so it cannot be used to poll for presses.
 */
#include "Morvanta/Zuli/CButtonKio.h"

#include "ZuliHost/EventHub.h"

namespace Morvanta {
namespace Zuli {

CButtonKio::CButtonKio() = default;
CButtonKio::~CButtonKio() = default;

tErrorCode CButtonKio::RegisterEventListener(const IEventListener* listener) {
  return ZuliHost::EventHub::Get().Register(listener, ZuliHost::kSourceButton);
}

tErrorCode CButtonKio::UnregisterEventListener(const IEventListener* listener) {
  return ZuliHost::EventHub::Get().Unregister(listener, ZuliHost::kSourceButton);
}

uint32_t CButtonKio::GetButtonState() const { return 0; }

}  // namespace Zuli
}  // namespace Morvanta
