/*
 * Classes a direction by its signs alone; x is tested first, so the zero vector gives 0.
 */
#include "GE2D/Map/TerrainInfo.h"

unsigned TerrainInfo::getTerrainSlopeDir(const tMath::tVector<float, 2>& v) {
  if (v.x == 0) return 0;
  if (v.y == 0) return v.x > 0 ? 2 : 8;
  return (v.x > 0) == (v.y > 0) ? 1 : 4;
}
