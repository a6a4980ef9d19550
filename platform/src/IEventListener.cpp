/*
 * Holds a listener's event types and matches incoming ones against them for EventHub.
 */
#include "Morvanta/Zuli/IEventListener.h"

#include <algorithm>

#include "ZuliHost/EventHub.h"

namespace Morvanta {
namespace Zuli {

// A null array or a count below 1 leaves the list empty, so Handles refuses all types.
IEventListener::IEventListener(const tEventType* types, int count) {
  if (types && count > 0) mTypes.assign(types, types + count);
}

IEventListener::IEventListener(std::initializer_list<tEventType> types) : mTypes(types) {}

// Without this the hub would later call through a dangling pointer.
IEventListener::~IEventListener() { ZuliHost::EventHub::Get().Forget(this); }

bool IEventListener::Handles(tEventType type) const {
  return std::any_of(mTypes.begin(), mTypes.end(), [type](tEventType t) { return EventTypeMatches(t, type); });
}

}  // namespace Zuli
}  // namespace Morvanta
