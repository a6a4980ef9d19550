#pragma once
#include "MiniGames/Chase/Ruxen_OnGround.h"

class Dog;
struct XCtrCmd;

// The dog on the floor: the tow truck's steps, but always at its run speed
// (half of it the frame after standing, its fast speed while sped up, the
// collided speed while knocked down), knocked down by any blocking obstacle
// ahead unless invincible, and a landing from a fall plays its own state.
class Dog_OnGround : public Ruxen_OnGround {
 public:
  static constexpr float kInvincibleProbe = 20.0f;

  explicit Dog_OnGround(Dog* owner);

  void enter() override;

  static float nextSpeed(float vx, float runSpeed, float fastSpeed, float collidedSpeed, bool spedUp, bool hit);
  // A script command's state: (1 or 5, 0), (6, 9 or 1, 0) or (33, value).
  bool dealInteraction(const XCtrCmd& command);

 protected:
  // Stored at once, before the floor is asked.
  float speed(float dt) override;
  float probeReach() const override;
  void meet(const XCollisionData& contact) override;

 private:
  Dog* mpDog;
};
