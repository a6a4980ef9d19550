#pragma once
#include "Base/Math/float/tAABB.h"
#include "Base/Math/float/tVector.h"

#include <vector>

class XBaseGameWorld;
class XEntity;
struct XGameMsg;
class XObject;
class PickAbleItem;
struct XInitialParams;

// What the chase games' obstacles, states and pick-ups share about who and
// where they touch: the world's player, the closed overlap of two boxes, a
// timed knock-down and the screen cells of an update rectangle.
class ChaseContact {
 public:
  typedef tMath::tAABB<float, 2> Box;

  // The world's player; an owner-slot handle names its pool's owner, and
  // one whose pool is gone names nothing.
  static XObject* player(const XBaseGameWorld* world);
  // Edges that touch count.
  static bool overlap(const Box& a, const Box& b);
  // The world's player when it is a T on the item's layer and the two
  // normalised boxes overlap; else null.
  template <class T>
  static T* toucher(const XEntity& item);
  // A waiting power-up's touch: when the world's player is a T touching it,
  // the runner takes the power-up's effect, then the item plays its touch
  // action 1 and starts its flight into the backpack.
  template <class T, class Effect>
  static void collect(PickAbleItem& item, Effect effect);
  // A pick-up's flight animation after its sprite's current action.
  static unsigned flightAction(unsigned current);
  static void traceMissingSprite(const char* className, const XInitialParams* params);
  // Forces the state for the character's time of it, then running (2, 0).
  // A level whose parameter names no action of the character's sprite gives
  // no time: held for good the character would never run again, so the hit
  // is traced and skipped (false).
  static bool knockDown(XEntity& character, unsigned state, unsigned param);
  // The screen cells of the points from the area's corner in screen steps
  // (both ends in), each shifted by depth z times the view offset: only the
  // points inside the 80-column grid, however far the area reaches.
  static void gridCells(const Box& area, float z, const tMath::tVector<float, 2>& offset, std::vector<int>& cells);
  // An update rectangle placed around a centre: the area an obstacle's
  // getLocatedScreen gives gridCells.
  static Box around(const tMath::tVector<float, 2>& centre, const Box& rect);
  // The character of a collision message (null when it is gone) with the
  // push it received; a runner among them has its dodge marked failed when
  // failDodge is set.
  static XEntity* collider(const XGameMsg& msg, tMath::tVector<float, 2>& push, bool failDodge);
};

#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/GameObjects/PickAbleItem.h"
#include "GE2D/GameObjects/XEntity.h"

template <class T>
T* ChaseContact::toucher(const XEntity& item) {
  XObject* object = player(item.getWorld());
  T* runner = object && object->isKindOf(&T::mTypeInfo) ? static_cast<T*>(object) : nullptr;
  if (!runner || runner->getLayerIndex() != item.getLayerIndex()) return nullptr;
  const anim2d::AnimBox a = item.getAABB(), b = runner->getAABB();
  return overlap(Box(a.mMinX, a.mMinY, a.mMaxX, a.mMaxY), Box(b.mMinX, b.mMinY, b.mMaxX, b.mMaxY)) ? runner : nullptr;
}

template <class T, class Effect>
void ChaseContact::collect(PickAbleItem& item, Effect effect) {
  T* runner = toucher<T>(item);
  if (!runner) return;
  effect(*runner);
  item.getModel().startAnimation(1, 1, 0);
  item.startFlyIntoBackpack();
}
