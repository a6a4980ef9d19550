/*
 * Supplies the base answers to the special contact queries: each returns 0 and leaves its output
 * arguments untouched, so a caller has to bring its own defaults and a subclass overrides the
 * queries it can answer.
 */
#include "GE2D/GameObjects/DynamicTerrain.h"

template TypeInfo
    TypeInfoSupport<DynamicTerrain, XEntity, Tag_Concrete_Class, DefaultObjectCreater<DynamicTerrain>, 0>::mTypeInfo;

int DynamicTerrain::onSpecialGroudTest(const tMath::tAABB<float, 2>&, tMath::tVector<float, 2>*) { return 0; }

int DynamicTerrain::getSpecialWallInfo(const tMath::tAABB<float, 2>&, const tMath::tVector<float, 2>&,
                                       tMath::tVector<float, 2>&) {
  return 0;
}

int DynamicTerrain::getSpecialFloorInfo(const tMath::tAABB<float, 2>&, const tMath::tVector<float, 2>*, TerrainInfo&) {
  return 0;
}

int DynamicTerrain::dealSpecialCollision(const tMath::tAABB<float, 2>&, const Collision2DInput&, Collision2DOutput*) {
  return 0;
}
