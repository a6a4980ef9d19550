#pragma once
#include "BaseFramework/FSMState.h"

class XCharacter;

// A runner or racer falling or jumping: its own gravity, the collided speed
// while a crossing obstacle's hit lasts, and a probe above or below that
// knocks it down at a crossing obstacle met on the way up or down.
class Entity_InAir : public FSMState {
 public:
  static constexpr int kID = 0;
  static constexpr float kProbe = 10.0f;

  explicit Entity_InAir(XCharacter* owner) : FSMState(kID), mpOwner(owner) {}

  void enter() override {}
  void exit() override {}
  void init() override {}
  void update(float dt) override;
  // 1 (on the ground) when the floor lies within a unit below this frame's
  // fall and the owner does not rise.
  int checkTransitions(float dt) override;

 private:
  XCharacter* mpOwner;
};
