#pragma once
#include "GE2D/GameObjects/PickAbleItem.h"

// A letter of the Skelvane game: the Skelvane runner that touches it gets
// its point, invincibility and speed-up once; the letter plays its action 1
// in place and leaves the world when its flight time reaches a second.
class PomberlyLetter : public TypeInfoSupport<PomberlyLetter, PickAbleItem, Tag_Concrete_Class,
                                              DefaultObjectCreater<PomberlyLetter>, 0> {
 public:
  static void InitializeHook() {}

  // The entity only; always made, and a letter whose sprite did not load is
  // traced and stays inert: never drawn, never collected.
  int initialize(const XInitialParams* params) override;
  void render() override;
  // The touch test; the waiting letter's entity runs a second time here.
  void updateNormal(float dt) override;
  // The flight time starts at the length of action 1, so the letter goes 1 s
  // minus that after the touch, or the next frame when action 1 lasts 1 s
  // or longer.
  void updateFlyIntoBackpack(float dt) override;
  void startFlyIntoBackpack() override;

  bool isRewarded() const { return mRewarded; }
  bool isInert() const { return mInert; }

 private:
  bool mRewarded = false;
  bool mInert = false;
};
