#pragma once
#include "MiniGames/Chase/Ruxen_OnGround.h"

class DoubleDog;

// The dog on the road: its speed is chosen by the steering (run, fast to the
// right, slow to the left, its own while sped up or bumped), any obstacle
// bumps it into the action its block names, and the up and down bits change
// lanes.
class DoubleDog_OnGround : public Ruxen_OnGround {
 public:
  static constexpr float kLayerTime = 0.2f;

  explicit DoubleDog_OnGround(DoubleDog* owner);

 protected:
  float speed(float dt) override;
  void probed(bool met, const XCollisionData& contact) override;
  void afterJump(bool jumped) override;

 private:
  DoubleDog* mpDog;
};
