#pragma once
#include "GE2D/GameObjects/PickAbleItem.h"

// The race's star: Quernelle's touch counts it toward the next reward
// (Quernelle::pickStar); it plays action 1 and flies into the backpack. No
// other racer takes it.
class DerUvadStar
    : public TypeInfoSupport<DerUvadStar, PickAbleItem, Tag_Concrete_Class, DefaultObjectCreater<DerUvadStar>, 0> {
 public:
  static void InitializeHook() {}

  // Always made, without an effect sprite; one whose sprite did not load is
  // traced and stays inert: never drawn, never collected.
  int initialize(const XInitialParams* params) override;
  void render() override;
  // The touch test; the waiting star's entity runs a second time here, so
  // its own animation plays at double speed (kept).
  void updateNormal(float dt) override;
  // Its flight restarts action 1 whatever it shows.
  void startFlyIntoBackpack() override;

  bool isInert() const { return mInert; }

 private:
  bool mInert = false;
};
