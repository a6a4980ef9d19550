#pragma once
#include "BaseFramework/FSMState.h"
#include "GE2D/Map/TerrainInfo.h"

struct XCollisionData;

class ChaseRunner;

// A runner on the floor: it speeds up to its run speed by itself, twice
// that while sped up, slows while bumped, follows the floor's slope, probes
// a little ahead for obstacles (breaking a breakable one while invincible,
// else bumped by it) and starts the jumps its scripts ask for.
class Ruxen_OnGround : public FSMState {
 public:
  static constexpr int kID = 1;
  static constexpr float kAcceleration = 50.0f;

  explicit Ruxen_OnGround(ChaseRunner* owner);

  // A landing with downward speed stops it and sets the running state.
  void enter() override;
  void exit() override {}
  void init() override {}
  void update(float dt) override;
  // 1 while standing on the layer's floor and not rising.
  int checkTransitions(float dt) override;

  // The horizontal speed of a frame from the current one.
  static float nextSpeed(float vx, float runSpeed, float bumpFactor, bool spedUp, bool bumped, float dt);

 protected:
  // The horizontal speed of this frame.
  virtual float speed(float dt);
  // How far ahead the probe looks.
  virtual float probeReach() const;
  // What the probe ahead found this frame (met: the detection reported a
  // contact); a runner meets an obstacle only when it pushes sideways.
  virtual void probed(bool met, const XCollisionData& contact);
  // An obstacle the probe met from the side.
  virtual void meet(const XCollisionData& contact);
  // What the runner does on the ground besides running, after the jump
  // test; nothing for the tow truck.
  virtual void afterJump(bool jumped);
  // Whether a crossing obstacle ahead bumps the runner; the tow truck's does.
  virtual bool bumpsAtCross() const { return true; }

  ChaseRunner* mpOwner;
  TerrainInfo mFloor;
};
