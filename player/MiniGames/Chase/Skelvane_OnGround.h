#pragma once
#include "MiniGames/Chase/Ruxen_OnGround.h"

// Skelvane's ground state: the tow truck's, not bumped at crossing
// obstacles, and the pad's up and down take it to the lane behind and in
// front.
class Skelvane_OnGround : public Ruxen_OnGround {
 public:
  static constexpr float kLayerTime = 0.2f;

  using Ruxen_OnGround::Ruxen_OnGround;

 protected:
  void afterJump(bool jumped) override;
  bool bumpsAtCross() const override { return false; }
};
