#pragma once
#include "GE2D/GameObjects/PickAbleItem.h"

// The power-up that makes a tow truck or a dog that touches it fast (never
// the Skelvane runner); it has no effect sprite and flies into the backpack.
class SpeedUp : public TypeInfoSupport<SpeedUp, PickAbleItem, Tag_Concrete_Class, DefaultObjectCreater<SpeedUp>, 0> {
 public:
  static void InitializeHook() {}

  // The entity only, whatever "param3" names; always made, and an item whose
  // sprite did not load is traced and stays inert.
  int initialize(const XInitialParams* params) override;
  void render() override;
  // The touch test; the waiting item's entity runs a second time here.
  void updateNormal(float dt) override;
  void startFlyIntoBackpack() override;

  bool isInert() const { return mInert; }

 private:
  bool mInert = false;
};
