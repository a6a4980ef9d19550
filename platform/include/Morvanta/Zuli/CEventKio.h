#pragma once
#include "Morvanta/Zuli/IEventListener.h"

namespace Morvanta {
namespace Zuli {

// The general event service: a listener registered here receives every event
// type its table names, whatever service raised it.
class CEventKio {
 public:
  CEventKio();
  ~CEventKio();
  tErrorCode RegisterEventListener(const IEventListener* listener, int flags = 0);
  tErrorCode UnregisterEventListener(const IEventListener* listener);
};

}  // namespace Zuli
}  // namespace Morvanta
