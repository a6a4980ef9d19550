/*
 * Registers and removes listeners with the event hub for all sources at once, where the button and
 * power services each name one; the integer argument is ignored.
 */
#include "Morvanta/Zuli/CEventKio.h"

#include "ZuliHost/EventHub.h"

namespace Morvanta {
namespace Zuli {

CEventKio::CEventKio() = default;
CEventKio::~CEventKio() = default;

tErrorCode CEventKio::RegisterEventListener(const IEventListener* listener, int) {
  return ZuliHost::EventHub::Get().Register(listener, ZuliHost::kSourceAll);
}

tErrorCode CEventKio::UnregisterEventListener(const IEventListener* listener) {
  return ZuliHost::EventHub::Get().Unregister(listener, ZuliHost::kSourceAll);
}

}  // namespace Zuli
}  // namespace Morvanta
