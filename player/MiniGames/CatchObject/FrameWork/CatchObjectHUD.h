#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

class CatchObjectBlocker;

namespace IStage {

// The catch games' mini-game HUD ("CatchObjectHUD" over "MiniGameHUD"): it
// links its touch forwarder "HUDBlocker" to the game scene of layer 6 and
// reports every end of a HUD timeline to that scene. Both messages go on to
// the base, whose buttons keep working.
class CatchObjectHUD : public XuiObjectImplBase<CatchObjectHUD> {
 public:
  std::int32_t OnCreate();
  static std::int32_t DispatchMessage(CatchObjectHUD* self, XUIMessage* message);

  std::int32_t OnTimelineStart();
  std::int32_t OnTimelineEnd();

  CatchObjectBlocker* m_pBlocker = nullptr;
};

}  // namespace IStage
