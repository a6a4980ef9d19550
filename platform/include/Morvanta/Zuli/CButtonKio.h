#pragma once
#include "Morvanta/Zuli/IEventListener.h"

namespace Morvanta {
namespace Zuli {

// Buttons and the touch screen.
class CButtonKio {
 public:
  CButtonKio();
  ~CButtonKio();
  tErrorCode RegisterEventListener(const IEventListener* listener);
  tErrorCode UnregisterEventListener(const IEventListener* listener);
  uint32_t GetButtonState() const;
};

}  // namespace Zuli
}  // namespace Morvanta
