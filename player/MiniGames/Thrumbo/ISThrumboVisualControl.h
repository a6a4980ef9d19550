#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

namespace IStage {

// The 3-2-1-go, time-up and win visuals: they swallow touches, never take
// focus and tell the scene when their timeline ends.
class ISThrumboVisualControl : public XuiObjectImplBase<ISThrumboVisualControl> {
 public:
  static std::int32_t DispatchMessage(ISThrumboVisualControl* self, XUIMessage* message);
  std::int32_t OnTimelineEnd();
};

}  // namespace IStage
