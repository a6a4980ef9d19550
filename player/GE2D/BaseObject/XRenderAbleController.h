#pragma once
#include "GE2D/BaseObject/IRenderAble.h"

// The things to draw this frame, at most 200, drawn sorted by depth. The
// owner empties the collection and sets the visible rectangle each frame.
class XRenderAbleController {
 public:
  XRenderAbleController() = default;

  // A full collection drops further items (see XUpdateAbleController::add).
  void add(IRenderAble* item);
  // Visible and its box not apart from the rectangle (touching counts).
  bool isNeedRender(IRenderAble* item);
  // Asks every item again, keeps the admitted ones and draws them from the
  // greatest depth to the smallest: a depth pass, then a blended colour pass.
  // One working list serves every collector, so collectors never nest.
  void render();

  XSimpleArray<IRenderAble*, 200> mItems;
  tMath::tAABB<float, 2> mVisibleRect;
  bool mOverflowTraced = false;
};

// The depth order: true when a is nearer (smaller depth) than b.
bool sortFuc(IRenderAble* a, IRenderAble* b);
