#pragma once
#include "GE2D/BaseObject/IUpdateAble.h"

// The things to update this frame, at most 200. The owner empties the
// collection and sets the visible rectangle itself each frame.
class XUpdateAbleController {
 public:
  XUpdateAbleController();

  // A full collection drops further items: a level crowding more than 200
  // into one view loses the surplus for the frame instead of stopping, and
  // the first drop is traced, once for the collection's life.
  void add(IUpdateAble* item);
  // Active and its box not apart from the rectangle (touching counts).
  bool isNeedUpdate(IUpdateAble* item);
  // In collection order; the collection stays.
  void update(float dt);

  XSimpleArray<IUpdateAble*, 200> mItems;
  tMath::tAABB<float, 2> mVisibleRect;
  bool mOverflowTraced = false;
};
