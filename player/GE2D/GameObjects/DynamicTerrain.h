/*
 * Gives entities that act as terrain a set of overridable contact queries, while their set-up,
 * drawing and updating go straight to XEntity.
 */
#pragma once
#include "GE2D/Collision2D.h"
#include "GE2D/GameObjects/XEntity.h"

// A forward declaration is enough, since TerrainInfo is used here only by reference.
struct TerrainInfo;

// A moving piece of terrain: a plain entity that takes no game messages and
// whose special contact queries report no contact.
class DynamicTerrain
    : public TypeInfoSupport<DynamicTerrain, XEntity, Tag_Concrete_Class, DefaultObjectCreater<DynamicTerrain>, 0> {
 public:
  int initialize(const XInitialParams* params) override { return XEntity::initialize(params); }
  void render() override { XEntity::render(); }
  void update(float dt) override { XEntity::update(dt); }
  // False without asking XEntity, so the base class's own message handling does not run for this
  // type.
  bool dealMessage(const XGameMsg&) override { return false; }

  virtual int onSpecialGroudTest(const tMath::tAABB<float, 2>& box, tMath::tVector<float, 2>* offset);
  virtual int getSpecialWallInfo(const tMath::tAABB<float, 2>& box, const tMath::tVector<float, 2>& move,
                                 tMath::tVector<float, 2>& direction);
  virtual int getSpecialFloorInfo(const tMath::tAABB<float, 2>& box, const tMath::tVector<float, 2>* move,
                                  TerrainInfo& info);
  virtual int dealSpecialCollision(const tMath::tAABB<float, 2>& box, const Collision2DInput& input,
                                   Collision2DOutput* output);
};
