#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

struct XUIMessageTransition;

namespace IStage {

// The badge board: a story page that shows, for each of the 20 badges, the
// earned ("T_Badges_n") or the unearned ("F_Badges_n") picture by hiding the
// other, and plays the reward tutorial on a player's first arrival.
class ISRewardScene : public XuiObjectImplBase<ISRewardScene> {
 public:
  static constexpr int kBadgeCount = 20;

  static std::int32_t DispatchMessage(ISRewardScene* self, XUIMessage* message);
  void CheckBadgeState();
  std::int32_t OnTransitionEnd(XUIMessageTransition const* transition);
};

}  // namespace IStage
