#pragma once
#include "GE2D/GameObjects/PickAbleItem.h"

// The power-up that makes any runner that touches it invincible and fast;
// it plays its effect sprite's action on the touch and flies into the
// backpack.
class Invincible
    : public TypeInfoSupport<Invincible, PickAbleItem, Tag_Concrete_Class, DefaultObjectCreater<Invincible>, 0> {
 public:
  static void InitializeHook() {}

  // Always made; an item whose sprite did not load is traced and stays
  // inert: never drawn, never collected.
  int initialize(const XInitialParams* params) override;
  void render() override;
  // The touch test; the waiting item's entity runs a second time here, so
  // its own animation plays at double speed.
  void updateNormal(float dt) override;
  void startFlyIntoBackpack() override;

  bool isInert() const { return mInert; }

 private:
  bool mInert = false;
};
