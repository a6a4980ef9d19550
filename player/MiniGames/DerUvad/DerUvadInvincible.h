#pragma once
#include "GE2D/GameObjects/PickAbleItem.h"

// The race's invincibility: Quernelle's touch makes it invincible and fast;
// it plays action 1 and flies into the backpack in its flight animation. No
// other racer takes it, and it has no effect sprite.
class DerUvadInvincible : public TypeInfoSupport<DerUvadInvincible, PickAbleItem, Tag_Concrete_Class,
                                                 DefaultObjectCreater<DerUvadInvincible>, 0> {
 public:
  static void InitializeHook() {}

  // Always made, without an effect sprite whatever "param3" names; one whose
  // sprite did not load is traced and stays inert.
  int initialize(const XInitialParams* params) override;
  void render() override;
  void updateNormal(float dt) override;
  void startFlyIntoBackpack() override;

  bool isInert() const { return mInert; }

 private:
  bool mInert = false;
};
