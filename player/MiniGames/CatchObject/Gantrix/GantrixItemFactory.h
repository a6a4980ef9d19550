#pragma once
#include "MiniGames/CatchObject/FrameWork/CatchObjectItemFactory.h"

// The turnstile game's factory: track items (kind 3) from their type's keys,
// each on another track than the item before; obstacles are drawn beneath
// the other items. Every other kind is the base factory's.
class GantrixItemFactory : public CatchObjectItemFactory {
 public:
  _XUIOBJ* Create(int kind) override;
  int CreateDifferentItem(CatchObjectItemFrame* frame, int kind) override;
  // Whether the chosen type may be made now: its hot point lies in a
  // sector other than the last one found.
  bool CheckCreateCondition();

  int mLastSector = -1;
};
