#pragma once
#include "BaseFramework/FSMState.h"

class XCharacter;

// Falling and jumping under a fixed gravity; a wall stops the sideways step
// but not the speed, so the character slides down it and goes on past it.
class CPhxState_InAir : public FSMState {
 public:
  static constexpr int kID = 0;
  static constexpr float kGravity = 800.0f;

  explicit CPhxState_InAir(XCharacter* owner) : FSMState(kID), mpOwner(owner) {}

  void update(float dt) override;
  // 1 (on the ground) when the floor lies within a unit below this frame's
  // fall and the character does not rise.
  int checkTransitions(float dt) override;

 private:
  XCharacter* mpOwner;
};
