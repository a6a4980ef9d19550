/*
 * Lets listeners register for power events and lets a caller ask for the power state without one.
 */
#pragma once
#include "Morvanta/Zuli/IEventListener.h"

namespace Morvanta {
namespace Zuli {

class CPowerKio {
 public:
  CPowerKio();
  ~CPowerKio();
  tErrorCode RegisterEventListener(const IEventListener* listener);
  tErrorCode UnregisterEventListener(const IEventListener* listener);
  int GetPowerState() const;
};

}  // namespace Zuli
}  // namespace Morvanta
