#include "GE2D/BaseObject/IEntityManager.h"

#include <cmath>

#include "Base/ScreenSize.h"
#include "GE2D/BaseObject/EntityManager_Array2DTree.h"

IEntityManager* IEntityManager::create(eEntityManageType kind) {
  if (kind != eEntityManage_Array2DTree) return nullptr;
  return new EntityManager_Array2DTree;
}

int IEntityManager::getScreenCell(const tMath::tVector<float, 2>& position) {
  // A position from a level file may be anything; converting a float beyond
  // the int range is undefined, so such a position lies in no cell.
  const float limit = 2147483520.0f;
  if (!(std::fabs(position.x) < limit && std::fabs(position.y) < limit)) return -1;
  if (GScreenWidth <= 0 || GScreenHeight <= 0) return -1;
  const long long row = static_cast<int>(position.y) / GScreenHeight;
  const long long column = static_cast<int>(position.x) / GScreenWidth;
  const long long cell = row * kCellsPerRow + column;
  return cell < 0 || cell >= kCellCount ? -1 : static_cast<int>(cell);
}
