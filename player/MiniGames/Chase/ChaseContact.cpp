/*
 * Answers who the runner is, what touches it and what a hit does to it, for the obstacles and
 * pick-ups of the chase. A collision message goes through collider, which unpacks it and may fail
 * the runner's dodge. knockDown forces a timed state that falls back to running and marks the
 * runner as held. gridCells turns an update area into indices of screen cells. The functions keep
 * no state of their own; what lasts is kept on the runner.
 */
#include "MiniGames/Chase/ChaseContact.h"

#include "BaseFramework/StateMachine.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/GameMessage/XGameMsg.h"
#include "GE2D/GameObjects/XCharacter.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XEntityInitParams.h"
#include "MiniGames/Chase/ChaseRunner.h"
#include "Base/ScreenSize.h"
#include "GE2D/BaseObject/IEntityManager.h"
#include "Xui/Core/XuiTrace.h"

#include <algorithm>
#include <cmath>

namespace {

// The same number as kRunState in ChaseRunner.cpp. The two must change together, since knockDown
// recognises a held runner by this state.
const unsigned kRunState = 2;

}  // namespace

XObject* ChaseContact::player(const XBaseGameWorld* world) {
  if (!world) return nullptr;
  const XObjectID id = world->getPlayerID();
  // An owner-slot id stands for the owner of a pool and not for an object in it, so it is resolved
  // through the pool index.
  if (id.mSlot == XObjectID::kOwnerSlot) {
    XObjectPool* pool = XObjectPool::getPool(id.mPoolIndex);
    return pool ? dynamic_cast<XObject*>(pool->getOwner()) : nullptr;
  }
  return id.getObj(true);
}

bool ChaseContact::overlap(const Box& a, const Box& b) {
  return a.max.y >= b.min.y && a.min.y <= b.max.y && a.max.x >= b.min.x && a.min.x <= b.max.x;
}

unsigned ChaseContact::flightAction(unsigned current) {
  switch (current) {
    case 3:
    case 4:
      return 5;
    case 6:
    case 7:
      return 8;
    default:
      return 2;
  }
}

void ChaseContact::traceMissingSprite(const char* className, const XInitialParams* params) {
  const XEntityInitParams* record =
      params && params->mKind == XInitialParams::eEntity ? static_cast<const XEntityInitParams*>(params) : nullptr;
  // The precision limits the print to the size of the name field, so a name that fills it without
  // a terminator is not read past its end. Parameters of another kind print an empty name.
  Xui::XuiTrace("[Chase] %s: no sprite \"%.*s\": the item stays out of the game\n", className,
                record ? static_cast<int>(sizeof record->spriteName) : 0, record ? record->spriteName : "");
}

bool ChaseContact::knockDown(XEntity& character, unsigned state, unsigned param) {
  StateMachine* states = character.getEntityState();
  if (!states) return false;
  // One knock-down, then a held runner stands where it left it, however
  // close the obstacle (hits of the knock-down's own frames still count).
  ChaseRunner* runner = dynamic_cast<ChaseRunner*>(&character);
  if (runner && runner->isHeld() && states->getCurrentState() == kRunState) return false;
  const float time = character.getStateTime(state, param);
  // Written as a negation so that a NaN time is refused along with 0 and negative ones.
  if (!(time > 0)) {
    Xui::XuiTrace("[Chase] state %u with parameter %u names no sprite action of its %s: the hit is skipped\n", state,
                  param, character.getTypeInfo()->getName().c_str());
    return false;
  }
  states->setStateForce(state, param, time, kRunState, 0, 0);
  if (runner) runner->holdAtObstacle();
  return true;
}

namespace {

// The points from + k * step (k from 0) up to `to` that lie in [0, limit).
std::vector<double> pointsInside(double from, double to, double step, double limit) {
  std::vector<double> points;
  double start = from;
  // The first point at or past 0; far off rounding may leave it anywhere.
  if (start < 0) start = std::max(0.0, from + std::ceil(-from / step) * step);
  // The limit bounds the loop to one point per column or row, however large `to` is. With from
  // -1000, to 1500 and step 400, the start moves up by three steps to 200 and the points are 200,
  // 600, 1000 and 1400.
  for (double p = start; p <= to && p < limit; p += step) points.push_back(p);
  return points;
}

}  // namespace

void ChaseContact::gridCells(const Box& area, float z, const tMath::tVector<float, 2>& offset,
                             std::vector<int>& cells) {
  // A step of 0 would never advance the loop in pointsInside, and the cell index below divides by
  // both sizes.
  if (GScreenWidth <= 0 || GScreenHeight <= 0) return;
  const double dx = static_cast<double>(z) * offset.x, dy = static_cast<double>(z) * offset.y;
  const int columns = IEntityManager::kCellsPerRow, rows = IEntityManager::kCellCount / columns;
  const std::vector<double> xs =
      pointsInside(area.min.x + dx, area.max.x + dx, GScreenWidth, static_cast<double>(columns) * GScreenWidth);
  const std::vector<double> ys =
      pointsInside(area.min.y + dy, area.max.y + dy, GScreenHeight, static_cast<double>(rows) * GScreenHeight);
  // The division comes before the multiplication, so y is first cut down to a whole row. With 80
  // columns, a point in row 1 and column 2 gives cell 82.
  for (double x : xs)
    for (double y : ys)
      cells.push_back(static_cast<int>(y) / GScreenHeight * columns + static_cast<int>(x) / GScreenWidth);
}

ChaseContact::Box ChaseContact::around(const tMath::tVector<float, 2>& centre, const Box& rect) {
  return Box(centre.x + rect.min.x, centre.y + rect.min.y, centre.x + rect.max.x, centre.y + rect.max.y);
}

XEntity* ChaseContact::collider(const XGameMsg& msg, tMath::tVector<float, 2>& push, bool failDodge) {
  // The message holds the push as two floats at 0 and 4 and the character's id at 8. The push is
  // filled in even when the character is gone.
  push = tMath::tVector<float, 2>(msg.read<float>(0), msg.read<float>(4));
  const XObjectID id = msg.read<XObjectID>(8);
  XEntity* character = id.getTypedObj2<XEntity>();
  ChaseRunner* runner = failDodge ? id.getTypedObj2<ChaseRunner>() : nullptr;
  // A failed dodge costs the runner its next item: ChaseRunner::dealMessage then restores the flag
  // instead of adding score.
  if (runner) runner->setDodgeState(false);
  return character;
}
