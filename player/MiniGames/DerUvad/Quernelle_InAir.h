#pragma once
#include "BaseFramework/FSMState.h"

class XCharacter;

// Quernelle off the road: it falls at a fixed 800 units per second squared
// (its "Gravity" is not used here), a wall stops only its sideways step, and
// it lands when the floor lies under this frame's fall and it is not rising.
class Quernelle_InAir : public FSMState {
 public:
  static constexpr int kID = 0;
  static constexpr float kGravity = 800.0f;

  explicit Quernelle_InAir(XCharacter* owner) : FSMState(kID), mpOwner(owner) {}

  void enter() override {}
  void exit() override {}
  void init() override {}
  void update(float dt) override;
  // 1 (on the ground) when the box, its lower edge moved down by this
  // frame's fall and a unit, stands on its layer and vy is 0 or more.
  int checkTransitions(float dt) override;

 private:
  XCharacter* mpOwner;
};
