#pragma once
#include "Base/Math/float/tVector.h"

// The floor or wall record that the entities' terrain tests fill.
struct TerrainInfo {
  int mAttribute = 0;
  float mFloorHeight = 0;
  tMath::tVector<float, 2> mDirection;  // along the floor
  float mReserved[2] = {};
  int mReservedWord = 0;

  // The slope class of a direction: 2 flat to the right, 8 flat to the left,
  // 1 when x and y share a sign, 4 when they differ, 0 for a vertical one.
  static unsigned getTerrainSlopeDir(const tMath::tVector<float, 2>& v);
};
