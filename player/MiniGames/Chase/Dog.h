#pragma once
#include "MiniGames/Chase/Ruxen.h"

// The dog runner: the tow truck's controller, messages, pick-ups and
// drawing, but it jumps where the tow truck changes lanes, runs at its own
// fast speed while sped up and is knocked down by any blocking obstacle for
// as long as the obstacle's parameter says, with a sound of its kind.
// Scripts see it as a tow truck.
class Dog : public TypeInfoSupport<Dog, Ruxen, Tag_Concrete_Class, DefaultObjectCreater<Dog>, 0> {
 public:
  static constexpr unsigned kJumpState = 19;
  static constexpr unsigned kLandState = 21;

  static void InitializeHook() {}

  // Its own keys (a missing one keeps the value it had), then the tow
  // truck's.
  int initialize(const XInitialParams* params) override;
  float getStateTime(unsigned state, unsigned param) override;
  void onStateExit(unsigned state, unsigned param) override;
  void onStateEnter(unsigned state, unsigned param) override;
  int initialIndividuality() override;
  // The jump, only from the ground and not while knocked down, at the
  // speed of the running it leaves.
  void dodge() override;

  // The sprite action a state starts, -1 for none.
  static int actionOf(unsigned state);
  // The action whose length times a knock-down of that parameter: its own.
  static int hitAction(unsigned param) { return static_cast<int>(param); }
  // The sound of a knock-down by an obstacle of that parameter.
  static const char* hitSound(unsigned param);

  float mFastSpeed = 0;
  float mSlowSpeed = 0;
  float mAcceleration = 0;
};
