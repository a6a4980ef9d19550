#pragma once
#include <cstdint>

#include "Xui/Core/XuiObjectImplBase.h"

// The game's own element class ("PebbleStone", a control): a stone a page
// scene places. It handles nothing itself, so it behaves as its base.
class PebbleStone : public XuiObjectImplBase<PebbleStone> {
 public:
  static std::int32_t DispatchMessage(PebbleStone*, XUIMessage*) { return 0; }
};
