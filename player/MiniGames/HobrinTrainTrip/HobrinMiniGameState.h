#pragma once
#include "BaseFramework/FSMState.h"

class HobrinMiniGameTrain;

// The train's only physics state: it follows the floor's slope by the
// length of its horizontal step, at "SpeedStar" while a star speed-up
// lasts.
class HobrinMiniGameState : public FSMState {
 public:
  static constexpr int kId = 1;
  explicit HobrinMiniGameState(HobrinMiniGameTrain* owner) : FSMState(kId), mpOwner(owner) {}

  void update(float dt) override;

 private:
  HobrinMiniGameTrain* mpOwner;
};
