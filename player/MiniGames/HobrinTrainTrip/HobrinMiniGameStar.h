#pragma once
#include "GE2D/GameObjects/PickAbleItem.h"

// A star thrown ahead of the train by a full engine gauge (or placed in the
// level): the train that touches it on its layer gets a star speed-up once,
// and the star hides at the world's origin for the rest of the level.
class HobrinMiniGameStar : public TypeInfoSupport<HobrinMiniGameStar, PickAbleItem, Tag_Concrete_Class,
                                                  DefaultObjectCreater<HobrinMiniGameStar>, 0> {
 public:
  static void InitializeHook() {}

  // Always true; the star's own animation 1 plays from the start.
  int initialize(const XInitialParams* params) override;
  void render() override { PickAbleItem::render(); }
  void update(float dt) override { PickAbleItem::update(dt); }
  void updateNormal(float dt) override;
};
