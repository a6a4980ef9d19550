/*
 * Holds the one table of element functions that the helpers share, and the checks that let them
 * run while a row is still unfilled.
 */
#include "IStage/Core/IStageApiElements.h"

#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiObjectHandles.h"

namespace IStage {

ISApiElementOps GApiElementOps;

bool ISApiIsInstance(_XUIOBJ* obj, char const* className, bool rowFilled) {
  if (!obj || !rowFilled || !className) return false;
  return XuiIsInstanceOf(obj, XuiFindClass(className)) != 0;
}

int ISShowRewardPage(char const* visual, _XUIOBJ* owner, int id, ISMBReward const* record) {
  const ISRewardPageOps& row = GApiElementOps.rewardPage;
  // The result of queuing is dropped; callers get 0 either way.
  if (row.ShowRewardPage) row.ShowRewardPage(visual, owner, id, record);
  return 0;
}

}  // namespace IStage
